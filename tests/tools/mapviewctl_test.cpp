/*
 * Drives the zoom and clip controls of the map view, by direct requests and through the real
 * scroll bars, against a fake view that records what it is asked to do. Both sides share
 * g_MapSettings: the controls read it when they open, a clip request changes ClipZ there and asks
 * for a repaint, and a zoom request goes through the view, which stores the zoom and calls back to
 * move the bar. Settings therefore have to be in place before the window is shown, and they are
 * reset around each test because they are global.
 */
#include "tools/mapviewctl.h"
#include "tools/mapviewctltarget.h"
#include "world/mapsettings.h"

#include <QLineEdit>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Request = CMapViewCtl::EScrollRequest;

// A view whose middle cell depends on the zoom, so a middle taken after the zoom changed shows.
class CFakeView : public CMapViewCtlTarget
{
public:
    // A pointer, because the view is built before the controls. SetZoom follows it, so it must be
    // set before any request that changes the zoom.
    CMapViewCtl* pControls = nullptr;
    std::vector<int> zooms;
    std::vector<CPointMap> centres;
    std::vector<int> repaintClips; // ClipZ at each repaint

    // At zoom 64 the middle is x 1064, and at 80 it is 1080, so the recorded centre tells which
    // zoom was in force when it was read.
    CPointMap GetViewMiddle() const override { return CPointMap(1000 + g_MapSettings.Zoom, 2000, 0, 0); }
    void SetZoom(int zoom) override
    {
        // Rounds down to a multiple of 16, so 56 becomes 48. The rounded value is the one
        // recorded.
        g_MapSettings.Zoom = zoom / 16 * 16;
        zooms.push_back(g_MapSettings.Zoom);
        pControls->SetZoomBar();
    }
    void SetCenter(const CPointMap& point) override { centres.push_back(point); }
    void RepaintMap() override { repaintClips.push_back(g_MapSettings.ClipZ); }
};

class MapViewCtlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_MapSettings = CMapSettings();
        m_view.pControls = &m_controls;
    }
    void TearDown() override { g_MapSettings = CMapSettings(); }

    void Open(int zoom, int clip)
    {
        g_MapSettings.Zoom = zoom;
        g_MapSettings.ClipZ = clip;
        m_controls.show();
    }

    CFakeView m_view;
    // Keeps using m_view, so it is declared after it and destroyed first.
    CMapViewCtl m_controls{m_view};
};

TEST_F(MapViewCtlTest, OpeningShowsTheSettings)
{
    Open(96, -20);
    EXPECT_EQ(m_controls.objectName(), QStringLiteral("243"));
    QScrollBar* zoomBar = m_controls.findChild<QScrollBar*>(QStringLiteral("2305"));
    QScrollBar* clipBar = m_controls.findChild<QScrollBar*>(QStringLiteral("2319"));
    QLineEdit* clipEdit = m_controls.findChild<QLineEdit*>(QStringLiteral("2318"));
    ASSERT_TRUE(zoomBar && clipBar && clipEdit);
    EXPECT_EQ(zoomBar->minimum(), 2);
    EXPECT_EQ(zoomBar->maximum(), 16);
    // The bar counts in steps of 16: 96 / 16 is 6, and its ends 2 and 16 stand for zoom 32 and
    // 256.
    EXPECT_EQ(zoomBar->value(), 6);
    EXPECT_EQ(clipBar->minimum(), -127);
    EXPECT_EQ(clipBar->maximum(), 127);
    EXPECT_EQ(clipBar->value(), -20);
    EXPECT_EQ(clipEdit->text(), QStringLiteral("-20"));
}

TEST_F(MapViewCtlTest, ZoomBarRequests)
{
    struct CCase
    {
        int zoom;
        Request request;
        int position;
        int expectedZoom; // 0: nothing changes
    };
    // The first three cases push against an end of the range and must leave the view alone. A page
    // moves one step, like a line: 64 goes to 48 or 80. A released thumb at 5 gives 5 * 16 = 80,
    // while a thumb still being dragged changes nothing.
    const CCase cases[] = {
        {256, Request::LineRight, 0, 0},  {32, Request::LineLeft, 0, 0},
        {32, Request::PageLeft, 0, 0},    {64, Request::LineRight, 0, 80},
        {64, Request::PageLeft, 0, 48},   {128, Request::ThumbPosition, 5, 80},
        {128, Request::FarLeft, 0, 32},   {128, Request::FarRight, 0, 256},
        {128, Request::ThumbTrack, 9, 0}, {128, Request::EndScroll, 0, 0},
        {40, Request::LineRight, 0, 48}, // a stored zoom off the 16 steps
    };
    for (const CCase& c : cases) {
        // Assigning over the view empties its records but keeps the object the controls refer to.
        // It also clears the pointer back to the controls, so that is set again.
        m_view = CFakeView();
        m_view.pControls = &m_controls;
        Open(c.zoom, 127);
        m_controls.OnZoomBarRequest(c.request, c.position);
        if (c.expectedZoom == 0) {
            EXPECT_TRUE(m_view.zooms.empty()) << c.zoom;
            EXPECT_TRUE(m_view.centres.empty());
            EXPECT_EQ(g_MapSettings.Zoom, c.zoom);
            continue;
        }
        ASSERT_EQ(m_view.zooms.size(), 1u) << c.zoom;
        EXPECT_EQ(m_view.zooms[0], c.expectedZoom);
        // The middle cell is taken before the zoom changes and centred again afterwards.
        ASSERT_EQ(m_view.centres.size(), 1u);
        EXPECT_EQ(m_view.centres[0].x, 1000 + c.zoom);
        EXPECT_EQ(m_controls.GetZoomBar()->value(), c.expectedZoom / 16);
    }
}

