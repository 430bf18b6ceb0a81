// The shapes of the map overlays, in view pixels: the marker of one map point, a region's frames,
// label and icon, and the screen area a region covers (what must be repainted when it changes).
#pragma once

#include "foundation/cgrect.h"
#include "foundation/cpointbase.h"
#include "foundation/direction.h"
#include "render/displaylist.h"

#include <vector>

class CGRegion;
class CMapViewState;
class CRegionBase;

// Size of a character of the label font, measured once by the application; 0 when it could not be.
struct CLabelMetrics
{
    int charWidth = 0;
    int charHeight = 0;
};

// Pixel size of a class icon; it is drawn centred on the region's point.
inline constexpr int CLASS_ICON_SIZE = 16;

// The marker of a map point: the cell plus one pixel to the right and below, framed with `brush`,
// with a white line across it from the corner of direction `dir` to the opposite one.
void DrawObjectMark(CDisplayList& list, const CMapViewState& view, const CPointBase& point, DisplayColor brush,
                    DIR_TYPE dir);

// The rectangles of the markers of many points in one view, its origin and zoom read once: a
// repaint marks tens of thousands of world objects.
class CMarkPlacer
{
public:
    explicit CMarkPlacer(const CMapViewState& view);
    // The pixels of the point's cell as the view's MapToScreenX and MapToScreenY give them, plus one
    // to the right and below.
    CGRect GetRect(const CPointBase& point) const
    {
        return CGRect(X(point.x), Y(point.y), X(point.x + 1) + 1, Y(point.y + 1) + 1);
    }

private:
    int X(int x) const { return (x - m_originX) * m_zoom / 32; }
    int Y(int y) const { return (y - m_originY) * m_zoom / 32; }

    int m_originX, m_originY, m_zoom;
};

// A region's frames (ShowRegions; highlighted when `hit`, the region being the view's HitObject),
// its name at the top-left corner of its first rectangle (ShowRLabel) and its class icon on its
// point (ShowRIcons, for a class other than 0 and a valid point).
void DrawRegion(CDisplayList& list, const CMapViewState& view, const CGRegion& rects, const char* name,
                int regionClass, const CPointBase& point, bool hit);

// The pixel rectangles DrawRegion paints over under the current Show settings: each rectangle's
// frame, the label (its length in characters times the character width, one character high) and
// the icon. None when no region layer is shown or no rectangle overlaps the view.
std::vector<CGRect> GetRegionScreenArea(const CMapViewState& view, const CRegionBase& region,
                                        const CLabelMetrics& metrics);
