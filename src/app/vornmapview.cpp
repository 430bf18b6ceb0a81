/*
 * Joins the map view to Qt: mouse, wheel, key and scroll bar events become scrolls, zooms,
 * selections and edits. A left press runs the hit test and chooses a drag mode, moves and the
 * auto-scroll timer pass through DragUpdate, and the release lets ApplyDrag push a command before
 * CancelMode ends the drag. HitObject, HitRect, HitDir, SelStart and SelEnd carry the drag between
 * these steps. The view observes g_World and drops its object pointers when it is told that the
 * objects are going. The drawing is left to the renderer; this code decides which pixels are out
 * of date.
 */
#include "app/vornmapview.h"

#include "app/commandids.h"
#include "app/commandtexts.h"
#include "app/mainframe.h"
#include "app/maptools.h"
#include "app/vornmapapp.h"
#include "app/settingcommands.h"
#include "app/vornmapapp.h"
#include "clientdata/mapblockcache.h"
#include "document/mapdocument.h"
#include "document/regionpointcommand.h"
#include "document/regionrects.h"
#include "document/regionrectscommand.h"
#include "document/teleportendcommand.h"
#include "foundation/mapconst.h"
#include "paint/mapviewrenderer.h"
#include "paint/talmormapresources.h"
#include "render/hittest.h"
#include "render/pickheight.h"
#include "render/statustext.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The view that Get answers: the one constructed last, or nullptr once that one is destroyed.
CVornMapView* g_pMapView = nullptr;

// The application's tool windows and client link; none for a view without the application.
CMapTools* GetMapTools()
{
    CVornMapApp* app = CVornMapApp::Get();
    return app ? app->GetTools() : nullptr;
}

// Mouse modes of the drags.
constexpr int MOUSE_SELECT = 4;
constexpr int MOUSE_CORNER = 5;
constexpr int MOUSE_EDGE = 6;
// From here on a drag moves a single point instead of a rectangle. DragUpdate tells the two groups
// apart with <= MOUSE_EDGE, so the order of these numbers matters.
constexpr int MOUSE_REGION_POINT = 7;
constexpr int MOUSE_TELEPORT_SOURCE = 8;
constexpr int MOUSE_TELEPORT_DEST = 9;

// One scroll line every 50 ms, about 20 a second, while a drag is held outside the window.
constexpr int AUTO_SCROLL_MS = 50;
// The zoom steps of the Ctrl wheel.
constexpr int kZoomSteps[] = {32, 48, 64, 96, 128, 192, 256};

CMapDocument* MapDocument()
{
    CVornMapApp* app = CVornMapApp::Get();
    return app ? app->GetMapDocument() : nullptr;
}

// Zero counts as positive, so the answer is never 0. The drag code adds it to a coordinate to keep
// a rectangle one cell wide, which a 0 would not do.
int Sign(int value)
{
    return value < 0 ? -1 : 1;
}

} // namespace

CVornMapView::CVornMapView(QWidget* parent)
    : QAbstractScrollArea(parent), m_pRenderer(std::make_unique<CMapViewRenderer>(g_World))
{
    g_pMapView = this;
    // The label metrics are copied here, so the application has to measure its label font before
    // it creates the view.
    if (CVornMapApp* app = CVornMapApp::Get())
        LabelMetrics = CLabelMetrics{app->GetLabelCharWidth(), app->GetLabelCharHeight()};
    // The resources must be registered before the cursor's pixmap is loaded from them just below.
    InitTalmorMapResources();
    viewport()->setMouseTracking(true); // moves without a button show the status text and cursor
    ObjectCursor =
        QCursor(QPixmap(TalmorMapResources::kObjectCursor), TalmorMapResources::kObjectCursorHotSpot.x(),
                TalmorMapResources::kObjectCursorHotSpot.y());
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The view paints every pixel itself: no background is erased first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);

    struct
    {
        QScrollBar* bar;
        ScrollAxis axis;
    } bars[] = {{horizontalScrollBar(), ScrollAxis::Horizontal}, {verticalScrollBar(), ScrollAxis::Vertical}};
    // Step and range are set before the signals are connected, so the set-up itself cannot reach
    // the scroll handlers.
    for (const auto& entry : bars) {
        QScrollBar* bar = entry.bar;
        ScrollAxis axis = entry.axis; // not a structured binding: older compilers cannot capture those
        // Dragging the thumb moves nothing until it is let go.
        bar->setTracking(false);
        bar->setSingleStep(SCROLL_LINE);
        bar->setRange(0, 0);
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, axis](int action) { OnScrollAction(axis, action); });
        connect(bar, &QScrollBar::sliderReleased, this, [this, axis]() { OnScrollReleased(axis); });
        // A position set from outside the thumb ("Scroll here" of the bar's menu).
        connect(bar, &QScrollBar::valueChanged, this, [this, axis](int value) { OnScrollValue(axis, value); });
    }

    m_PurgeTimer.setParent(this);
    connect(&m_PurgeTimer, &QTimer::timeout, this, &CVornMapView::OnPurgeTimer);
    m_PurgeTimer.start(PURGE_PERIOD_MS);
    m_AutoScrollTimer.setParent(this);
    m_AutoScrollTimer.setInterval(AUTO_SCROLL_MS);
    connect(&m_AutoScrollTimer, &QTimer::timeout, this, &CVornMapView::AutoScroll);
    g_World.AddObserver(this, WOR_VIEW);
}

