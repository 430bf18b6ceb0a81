/*
 * Tests painting an area of the map into an image band by band. The fixture installs a client with
 * patterned terrain once for the suite, and loads scripts with labels, markers and objects into
 * the global world before each test. The tests then compare a banded picture with what the view
 * renderer paints for the same cells, follow the progress callback through the bands, and stop it
 * early. A last test needs no client and checks only sizes and limits.
 */
#include "clientdata/mapblockcache.h"
#include "paint/classiconlist.h"
#include "paint/mappicture.h"
#include "paint/mapviewrenderer.h"
#include "render/mapviewstate.h"
#include "render/overlaybuilder.h"
#include "support/installedclient.h"
#include "support/tempdir.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <QFontDatabase>
#include <QImage>
#include <gtest/gtest.h>

#include <memory>

namespace {

class MapPictureTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CClientFixture fixture;
        fixture.SetRadarColor(0, 0x0421);
        fixture.SetRadarColor(1, 0x1A86);
        fixture.SetRadarColor(2, 0x2A0A);
        // Patches of 3 x 5 cells alternate between tiles 1 and 2: cell (0, 0) has tile 1, (3, 0)
        // tile 2 and (3, 5) tile 1 again. A picture shifted by a patch would therefore differ. The
        // terrain reaches 8 cells beyond the 160 x 200 that the tests draw.
        for (int y = 0; y < 208; ++y)
            for (int x = 0; x < 168; ++x)
                fixture.SetTerrain(x, y, uint16_t(1 + (x / 3 + y / 5) % 2), 0);
        s_client = std::make_unique<CInstalledClient>(fixture);
        s_icons.Build();
    }
    static void TearDownTestSuite()
    {
        s_client.reset();
        s_icons.Clear();
    }
    void SetUp() override
    {
        // Labels, frames, icons and markers across the band edges (every 64 rows).
        m_saved = g_MapSettings;
        // Starting from the defaults keeps settings left by other tests out of the pictures;
        // TearDown puts the saved ones back.
        g_MapSettings = CMapSettings();
        g_MapSettings.ShowGrid = g_MapSettings.ShowDynItems = g_MapSettings.ShowDynChars = true;
        // The heights 63, 64, 127 and 128 lie on both sides of multiples of 64, so what is drawn
        // there reaches from one band into the next and would show a cut if a band left out its
        // neighbour's items.
        ASSERT_TRUE(g_World.LoadMapScript(m_dir.WriteFile("map.scp",
                                                          "[AREA Across The Band Edge]\nRECT=20,40,150,140\n"
                                                          "P=60,64\nCLASS=8\n"
                                                          "[AREA Label On The Edge]\nRECT=30,63,80,100\n"
                                                          "[ROOM Low]\nRECT=40,120,70,190\nP=50,128\nCLASS=3\n"
                                                          "[TELEPORTERS]\n90,63=100,64=Edge\n90,64=10,10=Next\n"
                                                          "[MOONGATES]\n95,127=Gate\n"
                                                          "[LOCATION 1]\nPOINT=96,128\nDESCRIPTION=Low\n"
                                                          "[EOF]\n")
                                              .c_str()));
        ASSERT_TRUE(g_World.LoadWorldScript(m_dir.WriteFile("world.scp",
                                                            "[WORLDITEM 1]\nSERIAL=040000001\nP=110,63\n"
                                                            "[WORLDCHAR 2]\nSERIAL=02\nP=111,191\n[EOF]\n")
                                                .c_str()));
    }
    void TearDown() override
    {
        // The world, the settings and the map blocks are global, so what this test loaded has to
        // go before the next one starts.
        g_World.ClearMapScript();
        g_World.ClearWorldObjects();
        g_MapSettings = m_saved;
        PurgeMapBlocks(0);
    }

    // Paints the cells into a black image of just the size they need at the zoom. The painting
    // must run to its end here, so a progress callback passed in has to keep returning true.
    static QImage Picture(const CGRect& cells, int zoom, const CMapPictureProgress& progress = {})
    {
        QImage picture(GetMapPictureSize(cells, zoom), QImage::Format_RGB32);
        picture.fill(Qt::black);
        COverlayBuilder builder(g_World);
        EXPECT_TRUE(PaintMapPicture(picture, cells, zoom, builder, Font(), &s_icons, progress));
        return picture;
    }
    static QFont Font() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont); }

    static std::unique_ptr<CInstalledClient> s_client;
    static CClassIconList s_icons;
    CMapSettings m_saved;
    CTempDir m_dir;
};

