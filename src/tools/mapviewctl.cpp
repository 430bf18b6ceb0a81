/*
 * Turns the scroll actions of two bars into changes of g_MapSettings.Zoom and g_MapSettings.ClipZ.
 * ConnectBar translates Qt's slider signals into EScrollRequest values; the handler of each bar
 * works out the new value from the setting, clamps it, has the target redraw, and then puts the
 * bar where the setting is. Only user actions reach the handlers, because setValue raises
 * valueChanged and not actionTriggered, so SetZoomBar and ShowClip can move the bars without
 * causing a request.
 */
#include "tools/mapviewctl.h"

#include "tools/mapviewctltarget.h"
#include "world/mapsettings.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>

namespace {

// The zoom bar counts in steps of kZoomStep, so its range is 32 / 16 = 2 to 256 / 16 = 16. Both
// limits must stay multiples of the step, or the ends of the bar would not match them.
constexpr int kZoomMin = 32;
constexpr int kZoomMax = 256;
constexpr int kZoomStep = 16;
constexpr int kClipMin = -127;
constexpr int kClipMax = 127;

} // namespace

// The target is held by reference and must outlive the window.
CMapViewCtl::CMapViewCtl(CMapViewCtlTarget& target, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_Target(target)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(tr("View Controls"));

    m_pZoomBar = new QScrollBar(Qt::Horizontal, this);
    m_pZoomBar->setObjectName(QString::number(kZoomBarId));
    m_pZoomBar->setRange(kZoomMin / kZoomStep, kZoomMax / kZoomStep);
    m_pZoomBar->setPageStep(2);
    m_pZoomBar->setMinimumWidth(220);

    m_pClipBar = new QScrollBar(Qt::Horizontal, this);
    m_pClipBar->setObjectName(QString::number(kClipBarId));
    m_pClipBar->setRange(kClipMin, kClipMax);
    m_pClipBar->setPageStep(16);

    m_pClipEdit = new QLineEdit(this);
    m_pClipEdit->setObjectName(QString::number(kClipEditId));
    m_pClipEdit->setReadOnly(true);
    m_pClipEdit->setFocusPolicy(Qt::NoFocus);
    m_pClipEdit->setAlignment(Qt::AlignRight);
    // Wide enough for a sign and four digits, so the longest value, "-127", fits.
    m_pClipEdit->setFixedWidth(m_pClipEdit->fontMetrics().horizontalAdvance(QStringLiteral("-0000")) + 12);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Zoom"), this), 0, 0);
    layout->addWidget(m_pZoomBar, 0, 1);
    layout->addWidget(new QLabel(tr("Z Clip"), this), 1, 0);
    layout->addWidget(m_pClipBar, 1, 1);
    layout->addWidget(m_pClipEdit, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ConnectBar(m_pZoomBar, &CMapViewCtl::OnZoomBarRequest);
    ConnectBar(m_pClipBar, &CMapViewCtl::OnClipBarRequest);
}

// Both bars share this translation and differ only in the member function called. Passing this as
// the context object ends the connections with the window.
void CMapViewCtl::ConnectBar(QScrollBar* bar, void (CMapViewCtl::*handler)(EScrollRequest, int))
{
    // Qt emits actionTriggered after it has moved the slider position but before it takes that
    // position as the value. A handler can therefore read the wanted position and still replace it
    // with setSliderPosition.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, handler](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            (this->*handler)(EScrollRequest::LineLeft, 0);
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            (this->*handler)(EScrollRequest::LineRight, 0);
            break;
        case QAbstractSlider::SliderPageStepSub:
            (this->*handler)(EScrollRequest::PageLeft, 0);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            (this->*handler)(EScrollRequest::PageRight, 0);
            break;
        case QAbstractSlider::SliderToMinimum:
            (this->*handler)(EScrollRequest::FarLeft, 0);
            break;
        case QAbstractSlider::SliderToMaximum:
            (this->*handler)(EScrollRequest::FarRight, 0);
            break;
        case QAbstractSlider::SliderMove:
            // A drag of the thumb tracks; a move without the thumb held (the wheel) lands at once.
            if (bar->isSliderDown()) {
                (this->*handler)(EScrollRequest::ThumbTrack, bar->sliderPosition());
            } else {
                (this->*handler)(EScrollRequest::ThumbPosition, bar->sliderPosition());
            }
            break;
        default:
            break;
        }
    });
    // A release sends two requests, and the clip bar needs both. After a drag to 40, tracking has
    // already set ClipZ to 40, so ThumbPosition finds no change and returns; EndScroll then does
    // the repaint.
    connect(bar, &QAbstractSlider::sliderReleased, this, [this, bar, handler]() {
        (this->*handler)(EScrollRequest::ThumbPosition, bar->sliderPosition());
        (this->*handler)(EScrollRequest::EndScroll, 0);
    });
}