CVornMapView::~CVornMapView()
{
    g_World.RemoveObserver(this);
    // A view created later may already have taken the place; it must stay registered when an older
    // one goes.
    if (g_pMapView == this)
        g_pMapView = nullptr;
}

CVornMapView* CVornMapView::Get()
{
    return g_pMapView;
}

bool CVornMapView::OnShowCommand(int id)
{
    // The command table maps the id to a member of g_MapSettings. False means that the id is no
    // view toggle and nothing was changed, so the caller can try it elsewhere.
    const CSettingCommand* command = FindSettingCommand(id);
    if (command == nullptr || !command->viewToggle)
        return false;
    bool& setting = g_MapSettings.*command->flag;
    setting = !setting;
    if (id == Cmd::SextantReadings)
        return true; // the next status text uses the new form
    if (id == Cmd::ShowTeleports)
        SelectedTeleport = nullptr; // the teleport dialogs are not told
    if (CMapTools* tools = GetMapTools(); tools != nullptr && id == Cmd::ShowGrid)
        tools->MoveMarker(); // the world overview draws the grid too
    InvalidateView();
    return true;
}

void CVornMapView::RefreshView()
{
    InvalidateView();
}

void CVornMapView::OnPurgeTimer()
{
    PurgeMapBlocks(PURGE_AGE_MS);
}

// Ends a drag without applying it: nothing is pushed and SelStart and SelEnd stay where the drag
// left them. The release handler also ends here, after ApplyDrag has done its work. When no drag
// runs it does nothing, so callers need not check first.
void CVornMapView::CancelMode()
{
    if (MouseMode < MOUSE_DRAG_FIRST)
        return;
    // The grab is given back only if the viewport still holds it, since another widget may have
    // taken the mouse meanwhile.
    if (QWidget::mouseGrabber() == viewport())
        viewport()->releaseMouse();
    m_AutoScrollTimer.stop();
    MouseMode = MOUSE_IDLE;
    viewport()->setCursor(Qt::ArrowCursor);
}

void CVornMapView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    CVornMapApp* app = CVornMapApp::Get();
    // Without the application the view still paints, with the widget's own font and no class
    // icons.
    m_pRenderer->Paint(painter, *this, event->region(), LabelFont(), app ? &app->GetClassIconList() : nullptr);
}

QFont CVornMapView::LabelFont() const
{
    CVornMapApp* app = CVornMapApp::Get();
    return app ? app->GetLabelFont() : font();
}

void CVornMapView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    bool minimized = window() != nullptr && window()->isMinimized();
    Resize(minimized ? ViewSizeKind::Minimized : ViewSizeKind::Restored, event->size().width(),
           event->size().height());
}

void CVornMapView::keyPressEvent(QKeyEvent* event)
{
    struct CKeyScroll
    {
        int key;
        ScrollAxis axis;
        ScrollRequest request;
    };
    static constexpr CKeyScroll keys[] = {
        {Qt::Key_Left, ScrollAxis::Horizontal, ScrollRequest::LineBack},
        {Qt::Key_Right, ScrollAxis::Horizontal, ScrollRequest::LineForward},
        {Qt::Key_Up, ScrollAxis::Vertical, ScrollRequest::LineBack},
        {Qt::Key_Down, ScrollAxis::Vertical, ScrollRequest::LineForward},
        {Qt::Key_PageUp, ScrollAxis::Vertical, ScrollRequest::PageBack},
        {Qt::Key_PageDown, ScrollAxis::Vertical, ScrollRequest::PageForward},
        {Qt::Key_Home, ScrollAxis::Vertical, ScrollRequest::Top},
        {Qt::Key_End, ScrollAxis::Vertical, ScrollRequest::Bottom},
    };
    // Escape belongs to the view only during a drag; otherwise it falls through to the handler at
    // the end.
    if (event->key() == Qt::Key_Escape && MouseMode >= MOUSE_DRAG_FIRST) {
        CancelMode();
        event->accept();
        return;
    }
    for (const CKeyScroll& entry : keys) {
        if (event->key() == entry.key) {
            OnScroll(entry.axis, entry.request);
            event->accept();
            return;
        }
    }
    // Goes past the scroll area's own handler straight to QWidget, which ignores the key so that
    // it travels on to the parent.
    QWidget::keyPressEvent(event);
}

