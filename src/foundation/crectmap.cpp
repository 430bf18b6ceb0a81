/*
 * Trims rectangle edges that overshoot the map.
 */
#include "foundation/crectmap.h"

#include "foundation/mapconst.h"

void CRectMap::Normalize()
{
    CGRect::Normalize();
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    // An edge of 6144, one past the last valid x, is kept.
    if (right > MAP_SIZE_X)
        right = MAP_SIZE_X;
    if (bottom > MAP_SIZE_Y)
        bottom = MAP_SIZE_Y;
}
