/*
 * Checks how a map view turns window size, zoom and origin into cells, pixels, scroll bar values
 * and repaint requests. A recording subclass takes the window's place: it overrides the view's
 * hooks and stores what the view asks for, which the tests then compare. Zoom, window size and
 * display flags live in the global g_MapSettings, so the fixture restores the defaults around each
 * test. A zoom has to be set before Open, because the size in cells is worked out from it there.
 * Pixels per cell are zoom / 32.
 */
#include "render/mapviewstate.h"
#include "render/pointtext.h"
#include "support/logcapture.h"
#include "world/mapsettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A view state that records what it asks of its window.
class CRecordingView : public CMapViewState
{
public:
    bool mainWindow = true;
    // -1 marks a value the view has not passed yet, so a 0 found later was really sent.
    int pageX = -1, pageY = -1, rangeX = -1, rangeY = -1;
    int scrollX = -1, scrollY = -1;
    std::string status;
    int invalidations = 0;
    std::vector<std::pair<int, int>> shifts;
    CPointMap shiftedTo; // the origin when the last shift was asked for
    int zoomChanges = 0;
    std::vector<CPointMap> clientPositions;

    // A window of the given client size at the current zoom.
    void Open(int width, int height)
    {
        // The resize may itself ask for repaints or shifts, so those two records are emptied
        // afterwards. The scroll values are kept, since tests read them after Open.
        Resize(ViewSizeKind::Restored, width, height);
        invalidations = 0;
        shifts.clear();
    }

protected:
    bool HasMainWindow() const override { return mainWindow; }
    void SetScrollBars(int px, int py, int rx, int ry) override
    {
        pageX = px;
        pageY = py;
        rangeX = rx;
        rangeY = ry;
    }
    void SetScrollPositions(int x, int y) override
    {
        scrollX = x;
        scrollY = y;
    }
    void SetStatusText(const char* text) override { status = text; }
    void InvalidateView() override { ++invalidations; }
    void ScrollContents(int dx, int dy) override
    {
        shifts.emplace_back(dx, dy);
        shiftedTo = Origin;
    }
    void OnZoomChanged() override { ++zoomChanges; }
    void SendClientPosition(const CPointMap& point) override { clientPositions.push_back(point); }
};

class MapViewStateTest : public ::testing::Test
{
protected:
    void SetUp() override { g_MapSettings = CMapSettings(); }
    void TearDown() override { g_MapSettings = CMapSettings(); }
};

} // namespace

// The size in cells is pixels * 32 / zoom, rounded up to a whole cell and then to a multiple of 8.
// 640 pixels at zoom 48 give 426.7, so 427 and then 432; 480 pixels at zoom 256 give 60, then 64.
TEST_F(MapViewStateTest, ViewSizeInCellsCoversEveryPixelOfTheClientArea)
{
    struct Case
    {
        int zoom, width, height, viewWidth, viewHeight;
    };
    const Case cases[] = {
        {32, 640, 480, 640, 480}, {48, 640, 480, 432, 320},
        {256, 640, 480, 80, 64},  {64, 2, 17, 8, 16}, // 8.5 cells high: the cut cell counts
        {64, 641, 481, 328, 248}, {256, 1030, 647, 136, 88},
    };
    for (const Case& c : cases) {
        g_MapSettings.Zoom = c.zoom;
        CRecordingView view;
        view.Open(c.width, c.height);
        EXPECT_EQ(view.ViewWidth, c.viewWidth) << "zoom " << c.zoom;
        EXPECT_EQ(view.ViewHeight, c.viewHeight) << "zoom " << c.zoom;
        // Two bytes per cell; a width that is a multiple of 8 needs no row padding.
        EXPECT_EQ(view.MapImage.GetCapacity(), uint32_t(c.viewWidth * 2 * c.viewHeight));
        EXPECT_EQ(view.pageX, c.viewWidth);
        EXPECT_EQ(view.pageY, c.viewHeight);
        EXPECT_EQ(view.rangeX, 6144);
        EXPECT_EQ(view.rangeY, 4096);
        EXPECT_EQ(g_MapSettings.SizeX, c.width);
        EXPECT_EQ(g_MapSettings.SizeY, c.height);
    }
}