void CVornMapView::wheelEvent(QWheelEvent* event)
{
    // One notch (120) is three lines; Shift scrolls sideways, Ctrl zooms around the mouse. Fine
    // wheels and touchpads send parts of a notch, which add up: a line for every third of one.
    event->accept();
    const QPoint delta = event->angleDelta();
    // A wheel that reports only sideways movement scrolls horizontally even without Shift.
    const int amount = delta.y() != 0 ? delta.y() : delta.x();
    const WheelUse use = (event->modifiers() & Qt::ControlModifier) ? WheelUse::Zoom
                         : (event->modifiers() & Qt::ShiftModifier) || delta.y() == 0 ? WheelUse::Horizontal
                                                                                      : WheelUse::Vertical;
    // The rest belongs to one use of the wheel. Without this reset, a part of a notch left over
    // from scrolling would count towards the first zoom step.
    if (use != m_WheelUse) {
        m_WheelUse = use;
        m_nWheelRest = 0;
    }
    const int unit = use == WheelUse::Zoom ? 120 : 40;
    // With a wheel sending 15 at a time, the third event brings the sum to 45: one line is
    // scrolled and 5 is kept. Division truncates towards zero, so the other direction works alike:
    // -50 gives one line and keeps -10.
    m_nWheelRest += amount;
    const int count = m_nWheelRest / unit;
    m_nWheelRest -= count * unit;
    if (count == 0)
        return;
    if (use == WheelUse::Zoom) {
        ZoomAroundMouse(count, event->position().toPoint());
        return;
    }
    const ScrollAxis axis = use == WheelUse::Horizontal ? ScrollAxis::Horizontal : ScrollAxis::Vertical;
    // A positive amount, the wheel turned away from the user, moves back, that is up or left.
    const ScrollRequest request = count > 0 ? ScrollRequest::LineBack : ScrollRequest::LineForward;
    for (int i = 0; i < std::abs(count); ++i)
        OnScroll(axis, request);
}

// The steps are not 0 here, as wheelEvent returns before that; positive zooms in, negative zooms
// out.
void CVornMapView::ZoomAroundMouse(int steps, const QPoint& pixel)
{
    // A zoom between two steps (80, set in the view controls) goes to the step next to it.
    const int* begin = std::begin(kZoomSteps);
    const int* end = std::end(kZoomSteps);
    const int count = static_cast<int>(std::size(kZoomSteps));
    // Both searches need kZoomSteps in ascending order. At zoom 80 above is index 3 (96) and below
    // is index 2 (64); at 64, which is a step itself, they are 3 (96) and 1 (48).
    const int above = static_cast<int>(std::upper_bound(begin, end, g_MapSettings.Zoom) - begin);
    const int below = static_cast<int>(std::lower_bound(begin, end, g_MapSettings.Zoom) - begin) - 1;
    // The first step is already made by above or below, so only the others are added: two steps up
    // from 64 give index 3 + 1, which is 128. Past either end the clamp holds the outermost step.
    const int reach = std::min(std::abs(steps), count) - 1;
    const int next = std::clamp(steps > 0 ? above + reach : below - reach, 0, count - 1);
    if (kZoomSteps[next] == g_MapSettings.Zoom)
        return;
    // Must be read before SetZoom, because the pixel stands for another cell afterwards.
    const CPointMap anchor = ScreenToMap(pixel.x(), pixel.y());
    SetZoom(kZoomSteps[next]);
    // At zoom 32 one cell takes one pixel, so pixel * 32 / zoom is the distance from the window's
    // edge in cells. With the anchor at 1000, the mouse at pixel 320 and the new zoom 128, that is
    // 80 cells and the origin becomes 920, which keeps the cell under the mouse.
    SetOrigin(CPointMap(anchor.x - pixel.x() * 32 / g_MapSettings.Zoom, anchor.y - pixel.y() * 32 / g_MapSettings.Zoom),
              false);
}

// The scroll area calls this whenever a bar's value changes, and its default would repaint the
// whole viewport. ScrollContents and InvalidateView decide here what is repainted.
void CVornMapView::scrollContentsBy(int, int) {}

// Qt sends the action after it has moved the slider position but before it takes that position
// over as the value. Writing the origin back at the end therefore replaces Qt's own arithmetic,
// and the value that follows already equals the origin.
void CVornMapView::OnScrollAction(ScrollAxis axis, int action)
{
    QScrollBar* bar = axis == ScrollAxis::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        OnScroll(axis, ScrollRequest::LineBack);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        OnScroll(axis, ScrollRequest::LineForward);
        break;
    case QAbstractSlider::SliderPageStepSub:
        OnScroll(axis, ScrollRequest::PageBack);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        OnScroll(axis, ScrollRequest::PageForward);
        break;
    case QAbstractSlider::SliderToMinimum:
        OnScroll(axis, ScrollRequest::Top);
        break;
    case QAbstractSlider::SliderToMaximum:
        OnScroll(axis, ScrollRequest::Bottom);
        break;
    default:
        // Thumb tracking and wheel steps on the bar move nothing.
        break;
    }
    // The bar shows the origin, whatever position its own arithmetic chose.
    bar->setSliderPosition(axis == ScrollAxis::Horizontal ? Origin.x : Origin.y);
}

