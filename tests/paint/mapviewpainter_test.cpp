/*
 * Tests how the map gets from terrain to screen pixels. One group paints whole views through
 * PaintMapView over a client whose terrain has a single odd cell, and looks for that cell at its
 * scaled place. Another hands hand-made 16-bit pixels straight to PresentMapImage to check scaling
 * and the failure path. The last test lays thousands of overlays over the map and compares the
 * results of different ways of painting them. The zoom is a global setting, which the fixture
 * resets around each test.
 */
#include "clientdata/mapblockcache.h"
#include "paint/mapimagepresenter.h"
#include "paint/mapviewpainter.h"
#include "render/displaylist.h"
#include "render/mapviewstate.h"
#include "support/installedclient.h"
#include "support/logcapture.h"
#include "world/mapsettings.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr uint16_t GROUND = 0x0421; // radar entry 0
constexpr uint16_t MARKED = 0x7C1F; // terrain tile 1: magenta
// The views start at (1000, 2000), so this cell is 13 columns and 6 rows from their corner.
constexpr int MARKED_X = 1000 + 13; // the one cell of tile 1
constexpr int MARKED_Y = 2000 + 6;

// The screen colour of a 5-5-5 pixel: each 5-bit channel widened to 8 bits.
QRgb Widened(uint16_t pixel)
{
    // Repeating the top three bits at the bottom stretches 0 to 31 over the full 0 to 255: 31
    // becomes 248 + 7 = 255, and 1 becomes 8.
    auto widen = [](int v) { return (v << 3) | (v >> 2); };
    return qRgb(widen((pixel >> 10) & 31), widen((pixel >> 5) & 31), widen(pixel & 31));
}

class PaintMapViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CClientFixture fixture;
        fixture.SetRadarColor(0, GROUND);
        fixture.SetRadarColor(1, MARKED);
        fixture.SetTerrain(MARKED_X, MARKED_Y, 1, 0);
        s_client = std::make_unique<CInstalledClient>(fixture);
    }
    static void TearDownTestSuite() { s_client.reset(); }
    void SetUp() override
    {
        g_MapSettings = CMapSettings();
        PurgeMapBlocks(0);
    }
    void TearDown() override { g_MapSettings = CMapSettings(); }

    // The whole window of a view at origin (1000, 2000) painted at the zoom.
    static QImage Paint(int zoom, int width, int height)
    {
        // The zoom reaches the view only through the global settings, so it is set before the view
        // is made and sized.
        g_MapSettings.Zoom = zoom;
        CMapViewState view;
        view.Resize(ViewSizeKind::Restored, width, height);
        view.SetOrigin(CPointMap(1000, 2000), false);
        QImage screen(width, height, QImage::Format_RGB32);
        screen.fill(Qt::black);
        QPainter painter(&screen);
        PaintMapView(painter, view, QRect(0, 0, width, height));
        return screen;
    }

    static std::unique_ptr<CInstalledClient> s_client;
};

std::unique_ptr<CInstalledClient> PaintMapViewTest::s_client;

} // namespace

TEST_F(PaintMapViewTest, AtZoom32ACellIsOnePixel)
{
    QImage screen = Paint(32, 64, 48);
    EXPECT_EQ(screen.pixel(13, 6), Widened(MARKED));
    EXPECT_EQ(screen.pixel(14, 6), Widened(GROUND));
    EXPECT_EQ(screen.pixel(13, 7), Widened(GROUND));
    EXPECT_EQ(screen.pixel(63, 47), Widened(GROUND)); // the whole window is covered
}

TEST_F(PaintMapViewTest, AtZoom128ACellIsAFourByFourSquare)
{
    QImage screen = Paint(128, 128, 96);
    // At four pixels per cell the odd cell starts at (13 * 4, 6 * 4) = (52, 24). The loops also
    // cover one cell's width around it, so a square too large or out of place fails too.
    for (int py = 20; py < 32; ++py) {
        for (int px = 48; px < 60; ++px) {
            bool inside = px >= 52 && px < 56 && py >= 24 && py < 28;
            EXPECT_EQ(screen.pixel(px, py), Widened(inside ? MARKED : GROUND)) << px << "," << py;
        }
    }
}

