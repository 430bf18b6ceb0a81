#include "app/vornmapview.h"

#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/maptools.h"
#include "app/vornmapapp.h"
#include "app/settingcommands.h"
#include "app/vornmapapp.h"
#include "clientdata/mapblockcache.h"
#include "paint/mapviewrenderer.h"
#include "paint/talmormapresources.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

CVornMapView* g_pMapView = nullptr;

} // namespace

CVornMapView::CVornMapView(QWidget* parent)
    : QAbstractScrollArea(parent), m_pRenderer(std::make_unique<CMapViewRenderer>(g_World))
{
    g_pMapView = this;
    if (CVornMapApp* app = CVornMapApp::Get())
        LabelMetrics = CLabelMetrics{app->GetLabelCharWidth(), app->GetLabelCharHeight()};
    InitTalmorMapResources();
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
    }

    m_PurgeTimer.setParent(this);
    connect(&m_PurgeTimer, &QTimer::timeout, this, &CVornMapView::OnPurgeTimer);
    m_PurgeTimer.start(PURGE_PERIOD_MS);
}

CVornMapView::~CVornMapView()
{
    if (g_pMapView == this)
        g_pMapView = nullptr;
}

CVornMapView* CVornMapView::Get()
{
    return g_pMapView;
}

bool CVornMapView::OnShowCommand(int id)
{
    const CSettingCommand* command = FindSettingCommand(id);
    if (command == nullptr || !command->viewToggle)
        return false;
    bool& setting = g_MapSettings.*command->flag;
    setting = !setting;
    if (id == Cmd::SextantReadings)
        return true; // the next status text uses the new form
    if (id == Cmd::ShowTeleports)
        SelectedTeleport = nullptr; // the teleport dialogs are not told
    if (id == Cmd::ShowGrid && CVornMapApp::Get() && CVornMapApp::Get()->GetTools())
        CVornMapApp::Get()->GetTools()->MoveMarker(); // the world overview draws the grid too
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

void CVornMapView::CancelMode()
{
    if (MouseMode < MOUSE_DRAG_FIRST)
        return;
    if (QWidget::mouseGrabber() == viewport())
        viewport()->releaseMouse();
    MouseMode = MOUSE_IDLE;
    viewport()->setCursor(Qt::ArrowCursor);
}

void CVornMapView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    CVornMapApp* app = CVornMapApp::Get();
    m_pRenderer->Paint(painter, *this, event->rect(), app ? app->GetLabelFont() : font(),
                       app ? &app->GetClassIconList() : nullptr);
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
    QWidget::keyPressEvent(event);
}

void CVornMapView::wheelEvent(QWheelEvent* event)
{
    // The mouse wheel does nothing to the map.
    event->accept();
}

void CVornMapView::scrollContentsBy(int, int) {}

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

void CVornMapView::OnScrollReleased(ScrollAxis axis)
{
    QScrollBar* bar = axis == ScrollAxis::Horizontal ? horizontalScrollBar() : verticalScrollBar();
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
    horizontalScrollBar()->setRange(0, std::max(0, rangeX - pageX));
    verticalScrollBar()->setPageStep(pageY);
    verticalScrollBar()->setRange(0, std::max(0, rangeY - pageY));
}

void CVornMapView::SetScrollPositions(int x, int y)
{
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
    // The world overview's marker follows every move of the view.
    if (CVornMapApp::Get() && CVornMapApp::Get()->GetTools())
        CVornMapApp::Get()->GetTools()->MoveMarker();
}

void CVornMapView::SendClientPosition(const CPointMap& point)
{
    if (CVornMapApp::Get() && CVornMapApp::Get()->GetTools())
        CVornMapApp::Get()->GetTools()->SendClientPosition(point);
}

void CVornMapView::SetStatusText(const char* text)
{
    if (CMainFrame* frame = CMainFrame::Get())
        frame->SetStatusText(text);
}

void CVornMapView::InvalidateView()
{
    viewport()->update();
}

void CVornMapView::InvalidateRect(const CGRect& pixels)
{
    viewport()->update(QRect(pixels.left, pixels.top, pixels.GetWidth(), pixels.GetHeight()));
}

void CVornMapView::ScrollContents(int dx, int dy)
{
    viewport()->scroll(dx, dy);
}

void CVornMapView::OnZoomChanged()
{
    if (CMainFrame* frame = CMainFrame::Get())
        frame->SetZoomBar();
}
