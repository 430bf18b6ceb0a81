// The tiles command as a user runs it: every tile of each level of the pyramid, a cell as one
// pixel at the deepest level and halved above it, the overlays of a map script, progress on
// standard error, and the refusals of bad arguments.
#include "toolrun.h"

#include "support/clientfixture.h"
#include "support/tempdir.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint16_t NOTHING = 0x0421; // radar entry 0
constexpr uint16_t GRASS = 0x03E0;   // terrain tile 1

// Turns a 15-bit radar colour into the colour expected in the PNG. Each 5-bit channel repeats its
// top bits in the low ones, so the 31 of GRASS becomes 255 and the 1 of NOTHING becomes 8.
QRgb Widened(uint16_t pixel)
{
    auto widen = [](int v) { return (v << 3) | (v >> 2); };
    return qRgb(widen((pixel >> 10) & 31), widen((pixel >> 5) & 31), widen(pixel & 31));
}

// Counts through all subfolders, because a level's tiles lie in one folder per column. A folder
// that doesn't exist throws, which fails the test.
int CountTiles(const std::string& folder)
{
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        count += entry.path().extension() == ".png" ? 1 : 0;
    return count;
}

// The client folder is shared and only read; each test writes its tiles into a temporary folder of
// its own.
class TilesCommandTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_client = std::make_unique<CTempDir>();
        CClientFixture fixture;
        fixture.SetRadarColor(0, NOTHING);
        fixture.SetRadarColor(1, GRASS);
        // The patch starts at even coordinates, so that halving turns it into exactly one pixel
        // instead of blending it with the cells around it.
        for (int x = 300; x < 302; ++x)
            for (int y = 10; y < 12; ++y)
                fixture.SetTerrain(x, y, 1, 0); // 2 x 2 cells of grass in tile 1 of the first row
        fixture.Write(s_client->GetPath());
    }
    static void TearDownTestSuite() { s_client.reset(); }

    static std::unique_ptr<CTempDir> s_client;
};

std::unique_ptr<CTempDir> TilesCommandTest::s_client;

} // namespace