TEST_F(PaintMapViewTest, OnlyTheDirtyRectangleIsPainted)
{
    g_MapSettings.Zoom = 32;
    CMapViewState view;
    view.Resize(ViewSizeKind::Restored, 64, 48);
    view.SetOrigin(CPointMap(1000, 2000), false);
    QImage screen(64, 48, QImage::Format_RGB32);
    screen.fill(Qt::black);
    QPainter painter(&screen);
    painter.setClipRect(QRect(10, 4, 8, 8));
    PaintMapView(painter, view, QRect(10, 4, 8, 8));
    // The rectangle covers columns 10 to 17 and rows 4 to 11, with the odd cell inside. Painting
    // part of a window must not move the map.
    EXPECT_EQ(screen.pixel(13, 6), Widened(MARKED));
    EXPECT_EQ(screen.pixel(40, 40), qRgb(0, 0, 0));
}

TEST(PresentMapImageTest, FilledPartLandsAtItsScaledPlaceWithoutSmoothing)
{
    // A part of 16 x 16 cells at (8, 8) of the view: a left half of 0x011B, a right half of black.
    std::vector<uint16_t> pixels(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[y * 16 + x] = x < 8 ? 0x011B : 0x8000; // bit 15 is no colour
    struct Case
    {
        int zoom, left, size;
    };
    // Place and size both scale by zoom / 32. At 48 that is 1.5, so cell 8 lands at pixel 12 and
    // 16 cells take 24 pixels.
    const Case cases[] = {{32, 8, 16}, {48, 12, 24}, {256, 64, 128}};
    for (const Case& c : cases) {
        QImage screen(200, 200, QImage::Format_RGB32);
        screen.fill(Qt::white);
        QPainter painter(&screen);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true); // presenting turns it off
        // The 32 is the length of a row in bytes: 16 pixels of 2 bytes.
        PresentMapImage(painter, pixels.data(), CGRect(8, 8, 24, 24), 32, c.zoom);
        painter.end();
        int half = c.size / 2;
        // The probes sit directly on both sides of each border, so an error of a single pixel in
        // place or size is caught.
        EXPECT_EQ(screen.pixel(c.left - 1, c.left), qRgb(255, 255, 255)) << "zoom " << c.zoom;
        EXPECT_EQ(screen.pixel(c.left, c.left), Widened(0x011B)) << "zoom " << c.zoom;
        EXPECT_EQ(screen.pixel(c.left + half - 1, c.left + c.size - 1), Widened(0x011B)) << "zoom " << c.zoom;
        EXPECT_EQ(screen.pixel(c.left + half, c.left), qRgb(0, 0, 0)) << "zoom " << c.zoom;
        EXPECT_EQ(screen.pixel(c.left + c.size - 1, c.left + c.size - 1), qRgb(0, 0, 0)) << "zoom " << c.zoom;
        EXPECT_EQ(screen.pixel(c.left + c.size, c.left + c.size), qRgb(255, 255, 255)) << "zoom " << c.zoom;
    }
    // The expectations above go through Widened, so this checks the helper itself: shifting its
    // result back must give the 5-bit parts of 0x011B, which are 0, 8 and 27.
    QRgb ring = Widened(0x011B);
    EXPECT_EQ(qRed(ring) >> 3, 0);
    EXPECT_EQ(qGreen(ring) >> 3, 8);
    EXPECT_EQ(qBlue(ring) >> 3, 27);
}

TEST(PresentMapImageTest, AnImageThatCannotBeMadeIsLoggedAndNotDrawn)
{
    CLogCapture log;
    std::vector<uint16_t> pixels(64, 0x7FFF);
    QImage screen(20, 20, QImage::Format_RGB32);
    screen.fill(Qt::black);
    QPainter painter(&screen);
    // Rows of 2 bytes cannot hold 8 pixels of 2 bytes each.
    PresentMapImage(painter, pixels.data(), CGRect(0, 0, 8, 8), 2, 64);
    painter.end();
    // 8 rows of 2 bytes are 16 bytes, the 10h in the text. The source pixels are white, so
    // anything drawn would show on the black screen.
    EXPECT_EQ(log.GetTexts(), std::vector<std::string>{"CreateDIBitmap FAIL size=10h\n"});
    EXPECT_EQ(screen.pixel(0, 0), qRgb(0, 0, 0));
}

