#include "clientdata/slabpool.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>

#ifdef _WIN32
#include <malloc.h>
#else
#include <sys/mman.h>
#endif

// The slab's header, followed by its bitmap of freed slots (bit i of word i / 64: slot i is free
// again). A free sets a bit here rather than writing into the slot, so freeing many slots touches
// the few lines of their slabs' bitmaps, not the slots' own memory.
struct CSlabPool::Slab
{
    Slab* next;
    Slab* prev;
    size_t live;   // slots handed out
    size_t carved; // slots ever handed out from the fresh end
    size_t freed;  // slots free again: set bits of the bitmap
    size_t lowest; // no bitmap word before this one has a set bit

    uint64_t* Bitmap() { return reinterpret_cast<uint64_t*>(this + 1); }
};

namespace {

size_t RoundUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// Slabs come straight from the system, so a slab given back leaves the process at once.
// `prefault`: the slab's pages are made at once, in one call rather than by a fault each, and
// with `hugePages` as one huge page where the system has them to give.
void* AllocateAligned(size_t size, bool prefault, bool hugePages)
{
#ifdef _WIN32
    (void)prefault;
    (void)hugePages;
    return _aligned_malloc(size, size);
#else
    // Twice the size, then the parts before and after the aligned slab are unmapped.
    void* mapped = mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    uintptr_t aligned = (start + size - 1) & ~(uintptr_t(size) - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (aligned + size < start + 2 * size)
        munmap(reinterpret_cast<void*>(aligned + size), start + 2 * size - (aligned + size));
#ifdef MADV_HUGEPAGE
    if (prefault && hugePages)
        madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#else
    (void)hugePages;
#endif
#ifdef MADV_POPULATE_WRITE
    // A kernel without the call faults the pages in as they are touched.
    if (prefault)
        madvise(reinterpret_cast<void*>(aligned), size, MADV_POPULATE_WRITE);
#else
    (void)prefault;
#endif
    return reinterpret_cast<void*>(aligned);
#endif
}

void FreeAligned(void* memory, size_t size)
{
#ifdef _WIN32
    (void)size;
    _aligned_free(memory);
#else
    munmap(memory, size);
#endif
}

} // namespace

CSlabPool::CSlabPool(size_t slotSize, size_t alignment, bool hugePages)
    : m_slotSize(RoundUp(slotSize < sizeof(void*) ? sizeof(void*) : slotSize, alignment)),
      m_slabBytes(hugePages ? HUGE_SLAB_BYTES : SLAB_BYTES), m_hugePages(hugePages)
{
    // The most slots whose bitmap, after the header, leaves room for them.
    m_slotsPerSlab = (m_slabBytes - sizeof(Slab)) / m_slotSize;
    for (;;) {
        m_bitmapWords = (m_slotsPerSlab + 63) / 64;
        m_firstSlot = RoundUp(sizeof(Slab) + m_bitmapWords * sizeof(uint64_t), alignment);
        if (m_firstSlot + m_slotsPerSlab * m_slotSize <= m_slabBytes)
            break;
        --m_slotsPerSlab;
    }
}

CSlabPool::~CSlabPool()
{
    // Slabs with live slots stay with their slots.
    FreeList(m_emptyRecent);
    FreeList(m_emptyOld);
}

void CSlabPool::FreeList(Slab* list) const
{
    while (list) {
        Slab* next = list->next;
        FreeAligned(list, m_slabBytes);
        list = next;
    }
}

void CSlabPool::Unlink(Slab* slab)
{
    if (slab->prev)
        slab->prev->next = slab->next;
    else
        m_partial = slab->next;
    if (slab->next)
        slab->next->prev = slab->prev;
    slab->next = slab->prev = nullptr;
}

void CSlabPool::PushFront(Slab* slab)
{
    slab->prev = nullptr;
    slab->next = m_partial;
    if (m_partial)
        m_partial->prev = slab;
    m_partial = slab;
}

void* CSlabPool::Allocate()
{
    Slab* slab = m_partial;
    if (slab == nullptr) {
        Slab*& kept = m_emptyRecent ? m_emptyRecent : m_emptyOld;
        slab = kept;
        if (slab) {
            kept = slab->next;
        } else if (m_lender != nullptr && (slab = m_lender->LendEmpty()) != nullptr) {
            ++m_slabCount;
        } else {
            // A pool that needs a further slab is being filled by a load, which fills the new one
            // from its start to its end too; a pool's first slab is made page by page, so that
            // a small world keeps only the pages it uses.
            slab = static_cast<Slab*>(AllocateAligned(m_slabBytes, m_slabCount > 0, m_hugePages));
            if (slab == nullptr)
                throw std::bad_alloc();
            ++m_slabCount;
        }
        *slab = Slab{nullptr, nullptr, 0, 0, 0, 0};
        std::fill_n(slab->Bitmap(), m_bitmapWords, uint64_t(0));
        PushFront(slab);
    }
    size_t index;
    if (slab->freed != 0) {
        uint64_t* bitmap = slab->Bitmap();
        size_t word = slab->lowest;
        while (bitmap[word] == 0)
            ++word;
        slab->lowest = word;
        index = word * 64 + size_t(std::countr_zero(bitmap[word]));
        bitmap[word] &= bitmap[word] - 1;
        --slab->freed;
    } else {
        index = slab->carved++;
    }
    ++slab->live;
    if (slab->freed == 0 && slab->carved == m_slotsPerSlab)
        Unlink(slab); // full
    return reinterpret_cast<char*>(slab) + m_firstSlot + index * m_slotSize;
}

void CSlabPool::Free(void* slot)
{
    if (slot == nullptr)
        return;
    Slab* slab = reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(slot) & ~(m_slabBytes - 1));
    bool wasFull = slab->freed == 0 && slab->carved == m_slotsPerSlab;
    size_t index = (static_cast<char*>(slot) - reinterpret_cast<char*>(slab) - m_firstSlot) / m_slotSize;
    slab->Bitmap()[index / 64] |= uint64_t(1) << (index % 64);
    slab->lowest = std::min(slab->lowest, index / 64);
    ++slab->freed;
    --slab->live;
    if (wasFull)
        PushFront(slab);
    if (slab->live == 0) {
        Unlink(slab);
        slab->next = m_emptyRecent;
        m_emptyRecent = slab;
    }
}

void CSlabPool::Trim()
{
    for (Slab* slab = m_emptyOld; slab; slab = slab->next)
        --m_slabCount;
    FreeList(m_emptyOld);
    m_emptyOld = m_emptyRecent;
    m_emptyRecent = nullptr;
}

CSlabPool::Slab* CSlabPool::LendEmpty()
{
    std::lock_guard<std::mutex> lock(m_lendLock);
    Slab*& kept = m_emptyRecent ? m_emptyRecent : m_emptyOld;
    Slab* slab = kept;
    if (slab) {
        kept = slab->next;
        --m_slabCount;
    }
    return slab;
}

void CSlabPool::Adopt(CSlabPool& other)
{
    // Full slabs are in no list: they only count.
    while (Slab* slab = other.m_partial) {
        other.Unlink(slab);
        PushFront(slab);
    }
    for (Slab** list : {&other.m_emptyRecent, &other.m_emptyOld}) {
        while (Slab* slab = *list) {
            *list = slab->next;
            slab->next = m_emptyRecent;
            m_emptyRecent = slab;
        }
    }
    m_slabCount += other.m_slabCount;
    other.m_slabCount = 0;
}
