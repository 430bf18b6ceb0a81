#include "clientdata/mapblockcache.h"

#include <memory>

CMapBlockCache g_MapBlockCache;

CVornMapBlock* CMapBlockCache::GetMapBlock(int x, int y)
{
    if (x < 0 || x >= MAP_SIZE_X || y < 0 || y >= MAP_SIZE_Y)
        return nullptr;
    int px = x & ~(BLOCK_SIZE - 1);
    int py = y & ~(BLOCK_SIZE - 1);
    CMapBlockArray& blocks = m_Sectors[(y / SECTOR_SIZE) * SECTOR_COLS + x / SECTOR_SIZE];
    int compare;
    int index = blocks.FindNearest(CPointSort::MakeSortKey(px, py), compare);
    if (compare == 0) {
        CVornMapBlock* block = blocks[index];
        block->Touch();
        return block;
    }
    auto block = std::make_unique<CVornMapBlock>(px, py);
    try {
        block->Load(px / BLOCK_SIZE, py / BLOCK_SIZE);
    } catch (...) {
        return nullptr;
    }
    blocks.InsertAt(compare > 0 ? index + 1 : index, block.get());
    return block.release();
}

void CMapBlockCache::PurgeMapBlocks(int32_t age)
{
    uint32_t now = GetTickCount32();
    for (CMapBlockArray& blocks : m_Sectors)
        blocks.PurgeOlder(now, age);
}

int CMapBlockCache::GetBlockCount() const
{
    int count = 0;
    for (const CMapBlockArray& blocks : m_Sectors)
        count += blocks.GetCount();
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