TEST_F(MapViewStateTest, ImageCapacityPadsRowsToFourBytes)
{
    EXPECT_EQ(CMapImage::GetCapacityFor(80, 48), 7680);
    EXPECT_EQ(CMapImage::GetCapacityFor(88, 8), 176 * 8);
    // A row of 5 cells takes 10 bytes and is padded to 12; the rows above already divide by four.
    EXPECT_EQ(CMapImage::GetCapacityFor(5, 2), 12 * 2);
}

TEST_F(MapViewStateTest, ResizeIgnoresMinimiseAndAZeroWidthLeavesNoImage)
{
    CRecordingView view;
    view.Open(640, 480);
    // Taking over the zero size of a minimised window would drop the image and overwrite the
    // stored size, so 640 by 480 has to stay.
    view.Resize(ViewSizeKind::Minimized, 0, 0);
    EXPECT_EQ(view.ClientWidth, 640);
    EXPECT_EQ(g_MapSettings.SizeX, 640);
    EXPECT_FALSE(view.MapImage.IsEmpty());

    // With another kind a zero width counts: the image goes, yet the new height is still stored.
    view.Resize(ViewSizeKind::Maximized, 0, 300);
    EXPECT_TRUE(view.MapImage.IsEmpty());
    EXPECT_EQ(g_MapSettings.SizeY, 300);
}

TEST_F(MapViewStateTest, AnImageOfNoBytesIsLoggedAndTheScrollRangesCollapse)
{
    // The capture has to exist before Open, since the message is logged during the resize.
    CLogCapture log;
    CRecordingView view;
    view.Open(640, 0);
    EXPECT_TRUE(view.MapImage.IsEmpty());
    EXPECT_EQ(log.GetTexts(), std::vector<std::string>{"Bad Alloc size=0\n"});
    EXPECT_EQ(view.rangeX, 0);
    EXPECT_EQ(view.rangeY, 0);
}

TEST_F(MapViewStateTest, PixelsAndCellsConvertRoundingTowardsZero)
{
    g_MapSettings.Zoom = 64;
    CRecordingView view;
    view.Origin = CPointMap(800, 1600);
    // 15 pixels at two per cell are 7.5 cells, cut to 7. The way back gives 14, the first pixel of
    // cell 807, so the odd pixel is lost.
    CPointMap cell = view.ScreenToMap(15, 15);
    EXPECT_EQ(cell, CPointMap(807, 1607, 0, 0));
    EXPECT_EQ(view.MapToScreenX(807), 14);
    EXPECT_EQ(view.MapToScreenY(1607), 14);

    g_MapSettings.Zoom = 48;
    EXPECT_EQ(view.MapToScreenX(789), -16); // -528 / 32, not -17
    EXPECT_EQ(view.MapToScreen(CGRect(789, 1600, 810, 1601)), CGRect(-16, 0, 15, 1));
}

TEST_F(MapViewStateTest, SetOriginClampsAlignsAndReportsMoves)
{
    CRecordingView view;
    view.Open(640, 480);
    // 6200 lies beyond the map width of 6144 and becomes 6136, the last column divisible by 8; -5
    // becomes 0.
    EXPECT_TRUE(view.SetOrigin(CPointMap(6200, -5), false));
    EXPECT_EQ(view.Origin.x, 6136);
    EXPECT_EQ(view.Origin.y, 0);
    EXPECT_EQ(view.invalidations, 1);
    EXPECT_EQ(view.scrollX, 6136);
    EXPECT_EQ(view.status, "Top = 6136,0");

    view.SetOrigin(CPointMap(800, 1600), false);
    view.invalidations = 0;
    // 805 and 1607 align down to the present origin, so the call reports no move.
    EXPECT_FALSE(view.SetOrigin(CPointMap(805, 1607), true));
    EXPECT_EQ(view.invalidations, 0);
    EXPECT_TRUE(view.shifts.empty());
}