void CVornMapView::OnScrollValue(ScrollAxis axis, int value)
{
    // The thumb's own drag is taken when it is let go; the view's own updates name the origin.
    QScrollBar* bar = axis == ScrollAxis::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    if (bar->isSliderDown() || value == (axis == ScrollAxis::Horizontal ? Origin.x : Origin.y))
        return;
    OnScroll(axis, ScrollRequest::ThumbPosition, value);
    bar->setValue(axis == ScrollAxis::Horizontal ? Origin.x : Origin.y);
}

void CVornMapView::OnScrollReleased(ScrollAxis axis)
{
    QScrollBar* bar = axis == ScrollAxis::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // With tracking off the bar's value is still the one from before the drag; only sliderPosition
    // knows where the thumb was let go.
    OnScroll(axis, ScrollRequest::ThumbPosition, bar->sliderPosition());
    bar->setValue(axis == ScrollAxis::Horizontal ? Origin.x : Origin.y);
}

bool CVornMapView::HasMainWindow() const
{
    return CMainFrame::Get() != nullptr;
}

void CVornMapView::SetScrollBars(int pageX, int pageY, int rangeX, int rangeY)
{
    // A bar's range 0 to range with a page of `page` lets the thumb reach range - page.
    horizontalScrollBar()->setPageStep(pageX);
    // A range of 1000 with a page of 200 lets the bar run from 0 to 800. If the page is larger
    // than the range, the bar stays at 0.
    horizontalScrollBar()->setRange(0, std::max(0, rangeX - pageX));
    verticalScrollBar()->setPageStep(pageY);
    verticalScrollBar()->setRange(0, std::max(0, rangeY - pageY));
}

void CVornMapView::SetScrollPositions(int x, int y)
{
    // Origin must already hold the new position at this point. setValue emits valueChanged, and
    // OnScrollValue ignores it only when the value equals the origin; otherwise it would start
    // another scroll.
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
    // The world overview's marker follows every move of the view.
    if (CMapTools* tools = GetMapTools())
        tools->MoveMarker();
}

void CVornMapView::SendClientPosition(const CPointMap& point)
{
    if (CMapTools* tools = GetMapTools())
        tools->SendClientPosition(point);
}

void CVornMapView::SetStatusText(const char* text)
{
    if (CMainFrame* frame = CMainFrame::Get())
        frame->SetStatusText(text);
}

void CVornMapView::InvalidateView()
{
    // The renderer is told to forget the move before any repaint asked for here or in
    // InvalidateRect. ScrollContents updates the viewport directly when it has a damage region, so
    // there the move is kept.
    m_pRenderer->ForgetMove();
    viewport()->update();
}

void CVornMapView::InvalidateRect(const CGRect& pixels)
{
    m_pRenderer->ForgetMove();
    viewport()->update(QRect(pixels.left, pixels.top, pixels.GetWidth(), pixels.GetHeight()));
}

void CVornMapView::ScrollContents(int dx, int dy)
{
    // The picture on the window moves with the map, and only what differs from a full repaint then
    // is painted: the strips that come into view and the overlays that come, go or change. Qt moves
    // what is still to be painted with the pixels, so a burst of moves before a paint adds up.
    QRegion damage;
    // False means that the renderer cannot name the damage for this move, so everything is painted
    // again and no pixels are shifted.
    if (!m_pRenderer->GetScrollDamage(*this, dx, dy, LabelFont(), damage)) {
        InvalidateView();
        return;
    }
    viewport()->scroll(dx, dy);
    if (!damage.isEmpty())
        viewport()->update(damage);
}

void CVornMapView::OnZoomChanged()
{
    if (CMainFrame* frame = CMainFrame::Get())
        frame->SetZoomBar();
}

// The map cell under a pixel, held inside the map. A grabbed mouse can be far outside the window,
// so the pixel may be negative or beyond the edge.
CPointMap CVornMapView::ClampedPoint(const QPoint& pixel) const
{
    CPointMap point = ScreenToMap(pixel.x(), pixel.y());
    point.x = static_cast<int16_t>(std::clamp<int>(point.x, 0, MAP_SIZE_X - 1));
    point.y = static_cast<int16_t>(std::clamp<int>(point.y, 0, MAP_SIZE_Y - 1));
    return point;
}

CPointMap CVornMapView::PickedPoint(const QPoint& pixel) const
{
    CPointMap point = ClampedPoint(pixel);
    const int height = PickHeight(point);
    // Only heights from -126 to 126 are taken over: 40 stays 40, while 127 gives 0.
    point.z = static_cast<int8_t>(height >= -126 && height <= 126 ? height : 0);
    return point;
}

void CVornMapView::ShowCursor(int cursor)
{
    // The number must be a ViewCursor value; one that matches no case leaves the present cursor in
    // place.
    switch (static_cast<ViewCursor>(cursor)) {
    case ViewCursor::Object:
        viewport()->setCursor(ObjectCursor);
        break;
    case ViewCursor::SizeVertical:
        viewport()->setCursor(Qt::SizeVerCursor);
        break;
    case ViewCursor::SizeHorizontal:
        viewport()->setCursor(Qt::SizeHorCursor);
        break;
    case ViewCursor::SizeDiagonalUp:
        viewport()->setCursor(Qt::SizeBDiagCursor);
        break;
    case ViewCursor::SizeDiagonalDown:
        viewport()->setCursor(Qt::SizeFDiagCursor);
        break;
    case ViewCursor::None:
        viewport()->setCursor(Qt::ArrowCursor);
        break;
    }
}

