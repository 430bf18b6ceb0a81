// The PNG that render writes, decoded whole: at zoom 32 every pixel is the raw image's cell colour,
// so a picture cut short, or garbage after a good header, fails.
#include "toolrun.h"

#include "support/clientfixture.h"
#include "support/tempdir.h"

#include <QImage>
#include <gtest/gtest.h>

#include <string>

namespace {

// The tool runs twice over the same area with only the output name differing, and the raw file
// serves as the reference for the PNG.
TEST(RenderPicture, EveryPixelOfThePngIsItsCellsColour)
{
    CTempDir dir;
    CClientFixture fixture;
    // 0x0421 is one step in each 5-bit channel, so entry i has red and green i + 1 and blue 2i +
    // 1. At i = 15 blue is 31, the most that fits without a carry into green.
    for (int i = 0; i < 16; ++i)
        fixture.SetRadarColor(i, uint16_t(0x0421 * (i + 1) + i));
    // The tile moves on by 7 per column and 3 per row, modulo 16, so neighbouring cells differ in
    // colour and a shifted picture can't match.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            fixture.SetTerrain(x, y, uint16_t((x * 7 + y * 3) % 16), 0);
    fixture.Write(dir.GetPath());
    const std::vector<std::string> common = {"render", "--client-dir", dir.GetPath(), "--area", "0,0,40,24"};
    std::vector<std::string> png = common;
    png.insert(png.end(), {"--out", dir.FilePath("area.png")});
    std::vector<std::string> raw = common;
    raw.insert(raw.end(), {"--out", dir.FilePath("area.raw")});
    ASSERT_EQ(RunTool(png).exitCode, 0);
    ASSERT_EQ(RunTool(raw).exitCode, 0);

    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString(dir.FilePath("area.png")), "PNG"));
    ASSERT_EQ(picture.width(), 40);
    ASSERT_EQ(picture.height(), 24);
    const std::string cells = dir.ReadFile("area.raw");
    ASSERT_EQ(cells.size(), size_t(40 * 24 * 2));
    // Repeating the top bits in the low ones maps 0 to 0 and 31 to 255; 16 becomes 132.
    auto widen = [](int v) { return (v << 3) | (v >> 2); };
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 40; ++x) {
            // A cell takes two bytes, the low one first. The casts to uint8_t keep a byte above
            // 127 from being sign-extended into the other half.
            const size_t at = size_t(y * 40 + x) * 2;
            const int pixel = uint8_t(cells[at]) | (uint8_t(cells[at + 1]) << 8);
            const QRgb expected =
                qRgb(widen((pixel >> 10) & 31), widen((pixel >> 5) & 31), widen(pixel & 31));
            ASSERT_EQ(picture.pixel(x, y) & 0xFFFFFF, expected & 0xFFFFFF) << x << "," << y;
        }
    }
}

} // namespace
