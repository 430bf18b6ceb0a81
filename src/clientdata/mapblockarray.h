// The map blocks cached for one sector of the world: at most its 8 x 8 blocks, owned, in ascending
// order of their positions' sort keys (row, then column). The world's sector record refers to its
// array. Blocks enter it only through the block cache (CreateBlock, then InsertBlock).
//
// The blocks live side by side in a table of 64 slots, taken in the order the blocks are loaded, so
// a purge walks one short stretch of memory; a map from block position to slot and a bit per
// position find a block and its sorted place without a search. The table is taken from a pool with
// the first block and returned when the sector has none left; the pool keeps what a purge returns
// for the loads until the next purge, which gives it back to the system. The array's own storage
// is kept and given back the same way.
#pragma once

#include "clientdata/vornmapblock.h"
#include "foundation/cobpointsortarray.h"

#include <cstdint>

class CSlabPool;

class CMapBlockArray : public CObPointSortArray<CVornMapBlock*>
{
public:
    static constexpr int SLOT_QTY = 64; // the 8 x 8 blocks of a sector

    CMapBlockArray() = default;
    ~CMapBlockArray() override;

    // The cached block whose north-west cell is (x, y), a block of this sector, or null.
    CVornMapBlock* FindBlock(int x, int y) const
    {
        int place = PlaceOf(x, y);
        return (m_live >> place) & 1 ? reinterpret_cast<CVornMapBlock*>(&m_pSlots[m_slotOfPlace[place]])
                                     : nullptr;
    }
    // Whether every block of `places` (bit p: the block of place p, row * 8 + column within the
    // sector) is cached.
    bool HoldsAll(uint64_t places) const { return (m_live & places) == places; }
    // A new block at (x, y), a block of this sector that is not cached; it is not in the array yet.
    // Null only when no slot is free, which the cache never lets happen.
    CVornMapBlock* CreateBlock(int x, int y);
    // Puts a block made by CreateBlock at its sorted place; the array owns it from then on.
    void InsertBlock(CVornMapBlock* block);
    // Destroys a block made by CreateBlock that was not inserted.
    void DestroyBlock(CVornMapBlock* block);

    // Destroys, keeping the others in order, every block not used for at least `age` milliseconds at
    // tick `now` (a signed 32-bit difference); an age below 1 destroys all.
    void PurgeOlder(uint32_t now, int32_t age);

    // Whether the slot table is taken (for tests of the memory rule).
    bool HasSlots() const { return m_pSlots != nullptr; }

    // Gives back the pooled slot tables that stayed unused since the previous call.
    static void TrimSlotStorage();

protected:
    void ReleaseElements(CVornMapBlock** first, int count) override;

private:
    struct alignas(64) CSlot // a block starts on a cache line
    {
        unsigned char bytes[sizeof(CVornMapBlock)];
    };

    bool IsSlot(const CVornMapBlock* block) const
    {
        const CSlot* slot = reinterpret_cast<const CSlot*>(block);
        return m_pSlots != nullptr && slot >= m_pSlots && slot < m_pSlots + SLOT_QTY;
    }
    CVornMapBlock* SlotBlock(int slot) const { return reinterpret_cast<CVornMapBlock*>(&m_pSlots[slot]); }
    void DestroyAll();
    void DestroyInArray(CVornMapBlock* block);
    void ReturnSlotsWhenUnused();
    static CSlabPool& SlotTablePool();

    // Places of the blocks within the sector in the order of their sort keys: row, then column.
    static int PlaceOf(int x, int y) { return ((y >> 3) & 7) * 8 + ((x >> 3) & 7); }

    CSlot* m_pSlots = nullptr;
    uint64_t m_freeSlots = ~uint64_t(0);  // bit i set: slot i is free
    uint64_t m_live = 0;                  // bit p set: the block of place p is in the array
    uint64_t m_withStatics = 0;           // bit i set: the block in slot i has statics to free
    uint8_t m_slotOfPlace[SLOT_QTY] = {}; // slot of the block of each live place
};