TEST_F(TilesCommandTest, WritesEveryLevelACellAPixelAtTheDeepest)
{
    CTempDir out;
    CToolResult result =
        RunTool({"tiles", "--client-dir", s_client->GetPath(), "--out", out.GetPath(), "--zoom-levels", "2"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The map's 6144 x 4096 cells make 24 x 16 = 384 tiles of 256 pixels at the deepest level and
    // 12 x 8 = 96 above it, 480 together.
    EXPECT_EQ(result.out, "480 tiles in 2 zoom levels written to '" + out.GetPath() + "'\n");
    // The last progress line is 40 characters long with its line break, so finding it at size - 40
    // means that standard error ends with it. A change of its wording has to change the 40 as
    // well.
    EXPECT_EQ(result.err.rfind("tiles: band 16 of 16, 480 tiles written\n"), result.err.size() - 40) << result.err;
    EXPECT_EQ(CountTiles(out.FilePath("1")), 24 * 16);
    EXPECT_EQ(CountTiles(out.FilePath("0")), 12 * 8);

    // Paths are level/column/row. Column 1 starts at cell 256, hence the 256 taken off each x
    // below.
    QImage deep(QString::fromStdString(out.FilePath("1/1/0.png")));
    ASSERT_EQ(deep.size(), QSize(256, 256));
    EXPECT_EQ(deep.pixel(300 - 256, 10), Widened(GRASS));
    EXPECT_EQ(deep.pixel(301 - 256, 11), Widened(GRASS));
    EXPECT_EQ(deep.pixel(302 - 256, 10), Widened(NOTHING));
    EXPECT_EQ(deep.pixel(300 - 256, 12), Widened(NOTHING));
    // The last tile's corner pixel is cell 23 * 256 + 255 = 6143 across and 15 * 256 + 255 = 4095
    // down.
    QImage last(QString::fromStdString(out.FilePath("1/23/15.png")));
    EXPECT_EQ(last.pixel(255, 255), Widened(NOTHING)) << "the map's last cell";

    QImage halved(QString::fromStdString(out.FilePath("0/0/0.png")));
    ASSERT_EQ(halved.size(), QSize(256, 256));
    // One pixel here covers 2 x 2 cells, so cells 300 and 301 become column 150, and rows 10 and
    // 11 become row 5. Column 152 stands for cells 304 and 305, clear of the patch.
    EXPECT_EQ(halved.pixel(150, 5), Widened(GRASS)) << "the four grass cells are one pixel";
    EXPECT_EQ(halved.pixel(152, 5), Widened(NOTHING));
}

TEST_F(TilesCommandTest, AMapScriptAddsItsOverlaysAndTheTopLevelHoldsTheWholeMap)
{
    CTempDir dir;
    std::string map = dir.WriteFile("map.scp", "[AREA Field]\nRECT=520,20,600,100\nP=560,60,0\n");
    CToolResult result = RunTool({"tiles", "--client-dir", s_client->GetPath(), "--out", dir.FilePath("tiles"),
                                  "--map", map, "--zoom-levels", "6"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(CountTiles(dir.FilePath("tiles/0")), 1);
    // Six levels halve the map five times, by 32 in all: 6144 / 32 = 192 and 4096 / 32 = 128. The
    // map fills that corner of the single 256 x 256 tile, and the rest must stay transparent.
    QImage top(QString::fromStdString(dir.FilePath("tiles/0/0/0.png")));
    ASSERT_EQ(top.size(), QSize(256, 256));
    EXPECT_EQ(qAlpha(top.pixel(191, 127)), 255) << "the map's last cells";
    EXPECT_EQ(qAlpha(top.pixel(192, 0)), 0) << "beyond the map's east edge";
    EXPECT_EQ(qAlpha(top.pixel(0, 128)), 0) << "beyond the map's south edge";

    // The region's edge is drawn over the empty terrain at its west edge.
    QImage deep(QString::fromStdString(dir.FilePath("tiles/5/2/0.png")));
    ASSERT_EQ(deep.size(), QSize(256, 256));
    // Column 2 starts at cell 512, so the region's west edge at 520 is pixel 8. Row 60 lies
    // between the region's top at 20 and bottom at 100.
    EXPECT_NE(deep.pixel(520 - 512, 60), Widened(NOTHING));
    EXPECT_EQ(deep.pixel(500 - 512 + 256, 60), Widened(NOTHING)) << "west of it, still in tile 1";
}

TEST_F(TilesCommandTest, BadArgumentsGiveExitCode2AndAFolderThatCannotBeMade1)
{
    CTempDir dir;
    const std::string& client = s_client->GetPath();
    // Each list has one thing wrong: a required option left out, a level count out of range or
    // without its value, an unknown option, or a stray word.
    const std::vector<std::vector<std::string>> refused = {
        {"tiles"},
        {"tiles", "--out", dir.FilePath("t")},
        {"tiles", "--client-dir", client},
        {"tiles", "--client-dir", client, "--out", dir.FilePath("t"), "--zoom-levels", "0"},
        {"tiles", "--client-dir", client, "--out", dir.FilePath("t"), "--zoom-levels", "9"},
        {"tiles", "--client-dir", client, "--out", dir.FilePath("t"), "--zoom-levels"},
        {"tiles", "--client-dir", client, "--out", dir.FilePath("t"), "--fast", "1"},
        {"tiles", "--client-dir", client, "--out", dir.FilePath("t"), "extra"},
    };
    for (const std::vector<std::string>& args : refused) {
        CToolResult result = RunTool(args);
        EXPECT_EQ(result.exitCode, 2) << args.back();
        EXPECT_NE(result.err.find("tiles: "), std::string::npos) << args.back() << ": " << result.err;
    }
    // Bad arguments have to be refused before the output folder is made. This is checked ahead of
    // the runs below, which name the same folder but fail for other reasons.
    EXPECT_FALSE(dir.FileExists("t"));

    // A plain file already stands where the output folder should go, so the folder can't be made.
    std::string file = dir.WriteFile("file", "x");
    CToolResult onFile = RunTool({"tiles", "--client-dir", client, "--out", file});
    EXPECT_EQ(onFile.exitCode, 1);
    EXPECT_NE(onFile.err.find("talmormap-tool tiles: can't make the folder '" + file + "'\n"), std::string::npos)
        << onFile.err;
    // From here on the arguments are well formed but name things that don't exist, which gives 1
    // and not 2. The search command answers a missing client folder with 2.
    CToolResult noClient = RunTool({"tiles", "--client-dir", dir.FilePath("none"), "--out", dir.FilePath("t")});
    EXPECT_EQ(noClient.exitCode, 1);
    std::string absent = dir.FilePath("absent.scp");
    CToolResult noMap = RunTool({"tiles", "--client-dir", client, "--out", dir.FilePath("t"), "--map", absent});
    EXPECT_EQ(noMap.exitCode, 1);
}
