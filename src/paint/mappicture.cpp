#include "paint/mappicture.h"

#include "foundation/mapconst.h"
#include "paint/displaylistpainter.h"
#include "paint/mapimagepresenter.h"
#include "render/displaylist.h"
#include "render/mapimagefill.h"
#include "render/mapviewstate.h"
#include "render/overlaybuilder.h"
#include "world/mapsettings.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

// Map rows per band of terrain.
constexpr int BAND_CELLS = 64;

// Sets the zoom the drawing reads for as long as it lives, and puts the old one back.
class CZoomScope
{
public:
    explicit CZoomScope(int zoom) : m_saved(g_MapSettings.Zoom) { g_MapSettings.Zoom = zoom; }
    ~CZoomScope() { g_MapSettings.Zoom = m_saved; }
    CZoomScope(const CZoomScope&) = delete;
    CZoomScope& operator=(const CZoomScope&) = delete;

private:
    int m_saved;
};

// The terrain of `cells` at the current zoom, its first cell at (x, y) of the painter. The view
// that fills it starts at the cells' block; the image is presented from the first cell on.
bool PaintTerrain(QPainter& painter, const CGRect& cells, int x, int y)
{
    int zoom = g_MapSettings.Zoom;
    int shiftX = cells.left & (BLOCK_SIZE - 1), shiftY = cells.top & (BLOCK_SIZE - 1);
    CMapViewState view;
    view.ClientWidth = (cells.GetWidth() + shiftX) * zoom / 32;
    view.ClientHeight = (cells.GetHeight() + shiftY) * zoom / 32;
    view.RebuildImage();
    if (view.MapImage.IsEmpty())
        return false;
    view.SetOrigin(CPointMap(cells.left, cells.top), false);
    CGRect dirty(0, 0, view.ClientWidth, view.ClientHeight);
    int rowBytes = FillMapImage(dirty, view.MapImage.GetPixels(), view.MapImage.GetCapacity(), view.Origin.x,
                                view.Origin.y, view.ViewWidth, view.ViewHeight);
    const uint16_t* first = view.MapImage.GetPixels() + size_t(shiftY) * size_t(rowBytes / 2) + shiftX;
    painter.save();
    painter.translate(x, y);
    PresentMapImage(painter, first, CGRect(0, 0, cells.GetWidth(), cells.GetHeight()), rowBytes, zoom);
    painter.restore();
    return true;
}

} // namespace

QSize GetMapPictureSize(const CGRect& cells, int zoom)
{
    int64_t width = int64_t(cells.GetWidth()) * zoom / 32;
    int64_t height = int64_t(cells.GetHeight()) * zoom / 32;
    return QSize(int(std::min<int64_t>(width, INT32_MAX)), int(std::min<int64_t>(height, INT32_MAX)));
}

bool IsMapPictureAllowed(const CGRect& cells, int zoom)
{
    QSize size = GetMapPictureSize(cells, zoom);
    return size.width() > 0 && size.height() > 0 && size.width() <= MAP_PICTURE_MAX_SIDE &&
           size.height() <= MAP_PICTURE_MAX_SIDE && int64_t(size.width()) * size.height() <= MAP_PICTURE_MAX_PIXELS;
}

bool PaintMapPicture(QImage& picture, const CGRect& cells, int zoom, COverlayBuilder& builder, const QFont& font,
                     const CClassIconList* icons, const CMapPictureProgress& progress)
{
    // The overlays of the whole area at once, positioned from its own corner (which need not lie on
    // a block edge); each band then paints the part of them that falls on its rows.
    CDisplayList overlays;
    {
        CZoomScope scope(zoom);
        CMapViewState area;
        area.Origin = CPointMap(cells.left, cells.top);
        area.ViewWidth = cells.GetWidth();
        area.ViewHeight = cells.GetHeight();
        QSize size = GetMapPictureSize(cells, zoom);
        area.ClientWidth = size.width();
        area.ClientHeight = size.height();
        builder.BuildArea(overlays, area);
    }
    int bands = (cells.GetHeight() + BAND_CELLS - 1) / BAND_CELLS;
    QPainter painter(&picture);
    painter.setFont(font);
    for (int band = 0; band < bands; ++band) {
        if (progress && !progress(band, bands))
            return false;
        CZoomScope scope(zoom); // only while this band is drawn: the progress lets the window repaint
        CGRect rows(cells.left, cells.top + band * BAND_CELLS, cells.right,
                    std::min(cells.bottom, cells.top + (band + 1) * BAND_CELLS));
        int top = (rows.top - cells.top) * zoom / 32;
        int bottom = (rows.bottom - cells.top) * zoom / 32;
        painter.setClipRect(QRect(0, top, picture.width(), bottom - top));
        if (!PaintTerrain(painter, rows, 0, top))
            return false;
        PaintDisplayList(painter, overlays, icons);
    }
    if (progress)
        progress(bands, bands);
    return true;
}
