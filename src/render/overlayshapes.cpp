/*
 * Turns map points and regions into pixel shapes at the view's origin and the zoom of the global
 * settings. DrawRegion puts a region's visible layers into a display list, and GetRegionScreenArea
 * works out the rectangles those layers cover. The two must keep the same conditions and
 * positions, or a changed region would leave old pixels behind; HasIcon and IconRect are shared
 * for that reason.
 */
#include "render/overlayshapes.h"

#include "render/mapviewstate.h"
#include "world/cregionbase.h"
#include "world/mapsettings.h"

#include <cstring>

namespace {

bool HasIcon(int regionClass, const CPointBase& point)
{
    return regionClass != 0 && point.IsValid();
}

CGRect IconRect(const CMapViewState& view, const CPointBase& point)
{
    // Centred on the top-left pixel of the point's cell: a cell at pixel (100, 50) gives the
    // rectangle (92, 42) to (108, 58).
    int x = view.MapToScreenX(point.x) - CLASS_ICON_SIZE / 2;
    int y = view.MapToScreenY(point.y) - CLASS_ICON_SIZE / 2;
    return CGRect(x, y, x + CLASS_ICON_SIZE, y + CLASS_ICON_SIZE);
}

} // namespace

void DrawObjectMark(CDisplayList& list, const CMapViewState& view, const CPointBase& point, DisplayColor brush,
                    DIR_TYPE dir)
{
    // At zoom 64 a cell 3 columns right of the origin spans pixels 6 to 9: 3 * 64 / 32, and 4 * 64
    // / 32 plus the extra pixel.
    list.AddMark(CMarkPlacer(view).GetRect(point), brush, dir);
}

// Origin and zoom are copied, so a placer must not be kept after the view moves or the zoom
// changes.
CMarkPlacer::CMarkPlacer(const CMapViewState& view)
    : m_originX(view.Origin.x), m_originY(view.Origin.y), m_zoom(g_MapSettings.Zoom)
{
}

void DrawRegion(CDisplayList& list, const CMapViewState& view, const CGRegion& rects, const char* name,
                int regionClass, const CPointBase& point, bool hit)
{
    if (g_MapSettings.ShowRegions) {
        DisplayColor color = hit ? DisplayColor::HighlightItem : DisplayColor::Desktop;
        for (int i = 0; i < rects.GetRectCount(); ++i)
            list.AddFrame(view.MapToScreen(rects.GetRect(i)), color);
    }
    if (g_MapSettings.ShowRLabel) {
        // The label hangs on rectangle 0 alone, however many rectangles the region has.
        const CGRect& first = rects.GetRect(0);
        list.AddText(view.MapToScreenX(first.left), view.MapToScreenY(first.top), name, DisplayColor::White);
    }
    if (g_MapSettings.ShowRIcons && HasIcon(regionClass, point)) {
        CGRect icon = IconRect(view, point);
        list.AddIcon(icon.left, icon.top, regionClass);
    }
}

std::vector<CGRect> GetRegionScreenArea(const CMapViewState& view, const CRegionBase& region,
                                        const CLabelMetrics& metrics)
{
    std::vector<CGRect> area;
    if (!g_MapSettings.ShowRegions && !g_MapSettings.ShowRLabel && !g_MapSettings.ShowRIcons)
        return area;
    CRectMap visible(view.Origin.x, view.Origin.y, view.Origin.x + view.ViewWidth, view.Origin.y + view.ViewHeight);
    if (!region.OverlapsRect(visible))
        return area;
    if (g_MapSettings.ShowRegions) {
        for (int i = 0; i < region.GetRectCount(); ++i)
            area.push_back(view.MapToScreen(region.GetRect(i)));
    }
    if (g_MapSettings.ShowRLabel) {
        const CGRect& first = region.GetRect(0);
        int x = view.MapToScreenX(first.left);
        int y = view.MapToScreenY(first.top);
        // Counts bytes, one character width for each: 12 characters of 7 pixels give 84. Metrics
        // of 0 leave the label's rectangle without any size.
        int width = int(std::strlen(region.GetName())) * metrics.charWidth;
        area.emplace_back(x, y, x + width, y + metrics.charHeight);
    }
    if (g_MapSettings.ShowRIcons && HasIcon(region.GetClass(), region.GetPoint()))
        area.push_back(IconRect(view, region.GetPoint()));
    return area;
}
