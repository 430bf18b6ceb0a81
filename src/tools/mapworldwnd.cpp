/*
 * Draws the world picture stretched to the window, the grid over it and the view's marker on top,
 * and turns a click into a request to centre the view. Cells and pixels are converted by integer
 * scaling with MAP_SIZE_X and MAP_SIZE_Y. The view's position is not kept here: each paint asks
 * the target for it, so MoveMarker only has to request a repaint.
 */
#include "tools/mapworldwnd.h"

#include "foundation/mapconst.h"
#include "survey/worldoverview.h"
#include "render/overlaybuilder.h"
#include "tools/maptooltarget.h"
#include "world/mapsettings.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

CMapWorldWnd::CMapWorldWnd(CMapToolTarget& target, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_Target(target)
{
    setObjectName(QString::number(kCommandId));
    setWindowTitle(tr("World Map"));
    setWindowIcon(QApplication::windowIcon());
    // The client area is the picture's size; the frame comes on top.
    resize(CWorldOverview::WIDTH, CWorldOverview::HEIGHT);
}

void CMapWorldWnd::SetPicture(const QImage& picture)
{
    // QImage shares its pixels until one side changes them, so this copy is cheap.
    m_Picture = picture;
    update();
}

void CMapWorldWnd::MoveMarker()
{
    if (isVisible())
        update();
}

QRect CMapWorldWnd::GetMarkerRect() const
{
    const int w = width();
    const int h = height();
    const CGRect view = m_Target.GetViewArea();
    // With a window 1536 wide and a view starting at x 1000 and 100 cells wide, left is 1000 *
    // 1536 / 6144 = 250 and right is 250 + 25 = 275. The size is scaled apart from the position,
    // so rounding does not make the marker change size as it moves.
    const int left = view.left * w / MAP_SIZE_X;
    const int top = view.top * h / MAP_SIZE_Y;
    const int right = left + view.GetWidth() * w / MAP_SIZE_X;
    const int bottom = top + view.GetHeight() * h / MAP_SIZE_Y;
    // A QRect built from two points includes the second, hence the - 1: the example covers pixels
    // 250 to 274.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void CMapWorldWnd::OnLeftPress(int px, int py)
{
    // Keeps the divisions below from dividing by zero when the window has no extent.
    const int w = std::max(1, width());
    const int h = std::max(1, height());
    m_Target.CentreView(CPointMap(px * MAP_SIZE_X / w, py * MAP_SIZE_Y / h, 0, 0), true);
}

void CMapWorldWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    if (m_Picture.isNull()) {
        painter.fillRect(rect(), Qt::black);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, tr("Building..."));
    } else {
        painter.drawImage(QRect(0, 0, w, h), m_Picture); // stretched without smoothing
    }
    if (g_MapSettings.ShowGrid) {
        painter.setPen(Qt::white);
        // Lines are scaled like the marker, multiplying before dividing to keep precision; the end
        // value itself gets no line.
        for (int x = GRID_FIRST_X; x < GRID_END_X; x += GRID_STEP_X)
            painter.drawLine(x * w / MAP_SIZE_X, 0, x * w / MAP_SIZE_X, h);
        for (int y = GRID_FIRST_Y; y < GRID_END_Y; y += GRID_STEP_Y)
            painter.drawLine(0, y * h / MAP_SIZE_Y, w, y * h / MAP_SIZE_Y);
    }
    // The marker inverts what lies under it.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Painted last and just once per paint: a second fill with the same XOR would restore the
    // pixels.
    painter.fillRect(GetMarkerRect(), Qt::white);
}

void CMapWorldWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLeftPress(int(event->position().x()), int(event->position().y()));
    QWidget::mousePressEvent(event);
}