void CVornMapView::ShowStatusFor(const QPoint& pixel, const CPointMap& point)
{
    // The text is built in a local buffer, so nobody may keep the pointer once SetStatusText has
    // returned.
    char text[STATUS_TEXT_SIZE];
    SetStatusText(MakeStatusText(text, *this, g_World, pixel.x(), pixel.y(), point));
}

ViewCursor CVornMapView::HitRegionOrObject(const QPoint& pixel, const CPointMap& point)
{
    // The region that is the hit object has its frames highlighted: a region that gains or loses
    // that is repainted at once, not at the next paint for another reason.
    CMemDynamic* const before = HitObject;
    // HitTest works on the view itself and replaces HitObject, which is why the old one is
    // remembered first. Either of the two may be null; the dynamic_cast below then gives null and
    // that one is skipped.
    const ViewCursor cursor = HitTest(*this, g_World, pixel.x(), pixel.y(), point);
    if (HitObject != before) {
        for (CMemDynamic* object : {before, HitObject}) {
            if (const auto* region = dynamic_cast<const CRegionBase*>(object))
                InvalidateRegion(*region);
        }
    }
    return cursor;
}

// Brings everything that follows a drag up to date: the moving end SelEnd, the status text, Block
// Statics and the listeners of SelectionChanged. CurrentPoint must be set before the call; the
// pixel serves only the status text. SelStart, the end that stands still, is set at the press and
// not touched here.
void CVornMapView::DragUpdate(const QPoint& pixel)
{
    CurrentPoint.x = static_cast<int16_t>(std::clamp<int>(CurrentPoint.x, 0, MAP_SIZE_X - 1));
    CurrentPoint.y = static_cast<int16_t>(std::clamp<int>(CurrentPoint.y, 0, MAP_SIZE_Y - 1));
    switch (MouseMode) {
    case MOUSE_SELECT:
        SelEnd = CurrentPoint;
        break;
    case MOUSE_CORNER:
    case MOUSE_EDGE:
        // A corner moves on both axes, an edge on one. Edges have even directions: 2 and 6 have
        // bit 2 set and move x, 0 and 4 move y.
        if (MouseMode == MOUSE_CORNER || (HitDir & 2) != 0)
            SelEnd.x = CurrentPoint.x;
        if (MouseMode == MOUSE_CORNER || (HitDir & 2) == 0)
            SelEnd.y = CurrentPoint.y;
        // A rectangle keeps at least one cell: the dragged side stops one cell short of the other.
        if (SelEnd.x == SelStart.x)
            SelEnd.x = static_cast<int16_t>(SelStart.x + m_DragSideX);
        // With SelStart.y at 100 and the drag begun from below, m_DragSideY is 1: a mouse on row
        // 100 leaves SelEnd.y at 101.
        if (SelEnd.y == SelStart.y)
            SelEnd.y = static_cast<int16_t>(SelStart.y + m_DragSideY);
        break;
    case MOUSE_REGION_POINT:
    case MOUSE_TELEPORT_SOURCE:
    case MOUSE_TELEPORT_DEST:
        SelEnd = CurrentPoint;
        break;
    default:
        return;
    }
    if (MouseMode <= MOUSE_EDGE)
        InvalidateView(); // the selection rectangle
    ShowStatusFor(pixel, SelEnd);
    if (CMapTools* tools = GetMapTools())
        tools->ShowBlock(CurrentPoint); // Block Statics follows every press, drag step and release
    emit SelectionChanged();
}

