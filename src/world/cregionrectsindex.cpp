/*
 * A hash table that finds a linked region by its set of rectangles. KeyOf reduces the set to a key
 * that does not depend on order, Add and Remove place and clear entries by that key, and FindTwin
 * looks for another region with the same set. A key only narrows the search: SameRects and
 * SharesMapPlane decide. The table stays at most half full, so each probe run ends at a free slot.
 */
#include "world/cregionrectsindex.h"

#include "world/cregionbase.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

constexpr int FEW_RECTS = 16; // compared pair by pair; more are sorted

uint64_t Mix(uint64_t value)
{
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

uint64_t MixRect(const CGRect& rect)
{
    // The casts to 32 bits come first: a negative edge widened directly would fill the upper half
    // with ones and overwrite the other edge.
    uint64_t topLeft = uint64_t(uint32_t(rect.left)) << 32 | uint32_t(rect.top);
    uint64_t bottomRight = uint64_t(uint32_t(rect.right)) << 32 | uint32_t(rect.bottom);
    return Mix(Mix(topLeft) ^ bottomRight);
}

bool HoldsRectTwice(const CRegionBase& region)
{
    int count = region.GetRectCount();
    if (count <= FEW_RECTS) {
        for (int i = 1; i < count; ++i)
            for (int j = 0; j < i; ++j)
                if (region.GetRect(i) == region.GetRect(j))
                    return true;
        return false;
    }
    std::vector<CGRect> rects;
    rects.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        rects.push_back(region.GetRect(i));
    // Sorting by all four edges brings equal rectangles side by side, so one pass over neighbours
    // finds them.
    std::sort(rects.begin(), rects.end(), [](const CGRect& a, const CGRect& b) {
        return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
    });
    return std::adjacent_find(rects.begin(), rects.end()) != rects.end();
}

} // namespace

uint64_t CRegionRectsIndex::KeyOf(const CRegionBase& region)
{
    if (HoldsRectTwice(region))
        return IRREGULAR;
    // A sum of the rectangles' mixes does not depend on their order.
    int count = region.GetRectCount();
    uint64_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += MixRect(region.GetRect(i));
    // The set lowest bit keeps the key apart from IRREGULAR (0) and NOT_HELD (2), both even.
    return Mix(sum + uint64_t(count)) | 1;
}

void CRegionRectsIndex::Clear()
{
    std::fill(m_slots.begin(), m_slots.end(), CEntry{});
    m_count = 0;
    m_irregular = 0;
}

void CRegionRectsIndex::Grow()
{
    std::vector<CEntry> old(std::max<size_t>(m_slots.size() * 2, 64));
    old.swap(m_slots);
    // Add counts each entry again. It cannot call Grow from here, since the doubled table has room
    // for all the old entries.
    m_count = 0;
    m_irregular = 0;
    for (const CEntry& entry : old) {
        if (entry.key != NOT_HELD)
            Add(entry.region, entry.key);
    }
}

void CRegionRectsIndex::Add(CRegionBase* region, uint64_t key)
{
    // With 64 slots the 32nd entry still fits (64 is not more than 64); the 33rd asks for 66 and
    // doubles the table to 128.
    if ((m_count + 1) * 2 > m_slots.size())
        Grow();
    size_t mask = m_slots.size() - 1;
    size_t slot = HomeOf(key);
    while (m_slots[slot].key != NOT_HELD)
        slot = (slot + 1) & mask;
    m_slots[slot] = {key, region};
    ++m_count;
    m_irregular += key == IRREGULAR;
}

void CRegionRectsIndex::Remove(const CRegionBase* region, uint64_t key)
{
    if (m_slots.empty())
        return;
    size_t mask = m_slots.size() - 1;
    size_t slot = HomeOf(key);
    for (; m_slots[slot].key != NOT_HELD; slot = (slot + 1) & mask) {
        // The key alone is not enough: irregular regions all share one key, and equal sets can be
        // held on different map planes.
        if (m_slots[slot].key == key && m_slots[slot].region == region)
            break;
    }
    if (m_slots[slot].key == NOT_HELD)
        return;
    --m_count;
    m_irregular -= key == IRREGULAR;
    // The entries after the freed slot that could not have their home slot move back into it, so
    // that every entry stays reachable from its home without a gap.
    size_t free = slot;
    for (size_t next = (free + 1) & mask; m_slots[next].key != NOT_HELD; next = (next + 1) & mask) {
        size_t home = HomeOf(m_slots[next].key);
        // An entry stays if its home lies after the free slot and up to its own, counted around
        // the table's end. With 64 slots, free 62 and next 1, an entry whose home is 63 or 0
        // stays, while one whose home is 62 moves into slot 62, and slot 1 becomes the free one.
        bool homeBetween = free <= next ? (free < home && home <= next) : (free < home || home <= next);
        if (!homeBetween) {
            m_slots[free] = m_slots[next];
            free = next;
        }
    }
    m_slots[free] = CEntry{};
}

CRegionBase* CRegionRectsIndex::FindIn(uint64_t key, const CRegionBase& region) const
{
    if (m_slots.empty())
        return nullptr;
    size_t mask = m_slots.size() - 1;
    for (size_t slot = HomeOf(key); m_slots[slot].key != NOT_HELD; slot = (slot + 1) & mask) {
        CRegionBase* held = m_slots[slot].region;
        // The region asked about may be held itself, and different sets can share a key, hence the
        // further tests.
        if (m_slots[slot].key == key && held != &region && held->SameRects(region) && held->SharesMapPlane(region))
            return held;
    }
    return nullptr;
}

CRegionBase* CRegionRectsIndex::FindTwin(const CRegionBase& region, uint64_t key) const
{
    // A set that holds a rectangle twice can only be the same as another such set; one with
    // distinct rectangles as one of its key, or as an irregular one.
    CRegionBase* twin = key == IRREGULAR ? nullptr : FindIn(key, region);
    // The count of irregular regions spares the second walk when there are none.
    return twin != nullptr || m_irregular == 0 ? twin : FindIn(IRREGULAR, region);
}
