/*
 * Repaints a dirty rectangle, trying the combined painter first and otherwise making the overlays,
 * filling the map image, presenting it and drawing the overlays on top.
 */
#include "paint/mapviewpainter.h"

#include "paint/displaylistpainter.h"
#include "paint/mapimagepresenter.h"
#include "render/mapimagefill.h"
#include "render/mapviewstate.h"
#include "world/mapsettings.h"

void PaintMapView(QPainter& painter, CMapViewState& view, const QRect& dirty, const CDisplayList* overlays,
                  const CClassIconList* icons, const std::function<void()>* make)
{
    if (dirty.isEmpty() || view.MapImage.IsEmpty())
        return;
    // QRect's right and bottom are inclusive, CGRect's exclusive: ten pixels from 0 end at 9,
    // hence the one added.
    CGRect cells(dirty.left(), dirty.top(), dirty.right() + 1, dirty.bottom() + 1);
    int zoom = g_MapSettings.Zoom;
    auto fill = [&view, &cells, zoom]() {
        int rowBytes = FillMapImage(cells, view.MapImage.GetPixels(), view.MapImage.GetCapacity(), view.Origin.x,
                                    view.Origin.y, view.ViewWidth, view.ViewHeight);
        // Zoom 64 gives a scale of 2. Zoom 48 would give 1, so the plain path passes on the zoom
        // itself.
        return CMapImagePart{view.MapImage.GetPixels(), rowBytes, cells, zoom / 32};
    };
    // A whole number of pixels per cell is presented with the overlays, band by band.
    if (zoom % 32 == 0 && PaintMapImageAndList(painter, fill, overlays, icons, make))
        return;
    if (overlays != nullptr && make != nullptr)
        (*make)();
    CMapImagePart part = fill();
    PresentMapImage(painter, part.pixels, part.cells, part.rowBytes, zoom);
    if (overlays != nullptr)
        PaintDisplayList(painter, *overlays, icons);
}