void CVornMapView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pixel = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // The popup's commands, such as Edit Region and Set Center, act on CurrentPoint, so it has
        // to be set before the menu opens.
        CurrentPoint = ClampedPoint(pixel);
        emit SelectionChanged();
        // The menu is freed at the end of this block, so TrackPopupMenu must be done with it when
        // it returns.
        std::unique_ptr<QMenu> menu(BuildPopupMenu());
        if (CMainFrame* frame = CMainFrame::Get())
            frame->TrackPopupMenu(menu.get(), event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton || MouseMode >= MOUSE_DRAG_FIRST)
        return;
    setFocus(Qt::MouseFocusReason);
    // With the mouse grabbed, moves and the release arrive even outside the window; AutoScroll
    // depends on that.
    viewport()->grabMouse();
    // The press pixel decides later whether this was a click or a drag, and m_LastMouse tells
    // AutoScroll which edge the mouse has crossed.
    m_PressPixel = m_LastMouse = pixel;
    m_bDragMoved = false;

    CurrentPoint = PickedPoint(pixel);
    const ViewCursor cursor = HitRegionOrObject(pixel, CurrentPoint);
    if (cursor == ViewCursor::None) {
        SelStart = CurrentPoint;
        MouseMode = MOUSE_SELECT;
    } else if (cursor == ViewCursor::Object) {
        if (auto* teleport = dynamic_cast<CTeleport*>(HitObject)) {
            SelectTeleport(teleport, true, false);
            // Only x and y are compared, since the height of CurrentPoint was picked from the map
            // and may differ from the teleport's. If both ends share a cell, the destination is
            // the one dragged. SelStart then takes the other end.
            const bool dest = teleport->GetDest().x == CurrentPoint.x && teleport->GetDest().y == CurrentPoint.y;
            MouseMode = dest ? MOUSE_TELEPORT_DEST : MOUSE_TELEPORT_SOURCE;
            SelStart = dest ? teleport->GetSource() : teleport->GetDest();
            SelEnd = CurrentPoint;
        } else {
            // A region caught as an object is dragged by its point. Any other object starts a
            // plain selection.
            MouseMode = dynamic_cast<CRegionBase*>(HitObject) ? MOUSE_REGION_POINT : MOUSE_SELECT;
            SelStart = CurrentPoint;
        }
    } else {
        // The remaining cursors are the sizing ones. They rely on the hit test having left a
        // region in HitObject and valid values in HitRect and HitDir; with another kind of object
        // the reference cast would throw.
        const CGRect& rect = dynamic_cast<CRegionBase&>(*HitObject).GetRect(HitRect);
        // Odd directions are corners, and the opposite one, four further on, stands still: for
        // direction 1 that is corner 5.
        if (HitDir % 2 != 0) {
            SelStart = rect.GetCorner((HitDir + 4) % 8);
            MouseMode = MOUSE_CORNER;
        } else {
            // For an edge, the corner next to it moves and the one opposite that stands still:
            // direction 2 gives corner 3 as SelEnd and corner 7 as SelStart. DragUpdate then
            // changes only one coordinate of SelEnd.
            SelStart = rect.GetCorner((HitDir + 5) % 8);
            SelEnd = rect.GetCorner((HitDir + 1) % 8);
            MouseMode = MOUSE_EDGE;
        }
        // The side of the fixed corner the mouse is on, kept while the drag stops at one cell.
        m_DragSideX = Sign(CurrentPoint.x - SelStart.x);
        m_DragSideY = Sign(CurrentPoint.y - SelStart.y);
    }
    ShowCursor(static_cast<int>(cursor));
    DragUpdate(pixel);
}

void CVornMapView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pixel = event->position().toPoint();
    const CPointMap point = ClampedPoint(pixel);
    // Without a drag, moving only refreshes the status text, the hit object and the cursor.
    // CurrentPoint stays, so commands keep acting on the cell last pressed.
    if (MouseMode < MOUSE_DRAG_FIRST) {
        ShowStatusFor(pixel, point);
        ShowCursor(static_cast<int>(HitRegionOrObject(pixel, point)));
        return;
    }
    // No hit test runs during a drag, so HitObject, HitRect and HitDir keep naming what the press
    // caught. The moves also skip picking a height; the release does that once for the final
    // point.
    m_LastMouse = pixel;
    m_bDragMoved = m_bDragMoved || pixel != m_PressPixel;
    CurrentPoint = point;
    const bool outside = !viewport()->rect().contains(pixel);
    if (outside)
        AutoScroll();
    // A running timer is left alone: start() would begin its 50 ms anew, and a steadily moving
    // mouse would keep putting off the next tick.
    if (outside && !m_AutoScrollTimer.isActive())
        m_AutoScrollTimer.start();
    else if (!outside)
        m_AutoScrollTimer.stop();
    DragUpdate(pixel);
}

void CVornMapView::AutoScroll()
{
    if (MouseMode < MOUSE_DRAG_FIRST) {
        m_AutoScrollTimer.stop();
        return;
    }
    // One line towards the mouse on each axis it has left the window on.
    if (m_LastMouse.x() < 0)
        OnScroll(ScrollAxis::Horizontal, ScrollRequest::LineBack);
    else if (m_LastMouse.x() >= viewport()->width())
        OnScroll(ScrollAxis::Horizontal, ScrollRequest::LineForward);
    if (m_LastMouse.y() < 0)
        OnScroll(ScrollAxis::Vertical, ScrollRequest::LineBack);
    else if (m_LastMouse.y() >= viewport()->height())
        OnScroll(ScrollAxis::Vertical, ScrollRequest::LineForward);
    // On a timer tick the mouse may be still while the map moves beneath it, so the cell is worked
    // out again from the last pixel. When mouseMoveEvent calls directly, it runs DragUpdate
    // itself.
    if (sender() == &m_AutoScrollTimer) {
        CurrentPoint = ClampedPoint(m_LastMouse);
        DragUpdate(m_LastMouse);
    }
}

