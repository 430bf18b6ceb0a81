// The render command as a user runs it: the raw image cell by cell, the PNG's size, the layer and
// clip options, and the one-line refusals of bad arguments.
#include "toolrun.h"

#include "support/clientfixture.h"
#include "support/tempdir.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint16_t NOTHING = 0x0421; // radar entry 0
constexpr uint16_t GRASS = 0x03E0;   // terrain tile 1
constexpr uint16_t ROOF = 0x7C00;    // item tile 5

class RenderCommandTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<CTempDir>();
        CClientFixture fixture;
        fixture.SetRadarColor(0, NOTHING);
        fixture.SetRadarColor(1, GRASS);
        fixture.SetRadarColor(0x4000 + 5, ROOF);
        for (int x = 10; x < 20; ++x)
            fixture.SetTerrain(x, 6, 1, 0); // a row of grass
        fixture.AddStatic(15, 6, 5, 20);    // with a roof above it
        for (int x = 15; x < 20; ++x)
            fixture.SetTerrain(x, 13, 1, 0); // grass from the middle of a block on
        fixture.Write(s_folder->GetPath());
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    // Runs render with the client folder, the area and an output file of the test folder.
    static CToolResult Render(const std::string& area, const std::string& out,
                              std::vector<std::string> more = {})
    {
        std::vector<std::string> args = {"render", "--client-dir", s_folder->GetPath(),    "--area",
                                         area,     "--out",        s_folder->FilePath(out)};
        args.insert(args.end(), more.begin(), more.end());
        return RunTool(args);
    }
    static std::vector<uint16_t> ReadRaw(const std::string& name)
    {
        std::string bytes = s_folder->ReadFile(name);
        std::vector<uint16_t> pixels;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            pixels.push_back(uint16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)));
        return pixels;
    }

    static std::unique_ptr<CTempDir> s_folder;
};

std::unique_ptr<CTempDir> RenderCommandTest::s_folder;

uint32_t BigEndian32(const std::string& bytes, size_t at)
{
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint8_t(bytes[at + 3]);
}

} // namespace

TEST_F(RenderCommandTest, RawImageHoldsTheCellsOfTheAreaRowByRow)
{
    // An area that starts inside a block: cells 13 to 17 of rows 5 to 7.
    CToolResult result = Render("13,5,5,3", "area.raw");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<uint16_t> pixels = ReadRaw("area.raw");
    const std::vector<uint16_t> expected = {
        NOTHING, NOTHING, NOTHING, NOTHING, NOTHING, // row 5
        GRASS,   GRASS,   ROOF,    GRASS,   GRASS,   // row 6
        NOTHING, NOTHING, NOTHING, NOTHING, NOTHING, // row 7
    };
    EXPECT_EQ(pixels, expected);
}

TEST_F(RenderCommandTest, ShowListAndClipChooseWhatIsDrawn)
{
    struct Case
    {
        std::vector<std::string> options;
        std::vector<uint16_t> row; // cells 14 to 16 of row 6
    };
    const Case cases[] = {
        {{"--clip", "10"}, {GRASS, GRASS, GRASS}},                       // the roof is above
        {{"--show", "ShowMap,ShowColor"}, {GRASS, GRASS, GRASS}},        // no statics
        {{"--show", "ShowStatics,ShowColor"}, {NOTHING, ROOF, NOTHING}}, // no terrain
        {{"--show", "showmap,SHOWSTATICS"}, {1, 0x4005, 1}},             // tile numbers
        {{"--show", ""}, {0, 0, 0}},                                     // nothing at all
        {{"--show", "ShowMap,ShowStatics,ShowColor", "--zoom", "32"}, {GRASS, ROOF, GRASS}},
    };
    for (const Case& c : cases) {
        CToolResult result = Render("14,6,3,1", "row.raw", c.options);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(ReadRaw("row.raw"), c.row) << c.options[0] << " " << c.options[1];
    }
}

TEST_F(RenderCommandTest, PngIsTheAreaEnlargedByTheZoom)
{
    struct Case
    {
        std::string zoom;
        uint32_t width, height;
    };
    const Case cases[] = {{"32", 40, 24}, {"48", 60, 36}, {"256", 320, 192}};
    for (const Case& c : cases) {
        CToolResult result = Render("3,2,40,24", "area.png", {"--zoom", c.zoom});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::string png = s_folder->ReadFile("area.png");
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(png.substr(1, 3), "PNG");
        EXPECT_EQ(BigEndian32(png, 16), c.width) << "zoom " << c.zoom;
        EXPECT_EQ(BigEndian32(png, 20), c.height) << "zoom " << c.zoom;
    }
}

TEST_F(RenderCommandTest, TheFirstPixelIsTheAreasFirstCellAtEveryZoom)
{
    // The area's first cell (15, 13) lies 7 and 5 cells into its block, so at zooms where a cell is
    // not a whole number of pixels the shift must not be rounded away; the cells west and north of
    // it are not grass.
    auto widened = [](uint16_t pixel) {
        auto widen = [](int v) { return (v << 3) | (v >> 2); };
        return qRgb(widen((pixel >> 10) & 31), widen((pixel >> 5) & 31), widen(pixel & 31));
    };
    for (const char* zoom : {"32", "48", "80", "112", "144", "208", "256"}) {
        CToolResult result = Render("15,13,3,2", "first.png", {"--zoom", zoom});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        QImage picture(QString::fromStdString(s_folder->FilePath("first.png")));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.pixel(0, 0), widened(GRASS)) << "zoom " << zoom;
        EXPECT_EQ(picture.pixel(picture.width() - 1, 0), widened(GRASS)) << "zoom " << zoom;
        EXPECT_EQ(picture.pixel(0, picture.height() - 1), widened(NOTHING)) << "row 14, zoom " << zoom;
    }
}

