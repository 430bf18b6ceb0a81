// Equal-sized slots carved from large aligned slabs: a few steps in the slab's own bookkeeping per
// allocation instead of a general heap allocation. A slab that empties is kept for later
// allocations until it has stayed empty through a whole Trim period, so memory freed by one purge
// serves the loads until the next and is given back by the purge after that.
#pragma once

#include <cstddef>
#include <cstdint>

class CSlabPool
{
public:
    // Slots start at multiples of `alignment` (a power of two up to 4096).
    explicit CSlabPool(size_t slotSize, size_t alignment = alignof(std::max_align_t));
    ~CSlabPool();
    CSlabPool(const CSlabPool&) = delete;
    CSlabPool& operator=(const CSlabPool&) = delete;

    void* Allocate();
    void Free(void* slot);
    // Gives back the slabs that were already empty at the previous Trim.
    void Trim();

    size_t GetSlotSize() const { return m_slotSize; }
    int GetSlabCount() const { return m_slabCount; }

private:
    struct Slab;
    static constexpr size_t SLAB_BYTES = size_t(1) << 20; // also the alignment, to find a slot's slab

    void Unlink(Slab* slab);
    void PushFront(Slab* slab);
    static void FreeList(Slab* list);

    size_t m_slotSize;
    size_t m_slotsPerSlab;
    size_t m_bitmapWords;          // of a slab's bitmap of freed slots
    size_t m_firstSlot;            // offset of the first slot in a slab, after its header and bitmap
    Slab* m_partial = nullptr;     // slabs with a free or uncarved slot, linked both ways
    Slab* m_emptyRecent = nullptr; // emptied since the last Trim, linked by `next`
    Slab* m_emptyOld = nullptr;    // empty since before the last Trim
    int m_slabCount = 0;
};
