/*
 * Drives a real CVornMapView through key clicks, scroll bar actions, show commands and its purge
 * timer, then checks the origin, the global map settings, the painted pixels and the block cache.
 * One installed client serves the whole suite, while each test gets a new view. The view reads and
 * writes state outside itself, namely g_MapSettings, the map block cache and the tick count, so
 * the fixture resets these around every test. Painting fills the block cache too, so a test that
 * counts blocks has to empty it first.
 */
#include "app/commandids.h"
#include "app/vornmapview.h"
#include "clientdata/mapblockcache.h"
#include "clientdata/tickcount.h"
#include "render/drawmode.h"
#include "support/installedclient.h"
#include "world/mapsettings.h"

#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Fifteen bits, five for each colour: 0x03E0 sets the middle five, so green is 31 of 31 and is
// painted as 255.
constexpr uint16_t GROUND = 0x03E0; // radar entry 0: green

class VornMapViewTest : public ::testing::Test
{
protected:
    // The client is built once for the suite, and the tests only read from it. Colour 0 must be
    // set on the fixture before the client is made from it.
    static void SetUpTestSuite()
    {
        CClientFixture fixture;
        fixture.SetRadarColor(0, GROUND);
        s_client = std::make_unique<CInstalledClient>(fixture);
    }
    // TearDown has destroyed the view of every test by now, so no view outlives the client.
    static void TearDownTestSuite() { s_client.reset(); }
    void SetUp() override
    {
        // The settings are reset and the block cache emptied before the view exists, so nothing an
        // earlier test toggled or loaded reaches its first paint.
        g_MapSettings = CMapSettings();
        PurgeMapBlocks(0);
        m_view = std::make_unique<CVornMapView>();
        m_view->resize(660, 500);
        m_view->show();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    }
    void TearDown() override
    {
        // The view goes first, while the settings it works with still stand. Passing nullopt lets
        // the clock run again, also after a test that failed halfway with the time frozen.
        m_view.reset();
        g_MapSettings = CMapSettings();
        FreezeTickCount(std::nullopt);
    }

    CVornMapView& View() { return *m_view; }

    std::unique_ptr<CVornMapView> m_view;
    static std::unique_ptr<CInstalledClient> s_client;
};

std::unique_ptr<CInstalledClient> VornMapViewTest::s_client;

} // namespace