TEST_F(RenderCommandTest, BadArgumentsGetOneLineAndExitCodeTwo)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--area", "1,2,3"},
        {"--area", "-1,0,5,5"},
        {"--area", "6140,0,10,10"},
        {"--area", "0,0,0,5"},
        {"--area", "0,0,x,5"},
        {"--zoom", "40"},
        {"--zoom", "512"},
        {"--zoom", ""},
        {"--clip", "128"},
        {"--clip", "1e2"},
        {"--show", "ShowMap,ShowNothing"},
        {"--show", "ShowMap,"},
        {"--colour", "red"},
        {"--zoom"},
        {"--map", "/nonexistent/talmormap.scp"},
        {"--world", "/nonexistent/talmorworld.scp"},
    };
    for (const auto& bad : cases) {
        std::vector<std::string> args = {"render",  "--client-dir", s_folder->GetPath(),          "--area",
                                         "0,0,8,8", "--out",        s_folder->FilePath("bad.png")};
        args.insert(args.end(), bad.begin(), bad.end());
        CToolResult result = RunTool(args);
        EXPECT_EQ(result.exitCode, 2) << bad[0];
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    // A raw image is the map image: one pixel per cell and no overlays.
    const std::vector<std::vector<std::string>> rawCases = {
        {"--zoom", "64"},
        {"--show", "ShowMap,ShowGrid"},
        {"--show", "ShowRegions"},
        {"--show", "ShowDynItems,ShowMap"},
        {"--map", s_folder->FilePath("raw.scp")},
    };
    s_folder->WriteFile("raw.scp", "[EOF]\n");
    for (const auto& bad : rawCases) {
        CToolResult result = Render("0,0,8,8", "bad.raw", bad);
        EXPECT_EQ(result.exitCode, 2) << bad[0] << " " << bad[1];
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find(".png"), std::string::npos) << result.err;
    }
    EXPECT_FALSE(s_folder->FileExists("bad.raw"));
    for (const char* out : {"picture.bmp", "picture"}) {
        CToolResult result = Render("0,0,8,8", out);
        EXPECT_EQ(result.exitCode, 2) << out;
    }
    CToolResult missing = RunTool({"render", "--area", "0,0,8,8", "--out", s_folder->FilePath("x.png")});
    EXPECT_EQ(missing.exitCode, 2);
    CToolResult tooLarge = Render("0,0,6144,4096", "huge.png", {"--zoom", "256"});
    EXPECT_EQ(tooLarge.exitCode, 2);
    EXPECT_FALSE(s_folder->FileExists("huge.png"));
}

TEST_F(RenderCommandTest, AFolderWithoutClientFilesFails)
{
    CTempDir empty;
    CToolResult result = RunTool(
        {"render", "--client-dir", empty.GetPath(), "--area", "0,0,8,8", "--out", empty.FilePath("x.raw")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("map0.mul"), std::string::npos) << result.err;
    EXPECT_FALSE(empty.FileExists("x.raw"));
}

TEST_F(RenderCommandTest, DamagedClientFilesAreDrawnWithTheirFallbacksAndSaidSo)
{
    struct Case
    {
        const char* file;
        uintmax_t size;
        std::vector<uint16_t> row; // cells 14 to 17 of row 6
        const char* said;
    };
    const Case cases[] = {
        // Only block columns 0 and 1 are left: the blocks from x 16 on cannot be read. Without its
        // statics the roof's block cannot be read.
        {"map0.mul", 2 * 512 * 196, {GRASS, ROOF, 0, 0}, "1 block of the area could not be read"},
        {"statics0.mul", 0, {0, 0, GRASS, GRASS}, "1 block of the area could not be read"},
        // Two colours are left: the roof's is gone.
        {"radarcol.mul", 4, {GRASS, 0, GRASS, GRASS}, "radarcol.mul holds 2 colours"},
    };
    for (const Case& c : cases) {
        CTempDir damaged;
        for (const auto& file : std::filesystem::directory_iterator(s_folder->GetPath()))
            if (file.path().extension() == ".mul")
                std::filesystem::copy_file(file.path(), damaged.FilePath(file.path().filename().string()));
        std::filesystem::resize_file(damaged.FilePath(c.file), c.size);
        for (const char* out : {"row.raw", "row.png"}) {
            CToolResult result = RunTool({"render", "--client-dir", damaged.GetPath(), "--area", "14,6,4,1",
                                          "--out", damaged.FilePath(out)});
            EXPECT_EQ(result.exitCode, 0) << c.file << " " << out << ": " << result.err;
            EXPECT_NE(result.err.find(c.said), std::string::npos) << c.file << " " << out << ": " << result.err;
        }
        std::string bytes = damaged.ReadFile("row.raw");
        std::vector<uint16_t> pixels;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            pixels.push_back(uint16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)));
        EXPECT_EQ(pixels, c.row) << c.file;
    }
    // A sound folder draws without a word.
    CToolResult sound = Render("14,6,4,1", "row.raw");
    EXPECT_EQ(sound.exitCode, 0);
    EXPECT_EQ(sound.err.find("talmormap-tool"), std::string::npos) << sound.err;
}