TEST_F(MapViewStateTest, SmoothMovesShiftTheContentsUnlessAWholeWindowIsCrossed)
{
    g_MapSettings.Zoom = 64;
    CRecordingView view;
    view.Open(640, 480); // 320 x 240 cells
    view.SetOrigin(CPointMap(1000, 1000), false);
    view.invalidations = 0;

    EXPECT_TRUE(view.SetOrigin(CPointMap(1016, 992), true));
    ASSERT_EQ(view.shifts.size(), 1u);
    EXPECT_EQ(view.shifts[0], std::make_pair(-32, 16)); // contents move left and down
    EXPECT_EQ(view.shiftedTo, CPointMap(1016, 992)) << "the window shifts for the new origin";
    EXPECT_EQ(view.invalidations, 0);

    view.shifts.clear();
    // A move by the full 320 cells leaves nothing of the old picture to reuse, so a repaint
    // replaces the shift although the move is smooth.
    EXPECT_TRUE(view.SetOrigin(CPointMap(1016 + 320, 992), true)); // a whole width
    EXPECT_TRUE(view.shifts.empty());
    EXPECT_EQ(view.invalidations, 1);

    EXPECT_TRUE(view.SetOrigin(CPointMap(1000, 1000), false)); // not smooth: repaint
    EXPECT_TRUE(view.shifts.empty());
    EXPECT_EQ(view.invalidations, 2);
}

TEST_F(MapViewStateTest, SetCenterPutsThePointInTheMiddleAndTellsALinkedClient)
{
    CRecordingView view;
    // Set directly, so no window is needed. Half the view is taken off the point and the result
    // aligned down: 1000 - 40 = 960, and 1000 - 30 = 970, which becomes 968.
    view.ViewWidth = 80;
    view.ViewHeight = 60;
    EXPECT_TRUE(view.SetCenter(CPointMap(1000, 1000), false));
    EXPECT_EQ(view.Origin.x, 960);
    EXPECT_EQ(view.Origin.y, 968);
    EXPECT_TRUE(view.clientPositions.empty());

    EXPECT_TRUE(view.SetCenter(CPointMap(2000, 2000, 5), true));
    ASSERT_EQ(view.clientPositions.size(), 1u);
    EXPECT_EQ(view.clientPositions[0], CPointMap(2000, 2000, 5)); // the point, not the origin

    EXPECT_FALSE(view.SetCenter(CPointMap(2001, 2002), true)); // same block: no move, no message
    g_MapSettings.ClientLink = false;
    // With the link off the view still moves, but the message count stays at one.
    EXPECT_TRUE(view.SetCenter(CPointMap(3000, 3000), true));
    EXPECT_EQ(view.clientPositions.size(), 1u);
}

TEST_F(MapViewStateTest, SetZoomRoundsDownToSixteenRebuildsAndRepaints)
{
    CRecordingView view;
    view.Open(640, 480);
    // 200 is cut to 12 * 16 = 192. The width of 640 * 32 / 192 = 106.7 cells goes up to 107 and on
    // to 112.
    view.SetZoom(200);
    EXPECT_EQ(g_MapSettings.Zoom, 192);
    EXPECT_EQ(view.ViewWidth, 112); // 106.7 cells
    EXPECT_EQ(view.zoomChanges, 1);
    EXPECT_EQ(view.invalidations, 1);
    // Values outside the scale stay on it, so no division by a zero zoom can follow.
    view.SetZoom(0);
    EXPECT_EQ(g_MapSettings.Zoom, 32);
    view.SetZoom(1000);
    EXPECT_EQ(g_MapSettings.Zoom, 256);
}

