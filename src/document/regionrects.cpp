#include "document/regionrects.h"

#include "world/cregionbase.h"

CGRegion WithRect(const CGRegion& rects, int index, const CGRect& rect)
{
    CGRegion result = rects;
    if (index < 0 || index >= result.GetRectCount())
        return result;
    result.GetRect(index) = rect;
    if (result.GetRectCount() > 1) {
        // The set keeps its bounding rectangle by itself only when a rectangle is added or
        // removed: add one that no held rectangle can contain (off the map) and remove it again.
        result.AddRect(CGRect(-2, -2, -1, -1));
        result.RemoveRect(result.GetRectCount() - 1);
    }
    return result;
}

bool ReplaceRegionRects(CRegionBase& region, const CGRegion& rects)
{
    const CGRegion old = region;
    region.UnlinkFromWorld();
    static_cast<CGRegion&>(region) = rects;
    if (region.LinkToWorld())
        return true;
    region.UnlinkFromWorld();
    static_cast<CGRegion&>(region) = old;
    region.LinkToWorld();
    return false;
}
