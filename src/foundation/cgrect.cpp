/*
 * Works on rectangles of map cells: merges them, picks corner points, numbers the sectors they
 * touch and turns them to and from text. ParseText finishes with Normalize, while UnionWith and
 * GetSectorAt take the edges as they stand. A walk over the sectors raises the index from 0 until
 * GetSectorAt answers -1.
 */
#include "foundation/cgrect.h"

#include "foundation/direction.h"
#include "foundation/mapconst.h"
#include "foundation/textutil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

void CGRect::Normalize()
{
    if (bottom < top)
        std::swap(bottom, top);
    if (right < left)
        std::swap(right, left);
}

// An empty rectangle is not skipped: merging 0,0,0,0 into 10,10,20,20 gives 0,0,20,20.
void CGRect::UnionWith(const CGRect& r)
{
    left = std::min(left, r.left);
    top = std::min(top, r.top);
    right = std::max(right, r.right);
    bottom = std::max(bottom, r.bottom);
}

CPointMap CGRect::GetCorner(int dir) const
{
    // 64-bit sums so that edges near the limits of int cannot overflow.
    int midX = static_cast<int>((static_cast<int64_t>(left) + right) / 2);
    int midY = static_cast<int>((static_cast<int64_t>(top) + bottom) / 2);
    switch (dir) {
    case DIR_N:
        return CPointMap(midX, top);
    case DIR_NE:
        return CPointMap(right, top);
    case DIR_E:
        return CPointMap(right, midY);
    case DIR_SE:
        return CPointMap(right, bottom);
    case DIR_S:
        return CPointMap(midX, bottom);
    case DIR_SW:
        return CPointMap(left, bottom);
    case DIR_W:
        return CPointMap(left, midY);
    case DIR_NW:
        return CPointMap(left, top);
    default:
        return CPointMap(midX, midY);
    }
}

int CGRect::GetSectorAt(int index) const
{
    if (index < 0)
        return -1;
    // Widen to whole sectors (an edge on a multiple of 64 takes in one more), then clip to the map.
    int64_t l = std::max<int64_t>(left & ~(SECTOR_SIZE - 1), 0);
    int64_t t = std::max<int64_t>(top & ~(SECTOR_SIZE - 1), 0);
    int64_t r = std::min<int64_t>(static_cast<int64_t>(right | (SECTOR_SIZE - 1)) + 1, MAP_SIZE_X);
    int64_t b = std::min<int64_t>(static_cast<int64_t>(bottom | (SECTOR_SIZE - 1)) + 1, MAP_SIZE_Y);
    int64_t across = (r - l) / SECTOR_SIZE;
    int64_t down = (b - t) / SECTOR_SIZE;
    // The edges 60,0,130,64 widen to 0,0,192,128, three sectors across and two down; index 4 is
    // then row 1, column 1, so sector 96 + 1 = 97.
    int64_t base = (t / SECTOR_SIZE) * SECTOR_COLS + l / SECTOR_SIZE;
    // Each count is tested by itself, since two negative ones would give a positive product.
    if (across > 0 && down > 0 && index < across * down)
        return static_cast<int>(base + (index / across) * SECTOR_COLS + index % across);
    // A rectangle off the map widens to no sector at all: only its own first sector may count.
    if (index == 0 && l / SECTOR_SIZE < SECTOR_COLS && t / SECTOR_SIZE < SECTOR_ROWS)
        return static_cast<int>(base);
    return -1;
}

const char* CGRect::FormatText() const
{
    char* text = GetTempString();
    std::snprintf(text, TEMP_STRING_SIZE, "%d,%d,%d,%d", left, top, right, bottom);
    return text;
}

int CGRect::ParseText(const char* text)
{
    char buffer[TEMP_STRING_SIZE];
    // SplitArgs cuts up the text it is given, so it works on this copy; null reads as empty.
    std::snprintf(buffer, sizeof buffer, "%s", text ? text : "");
    char* parts[4];
    int count = SplitArgs(buffer, parts, 4, " ,\t");
    if (count >= 4)
        bottom = ParseDecimal(parts[3]);
    if (count >= 3)
        right = ParseDecimal(parts[2]);
    if (count >= 2)
        top = ParseDecimal(parts[1]);
    if (count >= 1)
        left = ParseDecimal(parts[0]);
    // Edges that were kept take part too: 10,10,20,20 reading "30" becomes 30,10,20,20 and then
    // 20,10,30,20.
    Normalize();
    return count;
}
