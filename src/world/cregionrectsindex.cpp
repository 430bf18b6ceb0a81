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
    return Mix(sum + uint64_t(count)) | 1;
}

void CRegionRectsIndex::Add(CRegionBase* region, uint64_t key)
{
    m_byKey.emplace(key, region);
    m_irregular += key == IRREGULAR;
}

void CRegionRectsIndex::Remove(const CRegionBase* region, uint64_t key)
{
    auto [first, last] = m_byKey.equal_range(key);
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second == region) {
            m_byKey.erase(entry);
            m_irregular -= key == IRREGULAR;
            return;
        }
    }
}

CRegionBase* CRegionRectsIndex::FindIn(uint64_t key, const CRegionBase& region) const
{
    auto [first, last] = m_byKey.equal_range(key);
    for (auto entry = first; entry != last; ++entry) {
        CRegionBase* held = entry->second;
        if (held != &region && held->SameRects(region) && held->SharesMapPlane(region))
            return held;
    }
    return nullptr;
}

CRegionBase* CRegionRectsIndex::FindTwin(const CRegionBase& region, uint64_t key) const
{
    // A set that holds a rectangle twice can only be the same as another such set; one with
    // distinct rectangles as one of its key, or as an irregular one.
    CRegionBase* twin = key == IRREGULAR ? nullptr : FindIn(key, region);
    return twin != nullptr || m_irregular == 0 ? twin : FindIn(IRREGULAR, region);
}
