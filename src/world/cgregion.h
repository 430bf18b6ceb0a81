// A set of map rectangles with a bounding rectangle that lets every test reject far-away questions
// at once. A set with one rectangle holds it in the bounding rectangle alone; the list is used only
// from two rectangles on, and then holds all of them in the order they were added.
#pragma once

#include "foundation/cgrect.h"
#include "foundation/cgtypedarray.h"

class CGRegion
{
public:
    CGRegion() = default;
    CGRegion(const CGRegion&) = default;
    CGRegion& operator=(const CGRegion&) = default;
    virtual ~CGRegion() = default;

    // The base answers whether the set has a valid rectangle; regions link into the sectors.
    virtual bool LinkToWorld();
    // Callers pass a normalised rectangle. A rectangle inside one already held is not added.
    // Never answers false.
    virtual bool AddRect(const CGRect& rect);
    // Index outside 0 to GetRectCount() - 1: logs "Bad rect!" and changes nothing.
    virtual void RemoveRect(int index);

    int GetRectCount() const;
    // The list element, or the bounding rectangle (whatever the index) when the list is empty. The
    // stored rectangle itself: a caller that changes it keeps the bounding rectangle right itself.
    CGRect& GetRect(int index);
    const CGRect& GetRect(int index) const;
    const CGRect& GetRegionRect() const { return m_rectUnion; }

    // z and map plane are ignored.
    bool ContainsPoint(const CPointBase& point) const;
    // Edges that only touch do not overlap.
    bool OverlapsRect(const CGRect& rect) const;
    // One of the set's rectangles must hold it whole.
    bool ContainsRect(const CGRect& rect) const;
    bool ContainsRegion(const CGRegion& other) const;
    bool OverlapsRegion(const CGRegion& other) const;
    // Same bounding rectangle and the same rectangles, in any order.
    bool SameRects(const CGRegion& other) const;

private:
    CGRect m_rectUnion;           // empty, the one rectangle, or the union of the list
    CGTypedArray<CGRect> m_rects; // empty with fewer than two rectangles
};
