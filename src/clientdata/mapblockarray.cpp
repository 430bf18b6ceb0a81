#include "clientdata/mapblockarray.h"

#include "clientdata/slabpool.h"

#include <bit>
#include <cstring>
#include <new>

namespace {

// Set bits of a word. std::popcount is a library call where the target has no instruction for it.
int CountBits(uint64_t bits)
{
    bits -= (bits >> 1) & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return int((bits * 0x0101010101010101u) >> 56);
}

// Asks for memory the next steps will touch, so its delay overlaps the work before them.
inline void PrefetchToRead(const void* memory)
{
#if defined(__GNUC__)
    __builtin_prefetch(memory, 0);
#else
    (void)memory;
#endif
}

inline void PrefetchToWrite(const void* memory)
{
#if defined(__GNUC__)
    __builtin_prefetch(memory, 1);
#else
    (void)memory;
#endif
}

} // namespace

// Never destroyed: arrays that still hold blocks at exit return their tables to it.
CSlabPool& CMapBlockArray::SlotTablePool()
{
    static CSlabPool* pool = new CSlabPool(sizeof(CSlot) * SLOT_QTY, alignof(CSlot));
    return *pool;
}

void CMapBlockArray::TrimSlotStorage()
{
    SlotTablePool().Trim();
}

void CMapBlockArray::ReturnSlotsWhenUnused()
{
    if (m_pSlots != nullptr && m_freeSlots == ~uint64_t(0)) {
        SlotTablePool().Free(m_pSlots);
        m_pSlots = nullptr;
    }
}

CMapBlockArray::~CMapBlockArray()
{
    DestroyAll();
}

void CMapBlockArray::DestroyAll()
{
    // Slot by slot, in memory order rather than key order: a purge of the whole cache then reads
    // the blocks as a stream.
    for (CVornMapBlock*& element : *this) {
        if (!IsSlot(element))
            delete element;
        element = nullptr;
    }
    // A block without statics holds nothing to free: its slot is simply taken back, unread, which
    // spares most of the purge's memory traffic. Freeing the statics reads the block (their
    // memory is not touched): the blocks are asked for, all of the sector's at once, before the
    // first is freed, so their waits overlap.
    const uint64_t withStatics = ~m_freeSlots & m_withStatics;
    for (uint64_t used = withStatics; used != 0; used &= used - 1)
        PrefetchToRead(SlotBlock(std::countr_zero(used)));
    // Slots hold exactly CVornMapBlock objects: no need to look the destructor up.
    for (uint64_t used = withStatics; used != 0; used &= used - 1)
        SlotBlock(std::countr_zero(used))->CVornMapBlock::~CVornMapBlock();
    m_freeSlots = ~uint64_t(0);
    m_withStatics = 0;
    m_live = 0;
    // The array's storage stays for the loads until the next purge, which gives it back if the
    // array is still empty then, as the pools do with the slot tables.
    RemoveAllKeepStorage();
    ReturnSlotsWhenUnused();
}

CVornMapBlock* CMapBlockArray::CreateBlock(int x, int y)
{
    if (m_pSlots == nullptr) {
        m_pSlots = static_cast<CSlot*>(SlotTablePool().Allocate());
        m_freeSlots = ~uint64_t(0);
    }
    // A sector has 64 places and a block not yet cached has a place of its own, so a slot is free.
    if (m_freeSlots == 0)
        return nullptr;
    int slot = std::countr_zero(m_freeSlots);
    m_freeSlots &= m_freeSlots - 1;
    if (m_freeSlots != 0) {
        // The slot the sector's next block will take: a load fills its first four cache lines.
        const char* next = reinterpret_cast<const char*>(&m_pSlots[std::countr_zero(m_freeSlots)]);
        for (int line = 0; line < 4; ++line)
            PrefetchToWrite(next + line * 64);
    }
    return new (&m_pSlots[slot]) CVornMapBlock(x, y);
}

void CMapBlockArray::InsertBlock(CVornMapBlock* block)
{
    int place = PlaceOf(block->x, block->y);
    uint64_t bit = uint64_t(1) << place;
    if (GetCount() == 0) {
        // Room for the whole sector at once: the array grows no more while the sector fills.
        SetCount(SLOT_QTY);
        SetCount(1);
        (*this)[0] = block;
    } else {
        // The blocks before it in the array are exactly those of the live places before its own.
        // The array holds plain pointers: they move up by one without the element hooks.
        const int at = CountBits(m_live & (bit - 1));
        const int count = GetCount();
        AppendElement(block);
        CVornMapBlock** elements = &(*this)[0];
        std::memmove(elements + at + 1, elements + at, sizeof(*elements) * size_t(count - at));
        elements[at] = block;
    }
    m_live |= bit;
    int slot = int(reinterpret_cast<CSlot*>(block) - m_pSlots);
    m_slotOfPlace[place] = uint8_t(slot);
    if (block->GetStaticCount() > 0)
        m_withStatics |= uint64_t(1) << slot;
}

void CMapBlockArray::DestroyBlock(CVornMapBlock* block)
{
    DestroyInArray(block);
    ReturnSlotsWhenUnused();
}

void CMapBlockArray::DestroyInArray(CVornMapBlock* block)
{
    if (block == nullptr)
        return;
    if (IsSlot(block)) {
        const CSlot* slot = reinterpret_cast<const CSlot*>(block);
        int place = PlaceOf(block->x, block->y);
        if (((m_live >> place) & 1) && m_slotOfPlace[place] == slot - m_pSlots)
            m_live &= ~(uint64_t(1) << place);
        block->CVornMapBlock::~CVornMapBlock();
        m_freeSlots |= uint64_t(1) << (slot - m_pSlots);
        m_withStatics &= ~(uint64_t(1) << (slot - m_pSlots));
    } else {
        delete block;
    }
}

void CMapBlockArray::ReleaseElements(CVornMapBlock** first, int count)
{
    for (int i = 0; i < count; ++i) {
        if (CVornMapBlock* block = first[i]) {
            first[i] = nullptr;
            DestroyInArray(block);
        }
    }
    ReturnSlotsWhenUnused();
}

void CMapBlockArray::PurgeOlder(uint32_t now, int32_t age)
{
    int count = GetCount();
    if (count == 0) {
        RemoveAll(); // the storage kept since the previous purge goes back
        return;
    }
    if (age < 1) {
        DestroyAll();
        return;
    }
    // Compact in place: the kept blocks close up in their order, the slots behind them are cut off.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        CVornMapBlock*& slot = (*this)[i];
        CVornMapBlock* block = slot;
        slot = nullptr;
        if (int32_t(now - block->m_dwLastAccess) >= age)
            DestroyInArray(block);
        else
            (*this)[kept++] = block;
    }
    if (kept == 0)
        RemoveAllKeepStorage(); // as in DestroyAll
    else
        SetCount(kept);
    ReturnSlotsWhenUnused();
}
