/*
 * Finds the cached block of a map cell and stamps it with one tick taken at construction, so a run
 * of lookups reads the clock once. A cell off the map gives null, and a block not in the cache is
 * left to GetMapBlock.
 */
#include "render/mapblocklookup.h"

#include "clientdata/mapblockcache.h"
#include "clientdata/tickcount.h"
#include "foundation/mapconst.h"

CMapBlockLookup::CMapBlockLookup() : m_dwTick(GetTickCount32()) {}

CVornMapBlock* CMapBlockLookup::Get(int x, int y, bool remaking)
{
    if (x < 0 || x >= MAP_SIZE_X || y < 0 || y >= MAP_SIZE_Y)
        return nullptr;
    int px = x & ~(BLOCK_SIZE - 1);
    int py = y & ~(BLOCK_SIZE - 1);
    int sector = (y / SECTOR_SIZE) * SECTOR_COLS + x / SECTOR_SIZE;
    CMapBlockArray& blocks = g_MapBlockCache.GetSectorBlocks(sector);
    CVornMapBlock* block = blocks.FindBlock(px, py);
    if (block == nullptr)
        return GetMapBlock(x, y);
    block->m_dwLastAccess = m_dwTick;
    // The block below may belong to the next sector row; at the map's bottom there is none.
    int below = py + BLOCK_SIZE;
    const CVornMapBlock* later =
        below % SECTOR_SIZE != 0 ? blocks.FindBlock(px, below)
        : below < MAP_SIZE_Y     ? g_MapBlockCache.GetSectorBlocks(sector + SECTOR_COLS).FindBlock(px, below)
                                 : nullptr;
    if (later != nullptr) {
        __builtin_prefetch(&later->m_wColorKey, 1);
        // The 64 values fill 128 bytes; fetching the last one too covers an array that straddles a
        // third cache line.
        __builtin_prefetch(later->m_wCellColors);
        __builtin_prefetch(later->m_wCellColors + 32);
        __builtin_prefetch(later->m_wCellColors + 63);
        if (remaking)
            for (int offset = 0; offset < CVornMapBlock::TERRAIN_SIZE; offset += 64)
                __builtin_prefetch(later->m_Terrain + offset);
    }
    return block;
}
