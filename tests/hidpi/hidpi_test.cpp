// At a device pixel ratio of 2 the map stays sharp: a cell at zoom Z is Z / 32 logical pixels, so
// Z / 16 device pixels, each the cell's colour with nothing blended in; toolbar buttons have their
// drawings at twice the size instead of a smoothed enlargement.
#include "app/vornmapview.h"
#include "clientdata/mapblockcache.h"
#include "paint/classiconlist.h"
#include "paint/talmormapresources.h"
#include "support/installedclient.h"
#include "world/mapsettings.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace {

// Terrain tiles 1 to 4 in a pattern that changes from every cell to the next.
int TileAt(int x, int y)
{
    return 1 + (x + 2 * y + x / 3) % 4;
}

QImage GrabView(int zoom)
{
    g_MapSettings = CMapSettings();
    g_MapSettings.Zoom = zoom;
    PurgeMapBlocks(0);
    CVornMapView view;
    view.resize(300, 200);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.SetZoom(zoom);
    view.SetOrigin(CPointMap(0, 0), false);
    return view.viewport()->grab().toImage();
}

TEST(HighDensityScreen, EveryCellIsASharpSquareOfWholeDevicePixels)
{
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    CClientFixture fixture;
    const uint16_t colours[] = {0, 0x7C00, 0x03E0, 0x001F, 0x7FE0};
    for (int tile = 1; tile <= 4; ++tile)
        fixture.SetRadarColor(tile, colours[tile]);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            fixture.SetTerrain(x, y, uint16_t(TileAt(x, y)), 0);
    CInstalledClient client(fixture);

    for (int zoom : {32, 64}) {
        SCOPED_TRACE(zoom);
        QImage image = GrabView(zoom);
        ASSERT_EQ(image.devicePixelRatio(), 2.0);
        const int side = zoom / 16; // device pixels of a cell
        std::set<QRgb> cellColours;
        for (int cy = 0; cy < 40; ++cy) {
            for (int cx = 0; cx < 60; ++cx) {
                QRgb corner = image.pixel(cx * side, cy * side);
                cellColours.insert(corner);
                for (int dy = 0; dy < side; ++dy)
                    for (int dx = 0; dx < side; ++dx)
                        ASSERT_EQ(image.pixel(cx * side + dx, cy * side + dy), corner)
                            << "cell " << cx << "," << cy << " device pixel " << dx << "," << dy;
                if (cx > 0 && TileAt(cx, cy) != TileAt(cx - 1, cy))
                    ASSERT_NE(corner, image.pixel((cx - 1) * side, cy * side)) << cx << "," << cy;
            }
        }
        EXPECT_EQ(cellColours.size(), 4u); // the four tiles' colours and nothing between them
    }
    g_MapSettings = CMapSettings();
}

// True when the icon, shown at 16 x 16 logical pixels, is `small` with each pixel a 2 x 2 square.
void ExpectDoubled(const QIcon& icon, QImage small)
{
    ASSERT_EQ(small.size(), QSize(16, 16));
    QImage shown = icon.pixmap(QSize(16, 16)).toImage();
    ASSERT_EQ(shown.size(), QSize(32, 32));
    small = small.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    shown = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(shown.pixel(x, y), small.pixel(x / 2, y / 2)) << x << "," << y;
}

TEST(HighDensityScreen, ToolbarButtonsAndClassIconsHaveTheirDrawingAtTwiceTheSize)
{
    InitTalmorMapResources();
    ExpectDoubled(QIcon(QString::fromLatin1(TalmorMapResources::kToolbarNew)),
                  QImage(QString::fromLatin1(TalmorMapResources::kToolbarNew)));
    CClassIconList icons;
    ASSERT_TRUE(icons.Build());
    for (int index : {1, 9, 51})
        ExpectDoubled(icons.GetIcon(index), icons.GetImage(index));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
