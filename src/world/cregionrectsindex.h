// The regions linked into the world, found by their rectangle set: linking a region asks here
// whether one with exactly its rectangles is already linked, instead of comparing it with every
// region of every sector it overlaps. One entry per region, whatever the number of its sectors.
// A linked region's rectangles change through AddRect and RemoveRect, which hold it under its new
// key, or between its unlinking and its linking again (as the document's edits do).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
    // Keeps the table's room for the next script.
    void Clear();

    // A held region other than this one (of that key) with the same rectangles (SameRects of the
    // held one against this one) on a map plane this one shares; the first found, or none.
    CRegionBase* FindTwin(const CRegionBase& region, uint64_t key) const;

private:
    struct CEntry
    {
        uint64_t key = NOT_HELD; // NOT_HELD: a free slot
        CRegionBase* region = nullptr;
    };

    CRegionBase* FindIn(uint64_t key, const CRegionBase& region) const;
    // Every key but IRREGULAR is odd: its lowest bit tells nothing.
    size_t HomeOf(uint64_t key) const { return static_cast<size_t>((key >> 1) ^ (key >> 33)) & (m_slots.size() - 1); }
    void Grow();

    // Open addressing with linear probing: a lookup reads one run of neighbouring slots, where a
    // table of linked nodes would follow a pointer to a node of its own for each region. The
    // number of slots is a power of two, at least twice the number of entries.
    std::vector<CEntry> m_slots;
    size_t m_count = 0;
    size_t m_irregular = 0; // regions held under IRREGULAR
};
