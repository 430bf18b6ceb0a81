#include "paint/mapviewrenderer.h"

#include "paint/mapviewpainter.h"
#include "render/mapviewstate.h"

#include <QPainter>

void CMapViewRenderer::Paint(QPainter& target, CMapViewState& view, const QRect& dirty, const QFont& font,
                             const CClassIconList* icons)
{
    QRect area = dirty & QRect(0, 0, view.ClientWidth, view.ClientHeight);
    if (area.isEmpty() || view.MapImage.IsEmpty())
        return;
    if (m_frame.width() < view.ClientWidth || m_frame.height() < view.ClientHeight) {
        m_frame = QImage(view.ClientWidth, view.ClientHeight, QImage::Format_RGB32);
        if (m_frame.isNull())
            return;
    }
    m_builder.Build(m_overlays, view);
    {
        QPainter painter(&m_frame);
        painter.setFont(font);
        painter.setClipRect(area);
        PaintMapView(painter, view, area, &m_overlays, icons);
    }
    target.drawImage(area.topLeft(), m_frame, area);
}

void CMapViewRenderer::PaintInto(QImage& image, CMapViewState& view, const QFont& font,
                                 const CClassIconList* icons)
{
    m_builder.Build(m_overlays, view);
    QPainter painter(&image);
    painter.setFont(font);
    PaintMapView(painter, view, QRect(0, 0, view.ClientWidth, view.ClientHeight), &m_overlays, icons);
}