TEST_F(VornMapViewTest, IsTheProgramWideViewSizedByItsClientArea)
{
    EXPECT_EQ(CVornMapView::Get(), &View());
    QSize client = View().viewport()->size();
    EXPECT_EQ(View().ClientWidth, client.width());
    EXPECT_EQ(View().ClientHeight, client.height());
    // The width is rounded up to whole blocks of 8 cells: 650 + 7 = 657, and clearing the low
    // three bits gives 656. A width of 656 stays 656.
    EXPECT_EQ(View().ViewWidth, (client.width() + 7) & ~7);
    EXPECT_EQ(g_MapSettings.SizeX, client.width());
    // The map is 6144 cells wide, so the last origin is the one that puts the right edge of the
    // view on the edge of the map.
    EXPECT_EQ(View().horizontalScrollBar()->maximum(), 6144 - View().ViewWidth);
    EXPECT_EQ(View().verticalScrollBar()->pageStep(), View().ViewHeight);
    // The object cursor is the program's own picture, loaded with the view.
    EXPECT_EQ(View().ObjectCursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(View().ObjectCursor.pixmap().size(), QSize(32, 32));
    // Destroying the view must also clear the program-wide pointer. TearDown resets the same
    // pointer again, which does nothing when it is already null.
    m_view.reset();
    EXPECT_EQ(CVornMapView::Get(), nullptr);
}

TEST_F(VornMapViewTest, NavigationKeysMoveTheOrigin)
{
    const int pageY = View().ViewHeight;
    struct Case
    {
        Qt::Key key;
        int x, y;
    };
    // The cases build on each other: each key starts from the origin the one before it left, so
    // their order matters. Arrows move by one block of 8, page keys by the view height, and Home
    // and End change only y, which is why x stays 8 to the end.
    const Case cases[] = {
        {Qt::Key_Right, 8, 0},
        {Qt::Key_Right, 16, 0},
        {Qt::Key_Left, 8, 0},
        {Qt::Key_Down, 8, 8},
        {Qt::Key_PageDown, 8, 8 + pageY},
        {Qt::Key_Up, 8, pageY},
        {Qt::Key_PageUp, 8, 0},
        {Qt::Key_End, 8, 4096 - pageY},
        {Qt::Key_Down, 8, 4096 - pageY}, // already at the bottom
        {Qt::Key_Home, 8, 0},
        {Qt::Key_Up, 8, 0},
    };
    for (const Case& c : cases) {
        QTest::keyClick(&View(), c.key);
        EXPECT_EQ(View().Origin.x, c.x) << "key " << c.key;
        EXPECT_EQ(View().Origin.y, c.y) << "key " << c.key;
    }
}

TEST_F(VornMapViewTest, EscapeEndsADragAndNothingElse)
{
    struct Case
    {
        int mode, after;
    };
    // Modes 5, 9 and 4 fall back to 1, and 1 stays as it is. The origin is checked as well, since
    // Escape must not scroll.
    const Case cases[] = {{5, 1}, {9, 1}, {4, 1}, {1, 1}};
    for (const Case& c : cases) {
        View().MouseMode = c.mode;
        QTest::keyClick(&View(), Qt::Key_Escape);
        EXPECT_EQ(View().MouseMode, c.after) << "mode " << c.mode;
        EXPECT_EQ(View().Origin, CPointMap(0, 0, 0, 0));
    }
}

TEST_F(VornMapViewTest, ScrollBarsMoveTheOriginAndShowIt)
{
    QScrollBar* bar = View().horizontalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(View().Origin.x, 8);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(View().Origin.x, 8 + View().ViewWidth);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(View().Origin.x, 6144 - View().ViewWidth);
    EXPECT_EQ(bar->sliderPosition(), View().Origin.x);

    // Dragging the thumb moves nothing until it is let go; the position is rounded to a block.
    bar->setSliderDown(true);
    // 1005 lies between the blocks at 1000 and 1008. The result is 1000 although 1008 is nearer,
    // so the position is rounded down.
    bar->setSliderPosition(1005);
    EXPECT_EQ(View().Origin.x, 6144 - View().ViewWidth);
    bar->setSliderDown(false);
    EXPECT_EQ(View().Origin.x, 1000);
    EXPECT_EQ(bar->value(), 1000);

    QScrollBar* vertical = View().verticalScrollBar();
    vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(View().Origin.y, 8);
    vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // The second step back starts at 0 and must stop there rather than go to -8.
    vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(View().Origin.y, 0);
    EXPECT_EQ(vertical->sliderPosition(), 0);
}

TEST_F(VornMapViewTest, ShowTogglesFlipTheirSettingAndTheDrawMode)
{
    struct Case
    {
        int id;
        // A pointer to member lets one loop read and compare a different setting for each command.
        bool CMapSettings::*flag;
        bool changesDrawMode;
    };
    const Case cases[] = {
        {Cmd::ShowTerrain, &CMapSettings::ShowMap, true},
        {Cmd::ShowStatics, &CMapSettings::ShowStatics, true},
        {Cmd::ShowColors, &CMapSettings::ShowColor, true},
        {Cmd::ShowVerDataChanges, &CMapSettings::ShowVerData, false},
        {Cmd::ShowGrid, &CMapSettings::ShowGrid, false},
        {Cmd::ShowStaticBlocks, &CMapSettings::ShowStaticBlocks, false},
        {Cmd::ShowTeleports, &CMapSettings::ShowTeleports, false},
        {Cmd::ShowRegions, &CMapSettings::ShowRegions, false},
        {Cmd::ShowRegionLabels, &CMapSettings::ShowRLabel, false},
        {Cmd::ShowRegionIcons, &CMapSettings::ShowRIcons, false},
        {Cmd::ShowCharacters, &CMapSettings::ShowDynChars, false},
        {Cmd::ShowDynamicItems, &CMapSettings::ShowDynItems, false},
        {Cmd::SextantReadings, &CMapSettings::Sextant, false},
    };
    for (const Case& c : cases) {
        bool before = g_MapSettings.*c.flag;
        uint16_t mode = GetDrawMode(g_MapSettings);
        EXPECT_TRUE(View().OnShowCommand(c.id)) << c.id;
        EXPECT_EQ(g_MapSettings.*c.flag, !before) << c.id;
        EXPECT_EQ(GetDrawMode(g_MapSettings) != mode, c.changesDrawMode) << c.id;
        // The second call puts the setting back, so every case starts from the same settings and
        // draw mode.
        EXPECT_TRUE(View().OnShowCommand(c.id));
        EXPECT_EQ(g_MapSettings.*c.flag, before) << c.id;
    }
    // False tells the caller that the id is no show toggle and was not handled.
    EXPECT_FALSE(View().OnShowCommand(Cmd::Refresh));
    EXPECT_FALSE(View().OnShowCommand(Cmd::ZoomSelect));
}

TEST_F(VornMapViewTest, TeleportsToggleDropsTheSelectedTeleport)
{
    View().SelectedTeleport = reinterpret_cast<CTeleport*>(&View()); // any non-null marker
    // Another layer's toggle comes first, to show that the selection is lost only with the
    // teleports' own layer.
    View().OnShowCommand(Cmd::ShowRegions);
    EXPECT_NE(View().SelectedTeleport, nullptr);
    View().OnShowCommand(Cmd::ShowTeleports);
    EXPECT_EQ(View().SelectedTeleport, nullptr);
}

TEST_F(VornMapViewTest, ToggledLayersShowInTheNextPaint)
{
    QImage before = View().viewport()->grab().toImage();
    EXPECT_EQ(before.pixelColor(20, 20), QColor(0, 255, 0));
    // Both layers go off, so nothing covers the black background at the sampled pixel.
    View().OnShowCommand(Cmd::ShowTerrain);
    View().OnShowCommand(Cmd::ShowStatics);
    QImage after = View().viewport()->grab().toImage();
    EXPECT_EQ(after.pixelColor(20, 20), QColor(0, 0, 0));
}

TEST_F(VornMapViewTest, TimerPurgesBlocksUnusedForTenSeconds)
{
    auto* timer = View().findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);

    // The view has already painted and may have loaded blocks, so the cache is emptied for the
    // count below to see one block only.
    PurgeMapBlocks(0);
    FreezeTickCount(100000);
    ASSERT_NE(GetMapBlock(100, 100), nullptr);
    // At 9999 ms the block stays, at 10000 it goes. The handler is called directly, so the test
    // need not wait for the 5000 ms timer, and the first purge must not count as a use of the
    // block.
    FreezeTickCount(100000 + 9999);
    View().OnPurgeTimer();
    EXPECT_EQ(g_MapBlockCache.GetBlockCount(), 1);
    FreezeTickCount(100000 + 10000);
    View().OnPurgeTimer();
    EXPECT_EQ(g_MapBlockCache.GetBlockCount(), 0);
}
