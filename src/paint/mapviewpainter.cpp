#include "paint/mapviewpainter.h"

#include "paint/displaylistpainter.h"
#include "paint/mapimagepresenter.h"
#include "render/mapimagefill.h"
#include "render/mapviewstate.h"
#include "world/mapsettings.h"

void PaintMapView(QPainter& painter, CMapViewState& view, const QRect& dirty, const CDisplayList* overlays,
                  const CClassIconList* icons)
{
    if (dirty.isEmpty() || view.MapImage.IsEmpty())
        return;
    CGRect cells(dirty.left(), dirty.top(), dirty.right() + 1, dirty.bottom() + 1);
    int rowBytes = FillMapImage(cells, view.MapImage.GetPixels(), view.MapImage.GetCapacity(), view.Origin.x,
                                view.Origin.y, view.ViewWidth, view.ViewHeight);
    PresentMapImage(painter, view.MapImage.GetPixels(), cells, rowBytes, g_MapSettings.Zoom);
    if (overlays != nullptr)
        PaintDisplayList(painter, *overlays, icons);
}
