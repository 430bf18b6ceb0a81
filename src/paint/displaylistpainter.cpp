#include "paint/displaylistpainter.h"

#include "paint/classiconlist.h"
#include "paint/coretext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace {

QRect ToQRect(const CGRect& rect)
{
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

void PaintFrame(QPainter& painter, const CGRect& rect, const QColor& color)
{
    if (!rect.IsValid())
        return;
    QRect r = ToQRect(rect);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
}

void PaintLine(QPainter& painter, const CGRect& ends, const QColor& color)
{
    // A flat-capped cosmetic pen leaves out the last pixel, as the map's lines are drawn.
    QPen pen(color, 0, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(ends.left, ends.top, ends.right, ends.bottom);
}

void PaintFocusRect(QPainter& painter, const CGRect& rect)
{
    if (!rect.IsValid())
        return;
    // Every other pixel of the outline, checkered by position, inverted: drawing the same rectangle
    // again takes it away.
    QPolygon dots;
    auto dot = [&dots](int x, int y) {
        if (((x + y) & 1) == 0)
            dots << QPoint(x, y);
    };
    int right = rect.right - 1;
    int bottom = rect.bottom - 1;
    for (int x = rect.left; x <= right; ++x) {
        dot(x, rect.top);
        if (bottom != rect.top)
            dot(x, bottom);
    }
    for (int y = rect.top + 1; y < bottom; ++y) {
        dot(rect.left, y);
        if (right != rect.left)
            dot(right, y);
    }
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawPoints(dots);
    painter.restore();
}

void PaintText(QPainter& painter, const CDisplayItem& item)
{
    painter.setPen(GetDisplayColor(item.color));
    QFontMetrics metrics(painter.font());
    painter.drawText(QPoint(item.rect.left, item.rect.top + metrics.ascent()), ToQString(item.text));
}

} // namespace

QColor GetDisplayColor(DisplayColor color)
{
    switch (color) {
    case DisplayColor::White:
    case DisplayColor::HighlightText:
        return QColor(255, 255, 255);
    case DisplayColor::HighlightItem:
        return QColor(0, 120, 215);
    case DisplayColor::Desktop:
        return QColor(0, 0, 0);
    }
    return QColor(255, 255, 255);
}

void PaintDisplayList(QPainter& painter, const CDisplayList& list, const CClassIconList* icons)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const CDisplayItem& item : list.GetItems()) {
        switch (item.kind) {
        case DisplayItemKind::Line:
            PaintLine(painter, item.rect, GetDisplayColor(item.color));
            break;
        case DisplayItemKind::Frame:
            PaintFrame(painter, item.rect, GetDisplayColor(item.color));
            break;
        case DisplayItemKind::Text:
            PaintText(painter, item);
            break;
        case DisplayItemKind::Icon:
            if (icons != nullptr)
                painter.drawImage(QPoint(item.rect.left, item.rect.top), icons->GetImage(item.icon));
            break;
        case DisplayItemKind::FocusRect:
            PaintFocusRect(painter, item.rect);
            break;
        }
    }
    painter.restore();
}
