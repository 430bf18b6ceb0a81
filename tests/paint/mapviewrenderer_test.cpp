// The window's repaint paints each dirty part on its own, filling only that part's cells: every
// part must come out as the whole repaint of the view draws it, and nothing outside the parts may
// change.
#include "clientdata/mapblockcache.h"
#include "paint/classiconlist.h"
#include "paint/mapviewpainter.h"
#include "paint/mapviewrenderer.h"
#include "render/mapviewstate.h"
#include "render/overlaybuilder.h"
#include "support/installedclient.h"
#include "support/tempdir.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Client files and icons are built once for the suite, while settings and world are set anew for
// each test. The settings, world and block cache are program-wide globals, so each test has to
// hand them back.
class MapViewRendererTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CClientFixture fixture;
        // Tiles 1 to 29 are the ids the terrain below uses. The largest product, 29 * 1129 =
        // 32741, stays under 0x7FFF, so the remainder changes nothing and the 29 colours all
        // differ.
        for (int tile = 1; tile <= 29; ++tile)
            fixture.SetRadarColor(tile, uint16_t(tile * 1129 % 0x7FFF));
        // Inside a block a step east adds 3 to the tile number and a step south adds 7, modulo 29,
        // so cells painted one off show up: (8, 8) is tile 24 and (9, 8) is tile 27. The block
        // product keeps whole blocks from simply continuing the pattern.
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 320; ++x)
                fixture.SetTerrain(x, y, uint16_t(1 + (x * 3 + y * 7 + (x >> 3) * (y >> 3)) % 29), 0);
        fixture.AddStatic(44, 52, 7, 0);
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
        m_saved = g_MapSettings;
        g_MapSettings = CMapSettings();
        g_MapSettings.ShowGrid = g_MapSettings.ShowDynItems = g_MapSettings.ShowDynChars = true;
        g_MapSettings.ShowStaticBlocks = true;
        // The points lie along block edges, where a part's cells may end: the teleporters in rows
        // 63 and 64, the moongate at (95, 127) and the location at (96, 128) on either side of a
        // block corner.
        ASSERT_TRUE(g_World.LoadMapScript(
            m_dir
                .WriteFile("map.scp", "[AREA A Hall Across The Parts]\nRECT=20,40,150,140\n"
                                      "P=60,64\nCLASS=8\n"
                                      "[ROOM Low]\nRECT=40,120,70,190\nP=50,128\nCLASS=3\n"
                                      "[TELEPORTERS]\n90,63=100,64=Edge\n90,64=10,10=Next\n"
                                      "[MOONGATES]\n95,127=Gate\n"
                                      "[LOCATION 1]\nPOINT=96,128\nDESCRIPTION=Low\n"
                                      "[EOF]\n")
                .c_str()));
        ASSERT_TRUE(
            g_World.LoadWorldScript(m_dir
                                        .WriteFile("world.scp", "[WORLDITEM 1]\nSERIAL=040000001\nP=110,63\n"
                                                                "[WORLDCHAR 2]\nSERIAL=02\nP=111,91\n[EOF]\n")
                                        .c_str()));
    }
    void TearDown() override
    {
        // GoogleTest runs this even when an ASSERT in SetUp failed, so a half-loaded world does
        // not reach the next test.
        g_World.ClearMapScript();
        g_World.ClearWorldObjects();
        g_MapSettings = m_saved;
        PurgeMapBlocks(0);
    }
    // Both ways of painting must use this one font, as labels in another font would count as wrong
    // pixels.
    static QFont Font() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont); }

    static std::unique_ptr<CInstalledClient> s_client;
    static CClassIconList s_icons;
    CMapSettings m_saved;
    CTempDir m_dir;
};

std::unique_ptr<CInstalledClient> MapViewRendererTest::s_client;
CClassIconList MapViewRendererTest::s_icons;

} // namespace

TEST_F(MapViewRendererTest, EachDirtyPartIsPaintedAsTheWholeRepaintDrawsIt)
{
    const QRegion parts[] = {
        QRegion(0, 0, 300, 220),                                                       // all of it
        QRegion(292, 0, 8, 220),                                                       // a strip at the right
        QRegion(0, 212, 300, 8),                                                       // one at the bottom
        QRegion(3, 5, 37, 41) + QRegion(150, 61, 9, 100) + QRegion(60, 190, 200, 3),   // off the blocks
        QRegion(100, 100, 10, 10) + QRegion(112, 104, 10, 10) + QRegion(0, 0, 8, 220), // drawn together
    };
    // A cell is 1, 2, 1.5 and 3 pixels wide at these zooms. At 48 a part can begin in the middle
    // of a cell.
    for (int zoom : {32, 64, 48, 96}) {
        g_MapSettings.Zoom = zoom;
        CMapViewState view;
        view.ClientWidth = 300;
        view.ClientHeight = 220;
        view.RebuildImage();
        view.SetOrigin(CPointMap(16, 24), false);
        // At zoom 32 the selection runs from pixel (14, 26) to (45, 59), so the right and bottom
        // borders of the part at (3, 5) cut through it.
        view.SelStart = CPointMap(30, 50);
        view.SelEnd = CPointMap(61, 83);

        // The plain way: the whole view filled and drawn at once.
        QImage whole(300, 220, QImage::Format_RGB32);
        {
            CDisplayList overlays;
            COverlayBuilder(g_World).Build(overlays, view);
            QPainter painter(&whole);
            painter.setFont(Font());
            PaintMapView(painter, view, QRect(0, 0, 300, 220), &overlays, &s_icons);
        }
        // One renderer paints all the parts of a zoom in turn, so anything it keeps from one call
        // must not show in the next.
        CMapViewRenderer renderer(g_World);
        for (const QRegion& dirty : parts) {
            QImage screen(300, 220, QImage::Format_RGB32);
            screen.fill(Qt::magenta);
            {
                QPainter painter(&screen);
                renderer.Paint(painter, view, dirty, Font(), &s_icons);
            }
            // Mismatches are counted, not asserted one by one, since a single fault could
            // otherwise report up to 66,000 pixels. The outside count also catches filling a
            // region's bounding box: (111, 105) lies between two rectangles of the last part and
            // must stay magenta.
            int wrong = 0, outside = 0;
            for (int y = 0; y < 220; ++y)
                for (int x = 0; x < 300; ++x) {
                    if (dirty.contains(QPoint(x, y)))
                        wrong += screen.pixel(x, y) != whole.pixel(x, y);
                    else
                        outside += screen.pixel(x, y) != QColor(Qt::magenta).rgb();
                }
            EXPECT_EQ(wrong, 0) << "zoom " << zoom << ", parts around " << dirty.boundingRect().x() << ","
                                << dirty.boundingRect().y();
            EXPECT_EQ(outside, 0) << "zoom " << zoom << ": painted outside the parts";
        }
    }
}