TEST_F(PaintMapViewTest, TheOverlaysOverTheMapArePaintedAsThePainterPaintsThem)
{
    // Enough overlays that they are made ready beside the fill, in several chunks sorted at the same
    // time: marks of every direction, frames, labels and a selection, over terrain with one odd cell,
    // at two zooms and two dirty parts. Later items lie over earlier ones of other chunks.
    CDisplayList list;
    // The steps 37 and 53 share no factor with 190 and 140, so the marks visit every column and
    // row. A position comes back after 2660 marks, so marks far apart in the list cover one
    // another and their order matters. Marks end within the 200 x 150 window, while some frames
    // run over its edge.
    for (int i = 0; i < 20000; ++i) {
        int x = (i * 37) % 190, y = (i * 53) % 140;
        int size = 2 + i % 9;
        list.AddMark(CGRect(x, y, x + size, y + size), i % 3 ? DisplayColor::HighlightText : DisplayColor::Desktop,
                     DIR_TYPE(i % 8));
        if (i % 10 == 0)
            list.AddFrame(CGRect(x, y, x + 30, y + 20), DisplayColor::HighlightItem);
        if (i % 25 == 0)
            list.AddText(x, y, ("Hall " + std::to_string(i)).c_str(), DisplayColor::White);
    }
    // Added last, over everything else. Its outline depends on what lies beneath, so a wrong order
    // below it can show there as well.
    list.AddFocusRect(CGRect(10, 12, 150, 100));
    struct Case
    {
        int zoom;
        QRect dirty;
    };
    for (Case c : {Case{32, QRect(0, 0, 200, 150)}, Case{64, QRect(0, 0, 200, 150)}, Case{32, QRect(30, 20, 90, 70)}}) {
        g_MapSettings.Zoom = c.zoom;
        CMapViewState view;
        view.Resize(ViewSizeKind::Restored, 200, 150);
        view.SetOrigin(CPointMap(1000, 2000), false);
        QImage fast(200, 150, QImage::Format_RGB32);
        QImage plain(200, 150, QImage::Format_RGB888);
        // The 32-bit image is painted straight into its pixels, the 24-bit one through the
        // painter's own calls. Both get the same view, list and clip, so they must agree pixel for
        // pixel.
        for (QImage* image : {&fast, &plain}) {
            image->fill(Qt::black);
            QPainter painter(image);
            painter.setClipRect(c.dirty);
            PaintMapView(painter, view, c.dirty, &list);
        }
        // The list made while the map image is filled.
        QImage made(200, 150, QImage::Format_RGB32);
        made.fill(Qt::black);
        CDisplayList later;
        // The list is still empty when painting is called and gets its items only when this
        // function runs. The painter therefore has to run it, and wait for it, before reading the
        // list. It holds references, so both lists must outlive the call.
        const std::function<void()> make = [&later, &list]() { later = list; };
        {
            QPainter painter(&made);
            painter.setClipRect(c.dirty);
            PaintMapView(painter, view, c.dirty, &later, nullptr, &make);
        }
        plain = plain.convertToFormat(QImage::Format_RGB32);
        int differ = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                differ += fast.pixel(x, y) != plain.pixel(x, y);
        EXPECT_EQ(differ, 0) << "zoom " << c.zoom << ", dirty " << c.dirty.width() << " x " << c.dirty.height();
        EXPECT_EQ(made, fast) << "zoom " << c.zoom << ": the list made beside the fill";
        // The ground colour widens to (8, 8, 8), which is not black, so black still means
        // unpainted. The corner lies outside only the third dirty part.
        EXPECT_EQ(fast.pixel(199, 149) == qRgb(0, 0, 0), !c.dirty.contains(199, 149)) << "only the dirty part";
        EXPECT_NE(fast.pixel(c.dirty.left() + 1, c.dirty.top() + 1), qRgb(0, 0, 0)) << "the map is drawn";
    }
}
