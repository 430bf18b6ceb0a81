// Changing the rectangles of a linked region so that the sectors follow: the region leaves the
// sectors of its old rectangles and joins those of the new ones.
#pragma once

#include "world/cgregion.h"

class CRegionBase;

// The set with rectangle `index` replaced, in place (the others keep their order), and its
// bounding rectangle made to fit.
CGRegion WithRect(const CGRegion& rects, int index, const CGRect& rect);

// Gives the region the rectangles and relinks it. When linking refuses them, the region gets its
// old rectangles back, linked as before, and the answer is false.
bool ReplaceRegionRects(CRegionBase& region, const CGRegion& rects);