std::unique_ptr<CInstalledClient> MapPictureTest::s_client;
CClassIconList MapPictureTest::s_icons;

} // namespace

TEST_F(MapPictureTest, APictureDrawnInBandsIsTheViewsPicture)
{
    // A view at the map's corner showing 160 x 200 cells at zoom 64.
    g_MapSettings.Zoom = 64;
    // At zoom 64 a cell is 2 pixels wide, so 320 x 400 pixels show 160 x 200 cells.
    CMapViewState view;
    view.ClientWidth = 320;
    view.ClientHeight = 400;
    view.RebuildImage();
    QImage screen(320, 400, QImage::Format_RGB32);
    screen.fill(Qt::black);
    CMapViewRenderer renderer(g_World);
    renderer.PaintInto(screen, view, Font(), &s_icons);

    g_MapSettings.Zoom = 32; // the picture's zoom is its own
    QImage picture = Picture(CGRect(0, 0, 160, 200), 64);
    EXPECT_EQ(g_MapSettings.Zoom, 32) << "the zoom is put back";
    // Fatal, because the loop below reads both images with the bounds of one.
    ASSERT_EQ(picture.size(), screen.size());
    int differ = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            differ += picture.pixel(x, y) != screen.pixel(x, y);
    EXPECT_EQ(differ, 0);

    // An area off the block edges is the same picture, cut.
    QImage cut = Picture(CGRect(3, 5, 150, 197), 64);
    // Cell (3, 5) starts at pixel (6, 10), and 147 x 192 cells make 294 x 384 pixels.
    EXPECT_EQ(cut, picture.copy(6, 10, 294, 384));
}

TEST_F(MapPictureTest, TheProgressHearsOfEveryBandAndCanStop)
{
    std::vector<std::pair<int, int>> calls;
    Picture(CGRect(0, 0, 100, 130), 32, [&calls](int done, int total) {
        calls.emplace_back(done, total);
        return true;
    });
    // 130 rows make bands of 64, 64 and 2. The callback is called once before the first band and
    // once after each, hence four calls for three bands.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));

    QImage picture(100, 130, QImage::Format_RGB32);
    picture.fill(Qt::black);
    COverlayBuilder builder(g_World);
    // The callback agrees at 0 and refuses at 1, so painting ends after rows 0 to 63 and reports
    // false. Row 10 is drawn, while row 100 keeps the black fill.
    EXPECT_FALSE(PaintMapPicture(picture, CGRect(0, 0, 100, 130), 32, builder, Font(), &s_icons,
                                 [](int done, int) { return done < 1; }));
    EXPECT_NE(picture.pixel(50, 10), qRgb(0, 0, 0)) << "the first band was drawn";
    EXPECT_EQ(picture.pixel(50, 100), qRgb(0, 0, 0)) << "the last was not";
}

TEST(MapPictureLimitTest, TheWholeWorldAtOnePixelPerCellButNotBeyondTheLimit)
{
    const CGRect world(0, 0, 6144, 4096);
    EXPECT_TRUE(IsMapPictureAllowed(world, 32));
    EXPECT_FALSE(IsMapPictureAllowed(world, 64)) << "100 million pixels";
    // Only 49152 x 64, about 3 million pixels, so it is the width alone that rules this one out.
    EXPECT_FALSE(IsMapPictureAllowed(CGRect(0, 0, 6144, 8), 256)) << "49152 pixels wide";
    EXPECT_TRUE(IsMapPictureAllowed(CGRect(0, 0, 2000, 2000), 128)) << "64 million pixels";
    EXPECT_FALSE(IsMapPictureAllowed(CGRect(5, 5, 5, 9), 32)) << "empty";
    // Zoom 48 is one and a half pixels per cell: 40 x 24 cells give 60 x 36.
    EXPECT_EQ(GetMapPictureSize(CGRect(3, 2, 43, 26), 48), QSize(60, 36));
}
