/*
 * Answers point, rectangle and region questions about a set of rectangles. The point and rectangle
 * tests try the bounding rectangle first; if that passes and the list is empty the answer is yes,
 * otherwise the listed rectangles decide. AddRect and RemoveRect keep the two members in step,
 * changing to the list when a second rectangle comes and back when one is left.
 */
#include "world/cgregion.h"

#include "foundation/ceventlog.h"

bool CGRegion::LinkToWorld()
{
    return m_rectUnion.IsValid();
}

bool CGRegion::AddRect(const CGRect& rect)
{
    if (m_rects.GetCount() == 0) {
        if (!m_rectUnion.IsValid()) {
            m_rectUnion = rect;
            return true;
        }
        // Only this direction is checked: a larger newcomer is added beside the smaller ones it
        // covers.
        if (m_rectUnion.ContainsRect(rect))
            return true;
        // The single rectangle must enter the list before the union grows, or its own bounds are
        // lost. Holding x 0 to 10 and adding x 20 to 30 on the same rows gives two entries and a
        // union of x 0 to 30.
        m_rects.Add(m_rectUnion);
    } else {
        for (const CGRect& held : m_rects) {
            if (held.ContainsRect(rect))
                return true;
        }
    }
    m_rects.Add(rect);
    m_rectUnion.UnionWith(rect);
    return true;
}

void CGRegion::RemoveRect(int index)
{
    if (index < 0 || index >= GetRectCount()) {
        g_pLog->LogError("Bad rect!\n");
        return;
    }
    if (m_rects.GetCount() == 0) {
        m_rectUnion.SetRect(0, 0, 0, 0);
        return;
    }
    m_rects.RemoveAt(index);
    // A union cannot shrink, so it is built anew. The list held at least two before the removal,
    // so element 0 exists.
    m_rectUnion = m_rects[0];
    for (int i = 1; i < m_rects.GetCount(); ++i)
        m_rectUnion.UnionWith(m_rects[i]);
    if (m_rects.GetCount() == 1)
        m_rects.RemoveAll();
}

int CGRegion::GetRectCount() const
{
    if (m_rects.GetCount() > 0)
        return m_rects.GetCount();
    return m_rectUnion.IsValid() ? 1 : 0;
}

CGRect& CGRegion::GetRect(int index)
{
    if (m_rects.GetCount() > 0)
        return m_rects[index];
    return m_rectUnion;
}

const CGRect& CGRegion::GetRect(int index) const
{
    if (m_rects.GetCount() > 0)
        return m_rects[index];
    return m_rectUnion;
}

bool CGRegion::ContainsPoint(const CPointBase& point) const
{
    if (!m_rectUnion.ContainsPoint(point))
        return false;
    if (m_rects.GetCount() == 0)
        return true;
    // The point may lie in a gap between rectangles that the union spans.
    for (const CGRect& held : m_rects) {
        if (held.ContainsPoint(point))
            return true;
    }
    return false;
}

bool CGRegion::OverlapsRect(const CGRect& rect) const
{
    if (!rect.Overlaps(m_rectUnion))
        return false;
    if (m_rects.GetCount() == 0)
        return true;
    for (const CGRect& held : m_rects) {
        if (rect.Overlaps(held))
            return true;
    }
    return false;
}

bool CGRegion::ContainsRect(const CGRect& rect) const
{
    if (!m_rectUnion.ContainsRect(rect))
        return false;
    if (m_rects.GetCount() == 0)
        return true;
    for (const CGRect& held : m_rects) {
        if (held.ContainsRect(rect))
            return true;
    }
    return false;
}

bool CGRegion::ContainsRegion(const CGRegion& other) const
{
    if (!m_rectUnion.ContainsRect(other.m_rectUnion))
        return false;
    for (const CGRect& rect : other.m_rects) {
        if (!ContainsRect(rect))
            return false;
    }
    return true;
}

bool CGRegion::OverlapsRegion(const CGRegion& other) const
{
    if (!m_rectUnion.Overlaps(other.m_rectUnion))
        return false;
    // A side without a list is its own union, so two such sides were already decided above.
    if (m_rects.GetCount() == 0)
        return other.m_rects.GetCount() == 0 || other.OverlapsRect(m_rectUnion);
    if (other.m_rects.GetCount() == 0)
        return OverlapsRect(other.m_rectUnion);
    for (const CGRect& mine : m_rects) {
        for (const CGRect& theirs : other.m_rects) {
            if (mine.Overlaps(theirs))
                return true;
        }
    }
    return false;
}

bool CGRegion::SameRects(const CGRegion& other) const
{
    if (m_rectUnion != other.m_rectUnion || m_rects.GetCount() != other.m_rects.GetCount())
        return false;
    // With equal counts and no duplicates in this list, searching one way is enough.
    for (const CGRect& mine : m_rects) {
        bool found = false;
        for (const CGRect& theirs : other.m_rects) {
            if (mine == theirs) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}
