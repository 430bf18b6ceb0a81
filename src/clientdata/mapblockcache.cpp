/*
 * Finds a cell's block in its sector's array, or else loads it and puts it there. A new block is
 * created, loaded and inserted in that order, and a failure while loading gives its slot back. The
 * free functions at the end pass their calls to the one global cache.
 */
#include "clientdata/mapblockcache.h"

CMapBlockCache g_MapBlockCache;

CVornMapBlock* CMapBlockCache::GetMapBlock(int x, int y)
{
    if (x < 0 || x >= MAP_SIZE_X || y < 0 || y >= MAP_SIZE_Y)
        return nullptr;
    int px = x & ~(BLOCK_SIZE - 1);
    int py = y & ~(BLOCK_SIZE - 1);
    // Cell (70, 130) has its block at (64, 128) and lies in sector 2 * 96 + 1 = 193.
    int sector = (y / SECTOR_SIZE) * SECTOR_COLS + x / SECTOR_SIZE;
    if (m_pSectors != nullptr) {
        if (CVornMapBlock* block = m_pSectors[sector].FindBlock(px, py)) {
            block->Touch();
            return block;
        }
    }
    // Any failure, a lack of memory included, leaves a block without data: drawn black, tried again
    // on the next request.
    CMapBlockArray* blocks = nullptr;
    CVornMapBlock* block = nullptr;
    try {
        blocks = &GetSectors()[sector];
        block = blocks->CreateBlock(px, py);
        if (block == nullptr)
            return nullptr;
        const CClientSource& source = CClientSource::Program();
        const uint32_t n = uint32_t((px / BLOCK_SIZE) * BLOCK_ROWS + py / BLOCK_SIZE);
        const bool unpatched =
            !m_MapPatches.HasPatch(n, source.GetPatches()) && !m_StaticsPatches.HasPatch(n, source.GetPatches());
        block->Load(px / BLOCK_SIZE, py / BLOCK_SIZE, source, unpatched);
    } catch (...) {
        // The block is still null when CreateBlock itself threw, which DestroyBlock accepts.
        if (blocks != nullptr)
            blocks->DestroyBlock(block);
        return nullptr;
    }
    // Inserted only once loaded: InsertBlock reads the static count to mark slots whose statics a
    // purge must free.
    blocks->InsertBlock(block);
    return block;
}

void CMapBlockCache::PurgeMapBlocks(int32_t age)
{
    uint32_t now = GetTickCount32();
    if (m_pSectors != nullptr)
        for (int sector = 0; sector < SECTOR_QTY; ++sector)
            m_pSectors[sector].PurgeOlder(now, age);
    CMapBlockArray::TrimSlotStorage();
    CVornStaticsBlock::TrimStaticsStorage();
}

int CMapBlockCache::GetBlockCount() const
{
    int count = 0;
    if (m_pSectors != nullptr)
        for (int sector = 0; sector < SECTOR_QTY; ++sector)
            count += m_pSectors[sector].GetCount();
    return count;
}

CVornMapBlock* GetMapBlock(int x, int y)
{
    return g_MapBlockCache.GetMapBlock(x, y);
}

void PurgeMapBlocks(int32_t age)
{
    g_MapBlockCache.PurgeMapBlocks(age);
}