void CVornMapView::mouseReleaseEvent(QMouseEvent* event)
{
    // After Escape or a lost focus has ended the drag, the release still arrives and is ignored
    // here.
    if (event->button() != Qt::LeftButton || MouseMode < MOUSE_DRAG_FIRST)
        return;
    const QPoint pixel = event->position().toPoint();
    // The release can come at another pixel without a move event before it, so it is compared with
    // the press once more.
    m_bDragMoved = m_bDragMoved || pixel != m_PressPixel;
    CurrentPoint = PickedPoint(pixel);
    DragUpdate(pixel);
    // A click that did not move the mouse takes hold of nothing: it only selects.
    if (m_bDragMoved)
        ApplyDrag();
    // Must follow ApplyDrag, which reads MouseMode to learn what was dragged.
    CancelMode();
    emit SelectionChanged();
}

// Turns the finished drag into an undoable command. A drag that ends where it began pushes
// nothing, so the undo stack gets no step without effect. A plain selection needs no command
// either: SelStart and SelEnd are its whole result.
void CVornMapView::ApplyDrag()
{
    CMapDocument* document = MapDocument();
    if (document == nullptr)
        return;
    switch (MouseMode) {
    case MOUSE_CORNER:
    case MOUSE_EDGE: {
        auto* region = dynamic_cast<CRegionLabel*>(HitObject);
        // The region may have changed since the press, so the rectangle's index is checked again
        // before it is used.
        if (region == nullptr || HitRect < 0 || HitRect >= region->GetRectCount())
            return;
        CRectMap rect(SelEnd.x, SelEnd.y, SelStart.x, SelStart.y);
        // The dragged corner may have passed the one that stands still: from (100,100) to (90,120)
        // the rectangle has to span x 90 to 100 and y 100 to 120.
        rect.Normalize();
        if (rect == region->GetRect(HitRect))
            return;
        // The command receives the region's rectangles as they are and a full list with this one
        // replaced. The signal goes out only when the push succeeded.
        if (document->Push(new CRegionRectsCommand(*document, region, *region, WithRect(*region, HitRect, rect),
                                                   MouseMode == MOUSE_CORNER ? QStringLiteral("Move Region Corner")
                                                                             : QStringLiteral("Move Region Edge"))))
            emit RegionRectDragged(region, HitRect);
        return;
    }
    case MOUSE_REGION_POINT: {
        auto* region = dynamic_cast<CRegionLabel*>(HitObject);
        if (region != nullptr && !(region->GetPoint() == SelEnd))
            document->Push(new CRegionPointCommand(*document, region, region->GetPoint(), SelEnd));
        return;
    }
    case MOUSE_TELEPORT_SOURCE:
    case MOUSE_TELEPORT_DEST: {
        auto* teleport = dynamic_cast<CTeleport*>(HitObject);
        if (teleport == nullptr)
            return;
        const bool dest = MouseMode == MOUSE_TELEPORT_DEST;
        const CPointMap& end = dest ? teleport->GetDest() : teleport->GetSource();
        // The height is not compared: dragging an end away and back to its own cell keeps its old
        // z, whatever height was picked there.
        if (end.x == CurrentPoint.x && end.y == CurrentPoint.y)
            return;
        document->Push(new CTeleportEndCommand(*document, teleport,
                                               dest ? CTeleportEndCommand::Dest : CTeleportEndCommand::Source,
                                               end, CurrentPoint));
        return;
    }
    default:
        return;
    }
}

void CVornMapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The clicks before this event have set both ends. On a plain cell they are equal and that
    // cell is centred; on a teleport the view centres halfway between its source and destination.
    SetCenter(CPointMap((SelStart.x + SelEnd.x) / 2, (SelStart.y + SelEnd.y) / 2), false);
}

void CVornMapView::focusOutEvent(QFocusEvent* event)
{
    // A window or menu that takes the focus away ends a drag, which then applies nothing.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        CancelMode();
    QAbstractScrollArea::focusOutEvent(event);
}

// Builds the right-click menu for the caller to free. Region and teleport commands appear only
// while the map shows such things, and any of the three region settings is enough.
QMenu* CVornMapView::BuildPopupMenu()
{
    const bool regions = g_MapSettings.ShowRegions || g_MapSettings.ShowRLabel || g_MapSettings.ShowRIcons;
    const bool teleports = g_MapSettings.ShowTeleports;
    struct CPopupItem
    {
        int id;
        bool shown;
    };
    const CPopupItem items[] = {
        {Cmd::SetCenter, true},       {Cmd::ZoomSelect, true},         {Cmd::ViewControls, true},
        {Cmd::Refresh, true},         {Cmd::BlockStatics, true},       {0, true},
        {Cmd::EditRegion, regions},   {Cmd::EditTeleport, teleports},  {Cmd::AddRoomRegion, regions},
        {Cmd::AddAreaRegion, regions}, {Cmd::AddTeleport, teleports},
    };
    auto* menu = new QMenu(this);
    for (const CPopupItem& item : items) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        // An id without a prompt text gets no entry. The id travels as the action's data, so
        // whoever shows the menu can tell which command was chosen.
        const QString text = CommandPrompt(item.id);
        if (!item.shown || text.isEmpty())
            continue;
        QAction* action = menu->addAction(text);
        action->setData(item.id);
        action->setCheckable(item.id == Cmd::ViewControls || item.id == Cmd::BlockStatics);
    }
    return menu;
}

