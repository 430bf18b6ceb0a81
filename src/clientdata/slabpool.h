// Equal-sized slots carved from large aligned slabs: a few steps in the slab's own bookkeeping per
// allocation instead of a general heap allocation. A slab that empties is kept for later
// allocations until it has stayed empty through a whole Trim period, so memory freed by one purge
// serves the loads until the next and is given back by the purge after that.
// A pool of huge pages is for records made by the million: its slabs are the size of a huge page,
// and each one after the first is asked to be one, so that filling it takes one fault, not 512.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

class CSlabPool
{
public:
    // Slots start at multiples of `alignment` (a power of two up to 4096).
    explicit CSlabPool(size_t slotSize, size_t alignment = alignof(std::max_align_t), bool hugePages = false);
    ~CSlabPool();
    CSlabPool(const CSlabPool&) = delete;
    CSlabPool& operator=(const CSlabPool&) = delete;

    void* Allocate();
    void Free(void* slot);
    // Gives back the slabs that were already empty at the previous Trim.
    void Trim();
    // Takes over every slab of the other pool, with its slots in use and free, which must be of the
    // same size and slab size; the other pool is left without any. Slots it handed out are then
    // freed here.
    void Adopt(CSlabPool& other);
    // Lets this pool, when it has no slab of its own to fill, take one the lender keeps empty
    // before it makes a new one; the lender may lend to several pools, on threads of their own,
    // as long as it is not used itself meanwhile. Same slot size and slab size.
    void BorrowFrom(CSlabPool* lender) { m_lender = lender; }

    size_t GetSlotSize() const { return m_slotSize; }
    int GetSlabCount() const { return m_slabCount; }

private:
    struct Slab;
    static constexpr size_t SLAB_BYTES = size_t(1) << 20;      // also the alignment, to find a slot's slab
    static constexpr size_t HUGE_SLAB_BYTES = size_t(1) << 21; // a huge page

    // One of the slabs kept empty, taken out of the pool (null when there is none).
    Slab* LendEmpty();
    void Unlink(Slab* slab);
    void PushFront(Slab* slab);
    void FreeList(Slab* list) const;

    size_t m_slotSize;
    size_t m_slabBytes;
    bool m_hugePages;
    size_t m_slotsPerSlab;
    size_t m_bitmapWords;          // of a slab's bitmap of freed slots
    size_t m_firstSlot;            // offset of the first slot in a slab, after its header and bitmap
    Slab* m_partial = nullptr;     // slabs with a free or uncarved slot, linked both ways
    Slab* m_emptyRecent = nullptr; // emptied since the last Trim, linked by `next`
    Slab* m_emptyOld = nullptr;    // empty since before the last Trim
    int m_slabCount = 0;
    CSlabPool* m_lender = nullptr;
    std::mutex m_lendLock; // for the pools that borrow
};