TEST_F(MapViewCtlTest, ClipStepsRepaintOnlyOnChange)
{
    Open(32, 127);
    // 127 is already the top, so neither the setting nor the map changes.
    m_controls.OnClipBarRequest(Request::LineRight);
    EXPECT_EQ(g_MapSettings.ClipZ, 127);
    EXPECT_TRUE(m_view.repaintClips.empty());

    m_controls.OnClipBarRequest(Request::PageLeft);
    EXPECT_EQ(g_MapSettings.ClipZ, 126);
    m_controls.OnClipBarRequest(Request::FarLeft);
    EXPECT_EQ(g_MapSettings.ClipZ, -127);
    m_controls.OnClipBarRequest(Request::LineLeft);
    EXPECT_EQ(g_MapSettings.ClipZ, -127);
    // A position beyond the bar is held to its end: 300 becomes 127.
    m_controls.OnClipBarRequest(Request::ThumbPosition, 300);
    EXPECT_EQ(g_MapSettings.ClipZ, 127);
    // Five requests give three repaints, since the two made at an end changed nothing. The values
    // also show that ClipZ is stored before the repaint is asked for.
    EXPECT_EQ(m_view.repaintClips, (std::vector<int>{126, -127, 127}));
    EXPECT_EQ(m_controls.GetClipEdit()->text(), QStringLiteral("127"));
    EXPECT_EQ(m_controls.GetClipBar()->value(), 127);
}

TEST_F(MapViewCtlTest, DraggingTheClipThumbShowsTheNumberAndRepaintsOnceAtTheEnd)
{
    Open(32, 127);
    QScrollBar* bar = m_controls.GetClipBar();
    // With the slider marked as down, Qt treats the position changes below as a drag by the user.
    bar->setSliderDown(true);
    bar->setSliderPosition(80);
    bar->setSliderPosition(40);
    EXPECT_EQ(g_MapSettings.ClipZ, 40);
    EXPECT_EQ(m_controls.GetClipEdit()->text(), QStringLiteral("40"));
    // The setting and the number follow the thumb during the drag, but the map is not redrawn for
    // 80 or for 40.
    EXPECT_TRUE(m_view.repaintClips.empty());

    bar->setSliderDown(false); // the mouse button is released
    EXPECT_EQ(m_view.repaintClips, std::vector<int>{40});
    EXPECT_EQ(g_MapSettings.ClipZ, 40);
}

TEST_F(MapViewCtlTest, TheRealBarsDriveTheRequests)
{
    Open(64, 0);
    m_controls.GetClipBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(g_MapSettings.ClipZ, 1);
    m_controls.GetClipBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(g_MapSettings.ClipZ, 0); // a page is one step, like a line
    // Qt also moves the bar itself on an action, so this checks that bar and setting agree and the
    // step is not counted twice.
    EXPECT_EQ(m_controls.GetClipBar()->value(), 0);

    // One step up from 64 / 16 = 4 is 5, which is zoom 80.
    m_controls.GetZoomBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(g_MapSettings.Zoom, 80);
    EXPECT_EQ(m_controls.GetZoomBar()->value(), 5);
    m_controls.GetZoomBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(g_MapSettings.Zoom, 256);
}

TEST_F(MapViewCtlTest, ZoomChangedElsewhereMovesTheBarOnlyWhileOpen)
{
    // Puts the bar at a position that does not match the zoom set next, so a bar left alone can be
    // told from one that was refreshed.
    m_controls.GetZoomBar()->setValue(3);
    g_MapSettings.Zoom = 64;
    m_controls.SetZoomBar();
    EXPECT_EQ(m_controls.GetZoomBar()->value(), 3);
    // Opening catches up with the change made while closed: 64 / 16 is 4.
    m_controls.show();
    EXPECT_EQ(m_controls.GetZoomBar()->value(), 4);
    g_MapSettings.Zoom = 192;
    m_controls.SetZoomBar();
    EXPECT_EQ(m_controls.GetZoomBar()->value(), 12);
}

} // namespace
