/*
 * Lays a QImage over the caller's 16-bit pixels and draws it, unscaled at zoom 32 and stretched
 * otherwise.
 */
#include "paint/mapimagepresenter.h"

#include "foundation/ceventlog.h"

#include <QPainter>

// The image borrows the buffer, which must outlive it.
QImage WrapMapImage(const uint16_t* pixels, int width, int height, int rowBytes)
{
    return QImage(reinterpret_cast<const uchar*>(pixels), width, height, rowBytes, QImage::Format_RGB555);
}

void PresentMapImage(QPainter& painter, const uint16_t* pixels, const CGRect& cells, int rowBytes, int zoom)
{
    int width = cells.GetWidth();
    int height = cells.GetHeight();
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    QImage image = WrapMapImage(pixels, width, height, rowBytes);
    if (image.isNull()) {
        // Nothing is drawn; the next repaint tries again.
        g_pLog->LogError("CreateDIBitmap FAIL size=%xh\n", unsigned(height) * unsigned(rowBytes));
        return;
    }
    if (zoom == 32) {
        painter.drawImage(QPoint(cells.left, cells.top), image);
        return;
    }
    // Integer division drops fractions: at zoom 48, 5 cells become 240 / 32 = 7 pixels.
    QRect target(cells.left * zoom / 32, cells.top * zoom / 32, width * zoom / 32, height * zoom / 32);
    // The painter belongs to the caller, so its smoothing hint is put back after the draw.
    bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}