void CMapViewCtl::showEvent(QShowEvent* event)
{
    // The settings may have changed while the window was closed, and SetZoomBar skips a window
    // that is not visible, so both bars are brought up to date here.
    ShowClip();
    SetZoomBar();
    QDialog::showEvent(event);
}

void CMapViewCtl::keyPressEvent(QKeyEvent* event)
{
    // Enter closes the window like Esc does; there is nothing to apply.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CMapViewCtl::SetZoomBar()
{
    if (isVisible())
        m_pZoomBar->setValue(g_MapSettings.Zoom / kZoomStep);
}

void CMapViewCtl::ShowClip()
{
    m_pClipEdit->setText(QString::number(g_MapSettings.ClipZ));
    m_pClipBar->setValue(g_MapSettings.ClipZ);
}

void CMapViewCtl::OnZoomBarRequest(EScrollRequest request, int position)
{
    // Counted from the setting and not from the bar, which the action has already moved. Line and
    // page requests both go one step: at Zoom 64 current is 4, and a page right gives 5, so 80,
    // although the bar itself jumped by 2.
    const int current = g_MapSettings.Zoom / kZoomStep;
    int n = 0;
    switch (request) {
    case EScrollRequest::LineLeft:
    case EScrollRequest::PageLeft:
        n = current - 1;
        break;
    case EScrollRequest::LineRight:
    case EScrollRequest::PageRight:
        n = current + 1;
        break;
    case EScrollRequest::ThumbPosition:
        n = position;
        break;
    case EScrollRequest::FarLeft:
        n = kZoomMin / kZoomStep;
        break;
    case EScrollRequest::FarRight:
        n = kZoomMax / kZoomStep;
        break;
    // The zoom stays as it is during a drag; the ThumbPosition sent on release applies it, which
    // leaves EndScroll nothing to do.
    case EScrollRequest::ThumbTrack:
    case EScrollRequest::EndScroll:
        return;
    }
    // One step below the minimum gives 1 * 16 = 16, which is clamped to 32; that equals the
    // present zoom, so the view is not rebuilt.
    const int zoom = std::clamp(n * kZoomStep, kZoomMin, kZoomMax);
    if (zoom != g_MapSettings.Zoom) {
        // Keep the cell in the middle of the window where it is.
        const CPointMap middle = m_Target.GetViewMiddle();
        // The middle depends on the view's origin and size, so it has to be read before the zoom
        // changes.
        m_Target.SetZoom(zoom);
        m_Target.SetCenter(middle);
    }
    // Done even when the zoom is unchanged, since the bar may have moved past the step that was
    // granted.
    m_pZoomBar->setSliderPosition(g_MapSettings.Zoom / kZoomStep);
}

void CMapViewCtl::OnClipBarRequest(EScrollRequest request, int position)
{
    // Line and page requests both change the clip by one. From 10, a page right moves the bar to
    // 26, but the clip becomes 11 and the bar is set back to 11.
    int clip = g_MapSettings.ClipZ;
    switch (request) {
    case EScrollRequest::LineLeft:
    case EScrollRequest::PageLeft:
        clip = g_MapSettings.ClipZ - 1;
        break;
    case EScrollRequest::LineRight:
    case EScrollRequest::PageRight:
        clip = g_MapSettings.ClipZ + 1;
        break;
    case EScrollRequest::ThumbPosition:
        clip = position;
        break;
    case EScrollRequest::FarLeft:
        clip = kClipMin;
        break;
    case EScrollRequest::FarRight:
        clip = kClipMax;
        break;
    // The clip keeps its value, but the request passes the check for no change below, because a
    // drag has altered ClipZ without a repaint.
    case EScrollRequest::EndScroll:
        break;
    case EScrollRequest::ThumbTrack:
        // The number follows the thumb at once; the map is repainted when the drag ends.
        g_MapSettings.ClipZ = std::clamp(position, kClipMin, kClipMax);
        m_pClipEdit->setText(QString::number(g_MapSettings.ClipZ));
        return;
    }
    clip = std::clamp(clip, kClipMin, kClipMax);
    // At 127 a line right gives 128, clamped to 127: nothing to repaint, only the bar to put back.
    if (clip == g_MapSettings.ClipZ && request != EScrollRequest::EndScroll) {
        m_pClipBar->setSliderPosition(g_MapSettings.ClipZ);
        return;
    }
    // RepaintMap takes no value, so the setting is stored before the call.
    g_MapSettings.ClipZ = clip;
    m_Target.RepaintMap();
    ShowClip();
    m_pClipBar->setSliderPosition(clip);
}
