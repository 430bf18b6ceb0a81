// A rectangle in map cells; left and top are inclusive, right and bottom exclusive.
#pragma once

#include "foundation/cpointmap.h"

#include <cstdint>

class CGRect
{
public:
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    CGRect() = default;
    CGRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    CGRect(const CGRect&) = default;
    CGRect& operator=(const CGRect&) = default;
    virtual ~CGRect() = default;

    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    int GetWidth() const { return right - left; }
    int GetHeight() const { return bottom - top; }

    // Swaps top and bottom, then left and right, where they are the wrong way round.
    virtual void Normalize();

    // Non-empty: left < right and top < bottom.
    bool IsValid() const { return left < right && top < bottom; }
    bool ContainsPoint(const CPointBase& point) const
    {
        return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
    }
    bool ContainsRect(const CGRect& r) const
    {
        return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom;
    }
    // Edges that only touch do not overlap.
    bool Overlaps(const CGRect& r) const
    {
        return r.left < right && r.top < bottom && left < r.right && top < r.bottom;
    }
    void UnionWith(const CGRect& r);

    friend bool operator==(const CGRect& a, const CGRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const CGRect& a, const CGRect& b) { return !(a == b); }

    // Corner or edge midpoint for a direction 0 to 8 (east and south use the exclusive edges).
    CPointMap GetCorner(int dir) const;

    // The i-th sector the rectangle touches, row by row, or -1 when there is no i-th one.
    int GetSectorAt(int index) const;

    // "%d,%d,%d,%d" in a temporary string.
    const char* FormatText() const;
    // Reads up to four edges (left, top, right, bottom) from a copy of the text, then Normalize.
    // Answers the number of parts read; edges not given keep their values.
    int ParseText(const char* text);
};
