/*
 * Looks up a block's sort key in the patch index and keeps the gap around a miss, so nearby misses
 * skip the binary search.
 */
#include "clientdata/patchfinder.h"

#include <algorithm>

bool CPatchFinder::HasPatch(uint32_t blockId, const CGTypedArray<CUOVersionBlock>& index)
{
    const uint32_t key = CUOVersionBlock::MakeSortKey(m_fileId, blockId);
    const int count = index.GetCount();
    if (count == 0)
        return false;
    const CUOVersionBlock* entries = &index[0];
    if (m_iCount == count) { // then m_iAbove is 0 to count
        // With neighbours 10 and 20 remembered, key 15 is answered at once; key 20 fails the
        // strict comparison and is searched.
        const bool below =
            m_iAbove == 0 || (m_keyBelow < key && entries[m_iAbove - 1].GetSortKey() == m_keyBelow);
        const bool above =
            m_iAbove == count || (key < m_keyAbove && entries[m_iAbove].GetSortKey() == m_keyAbove);
        if (below && above)
            return false;
    }
    const CUOVersionBlock* found = std::lower_bound(
        entries, entries + count, key, [](const CUOVersionBlock& entry, uint32_t k) { return entry.GetSortKey() < k; });
    if (found != entries + count && found->GetSortKey() == key)
        return true;
    // Reached only on a miss; a hit leaves the older gap in place.
    m_iCount = count;
    m_iAbove = int(found - entries);
    m_keyBelow = m_iAbove > 0 ? entries[m_iAbove - 1].GetSortKey() : 0;
    m_keyAbove = m_iAbove < count ? entries[m_iAbove].GetSortKey() : 0;
    return false;
}