TEST_F(MapViewStateTest, ScrollRequestsMoveTheOriginByLinesPagesAndToTheEnds)
{
    g_MapSettings.Zoom = 64;
    CRecordingView view;
    view.Open(640, 480); // 320 x 240 cells
    struct Case
    {
        ScrollAxis axis;
        ScrollRequest request;
        int position;
        int expectedOrigin;
        int expectedShift; // pixels, along the axis
    };
    // Each case starts from the origin the one before left, so reordering them changes the
    // expected numbers. A line is 8 cells and a horizontal page the view's 320. Bottom stops at
    // map size less view size. The thumb's jump from 320 to 1000 is 680 cells, or 1360 pixels:
    // wider than the window, yet still a shift when it comes from OnScroll.
    const Case cases[] = {
        {ScrollAxis::Horizontal, ScrollRequest::LineForward, 0, 8, -16},
        {ScrollAxis::Horizontal, ScrollRequest::PageForward, 0, 328, -640},
        {ScrollAxis::Horizontal, ScrollRequest::LineBack, 0, 320, 16},
        {ScrollAxis::Horizontal, ScrollRequest::ThumbPosition, 1005, 1000, -1360},
        {ScrollAxis::Horizontal, ScrollRequest::Bottom, 0, 6144 - 320, -(6144 - 320 - 1000) * 2},
        {ScrollAxis::Horizontal, ScrollRequest::ThumbPosition, 9000, 6144 - 320, 0}, // clamped: no move
        {ScrollAxis::Vertical, ScrollRequest::Bottom, 0, 4096 - 240, -(4096 - 240) * 2},
        {ScrollAxis::Vertical, ScrollRequest::PageForward, 0, 4096 - 240, 0},
        {ScrollAxis::Vertical, ScrollRequest::Top, 0, 0, (4096 - 240) * 2},
        {ScrollAxis::Vertical, ScrollRequest::LineBack, 0, 0, 0},
        {ScrollAxis::Vertical, ScrollRequest::ThumbTrack, 500, 0, 0}, // ignored
        {ScrollAxis::Vertical, ScrollRequest::EndScroll, 500, 0, 0},  // ignored
    };
    for (const Case& c : cases) {
        view.shifts.clear();
        bool moved = view.OnScroll(c.axis, c.request, c.position);
        bool vertical = c.axis == ScrollAxis::Vertical;
        EXPECT_EQ(vertical ? view.Origin.y : view.Origin.x, c.expectedOrigin)
            << int(c.request) << " on " << (vertical ? "y" : "x");
        EXPECT_EQ(moved, c.expectedShift != 0);
        if (c.expectedShift != 0) {
            ASSERT_EQ(view.shifts.size(), 1u);
            EXPECT_EQ(vertical ? view.shifts[0].second : view.shifts[0].first, c.expectedShift);
            EXPECT_EQ(vertical ? view.scrollY : view.scrollX, c.expectedOrigin);
        }
    }
    EXPECT_EQ(view.invalidations, 0); // scrolling repaints only the uncovered strips
}

TEST_F(MapViewStateTest, StatusTextAndScrollBarsWaitForTheMainWindow)
{
    CRecordingView view;
    view.mainWindow = false;
    view.Open(640, 480);
    // The origin is taken over even without a main window; UpdateScroll reports it later.
    view.SetOrigin(CPointMap(800, 1600), false);
    EXPECT_EQ(view.status, "");
    EXPECT_EQ(view.invalidations, 0);

    view.mainWindow = true;
    view.UpdateScroll(true);
    EXPECT_EQ(view.status, "Top = 800,1600");
    EXPECT_EQ(view.invalidations, 1);
    g_MapSettings.Sextant = true;
    view.UpdateScroll(false);
    // The literal is split after each degree sign because a hex escape takes in all hex digits
    // that follow it and would swallow the 6 and the 46.
    EXPECT_EQ(view.status, "Top = 2\xB0"
                           "6'N 36\xB0"
                           "46'W");
}
