/*
 * Keeps one picture with its size and draws it stretched, unsmoothed, into a target rectangle.
 */
#include "paint/imagebitmap.h"

#include <QPainter>

bool CImageBitmap::Attach(const QImage& picture)
{
    // Clearing first means a refused picture leaves the bitmap empty instead of keeping the old
    // one.
    Destroy();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return false;
    m_Picture = picture;
    m_iWidth = picture.width();
    m_iHeight = picture.height();
    return true;
}

void CImageBitmap::Destroy()
{
    m_Picture = QImage();
    m_iWidth = 0;
    m_iHeight = 0;
}

void CImageBitmap::DrawStretched(QPainter& painter, int width, int height, int x, int y) const
{
    if (IsEmpty())
        return;
    // The painter belongs to the caller, so its smoothing hint is saved here and put back after
    // drawing.
    bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(x, y, width, height), m_Picture, QRect(0, 0, m_iWidth, m_iHeight));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}