bool CVornMapView::HasAreaSelection() const
{
    // A difference on one axis is enough, so a line of cells counts as an area too.
    return SelStart.x != SelEnd.x || SelStart.y != SelEnd.y;
}

// SelectedTeleport is set before the signal goes out, so a listener that answers by selecting the
// same teleport without force returns at once instead of looping. With force the signal is sent
// even for the teleport already selected, as Edit Teleport needs.
void CVornMapView::SelectTeleport(CTeleport* teleport, bool tellList, bool force)
{
    if (teleport == SelectedTeleport && !force)
        return;
    SelectedTeleport = teleport;
    emit TeleportSelected(teleport, tellList, force);
    InvalidateView();
}

void CVornMapView::SelectRegion(CRegionLabel* region)
{
    emit RegionSelected(region);
}

void CVornMapView::OnZoomSelect()
{
    // The zoom that fills the pixels with the cells: 800 pixels over 200 cells give 128. No cells
    // on an axis give -1, which ends as zoom 32 after the min and the clamp below.
    const auto fit = [](int pixels, int cells) {
        return cells == 0 ? -1 : static_cast<int>(std::lround(pixels * 32.0 / cells));
    };
    const int zx = fit(ClientWidth, std::abs(SelEnd.x - SelStart.x));
    const int zy = fit(ClientHeight, std::abs(SelEnd.y - SelStart.y));
    // The smaller zoom shows the whole selection on both axes: with 128 for the width and 192 for
    // the height, 128 is taken.
    SetZoom(std::clamp(std::min(zx, zy), 32, 256));
    SetCenter(CPointMap((SelEnd.x + SelStart.x) / 2, (SelEnd.y + SelStart.y) / 2), false);
}

// The second function of a command tells whether it is enabled at the moment. All of them capture
// this view, so the frame must not call them once the view is gone.
void CVornMapView::RegisterCommands(CMainFrame& frame)
{
    frame.SetCommandHandler(
        Cmd::EditRegion,
        [this]() {
            if (auto* region = dynamic_cast<CRegionLabel*>(g_World.FindRegion(CurrentPoint, REGTYPE_ANY)))
                SelectRegion(region);
        },
        [this]() { return g_World.FindRegion(CurrentPoint, REGTYPE_ANY) != nullptr; });
    frame.SetCommandHandler(
        Cmd::EditTeleport,
        [this]() {
            if (CTeleport* teleport = CurrentPoint.IsValid() ? FindTeleportAt(*this, g_World, CurrentPoint) : nullptr)
                SelectTeleport(teleport, true, true);
        },
        [this]() { return CurrentPoint.IsValid() && FindTeleportAt(*this, g_World, CurrentPoint) != nullptr; });
    frame.SetCommandHandler(
        Cmd::ZoomSelect, [this]() { OnZoomSelect(); }, [this]() { return HasAreaSelection(); });
    frame.SetCommandHandler(Cmd::SetCenter, [this]() { SetCenter(CurrentPoint, true); });
    frame.SetCommandHandler(Cmd::Refresh, [this]() { RefreshView(); });
}

void CVornMapView::OnMapScriptClearing()
{
    // The objects are about to go, so both pointers are dropped and a running drag is ended before
    // the release could use them.
    HitObject = nullptr;
    SelectedTeleport = nullptr;
    CancelMode();
    InvalidateView();
}

void CVornMapView::OnWorldObjectsClearing()
{
    // The hit object may be one of those being cleared. SelectedTeleport stays, because teleports
    // go with the map script.
    HitObject = nullptr;
    CancelMode();
    InvalidateView();
}

void CVornMapView::OnRegionCreated(CRegionLabel&)
{
    InvalidateView();
}

void CVornMapView::OnRegionDeleting(CRegionLabel& region)
{
    // Deleting the region being dragged ends the drag; a drag on anything else goes on.
    if (HitObject == &region) {
        CancelMode();
        HitObject = nullptr;
    }
    InvalidateView();
}

void CVornMapView::OnRegionChanged(CRegionLabel&)
{
    InvalidateView();
}

void CVornMapView::OnTeleportCreated(CTeleport& teleport)
{
    // A new teleport becomes the selected one, and listeners are told to show it in their list.
    SelectTeleport(&teleport, true, false);
    InvalidateView();
}

void CVornMapView::OnTeleportDeleting(CTeleport& teleport)
{
    if (HitObject == &teleport) {
        CancelMode();
        HitObject = nullptr;
    }
    // Cleared directly, without TeleportSelected, so the signal never carries a teleport that is
    // being deleted.
    if (SelectedTeleport == &teleport)
        SelectedTeleport = nullptr;
    InvalidateView();
}

void CVornMapView::OnTeleportChanged(CTeleport&)
{
    InvalidateView();
}
