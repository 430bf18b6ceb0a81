// Pictures of the render command compared pixel by pixel with the pictures kept under golden/: the
// map of a small fixture with every overlay the program draws, at several zooms and areas. The
// command paints with the same display-list painter as the map view, so these are pictures of the
// view as well. After a deliberate change of the drawing, regenerate them with
//   TM_UPDATE_GOLDEN=1 build/release/tests/cli/tm_cli_tests --gtest_filter='RenderGolden*'
// and look at the new pictures before committing them.
#include "toolrun.h"

#include "support/clientfixture.h"
#include "support/tempdir.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The client files and both scripts are written once per suite into s_folder and only read after
// that. Each test gives its picture a name of its own, so the tests can run in any order without
// one reading another's output.
class RenderGoldenTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<CTempDir>();
        CClientFixture fixture;
        fixture.SetRadarColor(0, 0x0421);
        fixture.SetRadarColor(1, 0x1A86); // grass
        fixture.SetRadarColor(2, 0x2A0A); // dirt
        fixture.SetRadarColor(3, 0x0D5B); // water
        // Item colours follow the terrain colours, 0x4000 entries up, so this is the colour of
        // item 7, the one AddStatic places below.
        fixture.SetRadarColor(0x4000 + 7, 0x5294); // a wall
        // Columns 51 to 63 of rows 41 to 63 are water. The rest is a checkerboard of 4 x 4 cell
        // squares: cell (0,0) gives 1 + 0 = grass, (4,0) gives 1 + 1 = dirt, and (4,4) gives 1 + 2
        // % 2 = grass again. A picture shifted by a cell therefore differs along the edges of the
        // squares.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                fixture.SetTerrain(x, y, uint16_t(x > 50 && y > 40 ? 3 : 1 + (x / 4 + y / 4) % 2), 0);
        for (int x = 20; x < 28; ++x)
            fixture.AddStatic(x, 20, 7, 5);
        fixture.Write(s_folder->GetPath());
        // All coordinates stay below 64, inside the terrain set above. The second area has two
        // rectangles but one P point, which lies in the first of them. Moving anything here
        // changes several golden pictures at once.
        s_folder->WriteFile("talmormap.scp", "[AREA Golden Town]\nRECT=4,4,40,30\nP=20,16\nCLASS=8\n"
                                             "[ROOM Hall]\nRECT=10,10,18,16\n"
                                             "[AREA Two Parts]\nRECT=44,4,60,12\nRECT=48,14,60,24\nP=52,8\n"
                                             "CLASS=36\n"
                                             "[TELEPORTERS]\n30,40=50,50=Door\n33,41=5,5=Back\n"
                                             "[MOONGATES]\n36,44=Gate\n"
                                             "[LOCATION 1]\nPOINT=40,40\nDESCRIPTION=Spot\n"
                                             "[EOF]\n");
        // The two items stand on neighbouring cells and the character two rows below, so their
        // markers are drawn close together.
        s_folder->WriteFile("talmorworld.scp", "[WORLDITEM 0eed]\nSERIAL=040000001\nP=12,36\nNAME=Coins\n"
                                               "[WORLDITEM 0eed]\nSERIAL=040000002\nP=13,36\nNAME=Gems\n"
                                               "[WORLDCHAR 0190]\nSERIAL=05\nP=14,38\nNAME=Guard\n"
                                               "[EOF]\n");
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    // Renders the area into `name` and compares it with the golden picture of that name.
    static void ExpectGolden(const std::string& name, const std::string& area, const std::string& zoom,
                             const std::string& show)
    {
        // The picture is written into s_folder under the same name as the golden one, which is how
        // the two are paired below.
        CToolResult result = RunTool({"render", "--client-dir", s_folder->GetPath(), "--map",
                                      s_folder->FilePath("talmormap.scp"), "--world",
                                      s_folder->FilePath("talmorworld.scp"), "--area", area, "--zoom", zoom,
                                      "--show", show, "--out", s_folder->FilePath(name)});
        // An ASSERT here leaves only this helper, not the calling test. That is enough as long as
        // the call is the last statement of the test.
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::string golden = std::string(TM_GOLDEN_DIR) + "/" + name;
        // Only the presence of the variable counts, so TM_UPDATE_GOLDEN=0 updates too. An updating
        // run returns before any comparison and says nothing about whether the drawing is right.
        if (std::getenv("TM_UPDATE_GOLDEN") != nullptr) {
            std::filesystem::create_directories(TM_GOLDEN_DIR);
            std::filesystem::copy_file(s_folder->FilePath(name), golden,
                                       std::filesystem::copy_options::overwrite_existing);
            return;
        }
        // QImage reports a missing or undecodable file as a null image, which the two checks below
        // turn into a failure.
        QImage expected(QString::fromStdString(golden));
        QImage actual(QString::fromStdString(s_folder->FilePath(name)));
        ASSERT_FALSE(expected.isNull()) << "no golden picture " << golden;
        ASSERT_FALSE(actual.isNull());
        // With both pictures in one format, the way each PNG stores its colours doesn't matter,
        // and pixel() gives an alpha of 255 on both sides.
        expected = expected.convertToFormat(QImage::Format_RGB32);
        actual = actual.convertToFormat(QImage::Format_RGB32);
        // The loop below uses the coordinates of one picture for both, so the sizes have to agree
        // first.
        ASSERT_EQ(actual.size(), expected.size()) << name;
        // Differences are counted and reported once, since a failure for each pixel would flood
        // the output.
        int differ = 0;
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x)
                differ += actual.pixel(x, y) != expected.pixel(x, y);
        if (differ != 0) {
            // The kept copy goes outside s_folder, which is given up when the suite ends. The next
            // failure of the same picture overwrites it.
            std::string kept = std::filesystem::temp_directory_path() / ("actual-" + name);
            actual.save(QString::fromStdString(kept));
            ADD_FAILURE() << name << ": " << differ << " pixels differ; the picture drawn is " << kept;
        }
    }

    static std::unique_ptr<CTempDir> s_folder;
};

std::unique_ptr<CTempDir> RenderGoldenTest::s_folder;

const char* const kMapLayers = "ShowMap,ShowStatics,ShowColor";

} // namespace

TEST_F(RenderGoldenTest, EveryMarkerFrameAndIconAtZoom32)
{
    ExpectGolden("markers32.png", "0,0,64,64", "32",
                 std::string(kMapLayers) + ",ShowGrid,ShowTeleports,ShowRegions,ShowRIcons,ShowDynItems,ShowDynChars");
}

// Columns 10 to 41 and rows 35 to 42 take in the items, the character, both teleporters and the
// location, but not the moongate in row 44.
TEST_F(RenderGoldenTest, MarkersAtZoom256)
{
    ExpectGolden("markers256.png", "10,35,32,8", "256",
                 std::string(kMapLayers) + ",ShowTeleports,ShowRegions,ShowRLabel,ShowDynItems,ShowDynChars");
}

// The area starts at (3,2), inside a block, and the first region's corner at (4,4) lies just
// within it, so an origin rounded to the block would show as a shift.
TEST_F(RenderGoldenTest, LabelsAndIconsOfAnAreaOffTheBlockEdgesAtZoom48)
{
    ExpectGolden("labels48.png", "3,2,58,30", "48",
                 std::string(kMapLayers) + ",ShowTeleports,ShowRegions,ShowRLabel,ShowRIcons");
}

TEST_F(RenderGoldenTest, OverlaysWithoutTheMap)
{
    ExpectGolden("overlays-only64.png", "0,0,64,48", "64", "ShowRegions,ShowRIcons,ShowTeleports,ShowGrid");
}
