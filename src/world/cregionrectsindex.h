// The regions linked into the world, found by their rectangle set: linking a region asks here
// whether one with exactly its rectangles is already linked, instead of comparing it with every
// region of every sector it overlaps. One entry per region, whatever the number of its sectors.
// A linked region's rectangles change through AddRect and RemoveRect, which hold it under its new
// key, or between its unlinking and its linking again (as the document's edits do).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

class CRegionBase;

class CRegionRectsIndex
{
public:
    // Equal for two sets of the same rectangles in any order. A set that holds one rectangle twice
    // has the key IRREGULAR: SameRects can find it the same as a set it is not equal to.
    static uint64_t KeyOf(const CRegionBase& region);
    static constexpr uint64_t IRREGULAR = 0;
    // Never a key: the mark of a region not held.
    static constexpr uint64_t NOT_HELD = 2;

    // The key is the region's KeyOf; the region keeps it for its removal, since its rectangles
    // may have changed by then.
    void Add(CRegionBase* region, uint64_t key);
    // Nothing happens for a region not held under the key.
    void Remove(const CRegionBase* region, uint64_t key);
    void Clear()
    {
        m_byKey.clear();
        m_irregular = 0;
    }

    // A held region other than this one (of that key) with the same rectangles (SameRects of the
    // held one against this one) on a map plane this one shares; the first found, or none.
    CRegionBase* FindTwin(const CRegionBase& region, uint64_t key) const;

private:
    CRegionBase* FindIn(uint64_t key, const CRegionBase& region) const;

    std::unordered_multimap<uint64_t, CRegionBase*> m_byKey;
    size_t m_irregular = 0; // regions held under IRREGULAR
};
