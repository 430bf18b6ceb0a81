/*
 * Finds what a press at a pixel would take hold of. The map point picks the sector; objects are
 * matched by cell, and only when none matches are the sector's regions tried, first by icon and
 * then by the pixel bands along their rectangles' edges. The first match wins, so the order of the
 * tests is the priority. The result goes into the view's hit fields, and the direction of a region
 * hit picks the cursor.
 */
#include "render/hittest.h"

#include "render/mapviewstate.h"
#include "world/clocationlabel.h"
#include "world/cobjbasetemplate.h"
#include "world/cregionbase.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

namespace {

constexpr int EDGE_BAND = 3;    // pixels from the edge inward, both ends counted
constexpr int CORNER_ZONE = 28; // pixels along an edge that belong to its corners
constexpr int ICON_HALF = 8;    // a region icon is 16 x 16 pixels, centred on the region's point

// Where `along` (distance from the band's start) lies on a band of `length` pixels: the first
// corner, the second corner or the edge itself.
DIR_TYPE ClassifyAlong(int along, int length, DIR_TYPE first, DIR_TYPE second, DIR_TYPE edge)
{
    // The half limit keeps the first corner from swallowing a short edge. For length 100, 0 to 27
    // is the first corner, 28 to 72 the edge and 73 to 100 the second corner; for length 40 the
    // corners meet at 20 and no edge is left.
    if (along < CORNER_ZONE && along < length / 2)
        return first;
    if (along > length - CORNER_ZONE)
        return second;
    return edge;
}

bool IconUnder(const CMapViewState& view, const CRegionBase& region, int px, int py, const CPointMap& m)
{
    const CPointMap& point = region.GetPoint();
    if (region.GetClass() == 0 || !point.IsValid())
        return false;
    // The region's own cell hits wherever in it the pixel lies; the pixel test below serves icons
    // that reach over other cells.
    if (point.x == m.x && point.y == m.y)
        return true;
    int cx = view.MapToScreenX(point.x);
    int cy = view.MapToScreenY(point.y);
    return cx - ICON_HALF <= px && px < cx + ICON_HALF && cy - ICON_HALF <= py && py < cy + ICON_HALF;
}

} // namespace

CObjBaseTemplate* FindObjectAt(const CGObList& list, const CPointMap& m)
{
    for (auto* object = static_cast<CObjBaseTemplate*>(list.GetHead()); object != nullptr;
         object = object->GetNext()) {
        // Only x and y count, so of objects stacked on a cell the first in the list is found.
        if (object->GetTopPoint().x == m.x && object->GetTopPoint().y == m.y)
            return object;
    }
    return nullptr;
}

ViewCursor GetSizingCursor(DIR_TYPE dir)
{
    switch (dir) {
    case DIR_N:
    case DIR_S:
        return ViewCursor::SizeVertical;
    case DIR_E:
    case DIR_W:
        return ViewCursor::SizeHorizontal;
    case DIR_NE:
    case DIR_SW:
        return ViewCursor::SizeDiagonalUp;
    case DIR_SE:
    case DIR_NW:
        return ViewCursor::SizeDiagonalDown;
    default:
        return ViewCursor::Object;
    }
}

DIR_TYPE ClassifyEdge(const CGRect& pixels, int px, int py)
{
    const int l = pixels.left, t = pixels.top, r = pixels.right, b = pixels.bottom;
    // Both ends count: with l = 10 the band is columns 10 to 13. On a rectangle too narrow for two
    // bands, the left one wins.
    if (l <= px && px <= l + EDGE_BAND) {
        if (py < t || py > b)
            return DIR_HERE;
        return ClassifyAlong(py - t, b - t, DIR_NW, DIR_SW, DIR_W);
    }
    if (r - EDGE_BAND <= px && px <= r) {
        if (py < t || py > b)
            return DIR_HERE;
        return ClassifyAlong(py - t, b - t, DIR_NE, DIR_SE, DIR_E);
    }
    // Corners reach along this band too: in a rectangle from 0 to 100, pixel (10, 2) is past the
    // left band but still gives DIR_NW, while (50, 2) gives DIR_N.
    if (t <= py && py <= t + EDGE_BAND) {
        if (px < l || px > r)
            return DIR_HERE;
        return ClassifyAlong(px - l, r - l, DIR_NW, DIR_NE, DIR_N);
    }
    if (b - EDGE_BAND <= py && py <= b) {
        if (px < l || px > r)
            return DIR_HERE;
        return ClassifyAlong(px - l, r - l, DIR_SW, DIR_SE, DIR_S);
    }
    return DIR_HERE;
}

CRegionHit FindRegionHit(const CMapViewState& view, const CWorldModel& world, int px, int py, const CPointMap& m)
{
    const CWorldSector& sector = world.GetSector(m.GetSectorIndex());
    for (int i = 0; i < sector.GetRegionCount(); ++i) {
        CRegionBase* region = sector.GetRegion(i);
        if (g_MapSettings.ShowRIcons && IconUnder(view, *region, px, py, m))
            return {region, -1, DIR_HERE};
        for (int j = 0; j < region->GetRectCount(); ++j) {
            const CGRect& rect = region->GetRect(j);
            // The cell must lie in the rectangle before its pixels are tried. A point inside but
            // off the bands does not end the search, so a later rectangle or region can still be
            // hit there.
            if (!rect.ContainsPoint(m))
                continue;
            DIR_TYPE dir = ClassifyEdge(view.MapToScreen(rect), px, py);
            if (dir != DIR_HERE)
                return {region, j, dir};
        }
    }
    return {};
}

CTeleport* FindTeleportAt(const CMapViewState& view, const CWorldModel& world, const CPointMap& m)
{
    if (CTeleport* teleport = world.FindTeleport(m))
        return teleport;
    CTeleport* selected = view.SelectedTeleport;
    if (selected != nullptr && selected->GetDest().x == m.x && selected->GetDest().y == m.y)
        return selected;
    return nullptr;
}

ViewCursor HitTest(CMapViewState& view, const CWorldModel& world, int px, int py, const CPointMap& m)
{
    // Cleared first, so each early return leaves no stale hit. HitRect and HitDir keep their old
    // values unless a region is hit.
    view.HitObject = nullptr;
    if (!m.IsValid())
        return ViewCursor::None;
    const CWorldSector& sector = world.GetSector(m.GetSectorIndex());
    CMemDynamic* object = nullptr;
    if (g_MapSettings.ShowDynItems)
        object = FindObjectAt(sector.m_Items, m);
    if (object == nullptr && g_MapSettings.ShowDynChars)
        object = FindObjectAt(sector.m_Chars, m);
    // ShowTeleports also governs moongates and locations.
    if (object == nullptr && g_MapSettings.ShowTeleports) {
        object = FindTeleportAt(view, world, m);
        if (object == nullptr)
            object = world.FindMoonGateAt(m);
        if (object == nullptr)
            object = world.FindLocationAt(m);
    }
    if (object != nullptr) {
        view.HitObject = object;
        return ViewCursor::Object;
    }
    if (!g_MapSettings.ShowRegions && !g_MapSettings.ShowRIcons)
        return ViewCursor::None;
    CRegionHit hit = FindRegionHit(view, world, px, py, m);
    if (hit.region == nullptr)
        return ViewCursor::None;
    view.HitObject = hit.region;
    view.HitRect = hit.rect;
    view.HitDir = hit.dir;
    return GetSizingCursor(hit.dir);
}
