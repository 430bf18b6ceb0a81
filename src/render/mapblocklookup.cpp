#include "render/mapblocklookup.h"

#include "clientdata/mapblockcache.h"
#include "clientdata/tickcount.h"

CMapBlockLookup::CMapBlockLookup() : m_dwTick(GetTickCount32()) {}

CVornMapBlock* CMapBlockLookup::Get(int x, int y)
{
    if (x < 0 || x >= MAP_SIZE_X || y < 0 || y >= MAP_SIZE_Y)
        return nullptr;
    int px = x & ~(BLOCK_SIZE - 1);
    int py = y & ~(BLOCK_SIZE - 1);
    int sectorRow = y / SECTOR_SIZE;
    int sectorCol = x / SECTOR_SIZE;
    if (sectorRow != m_iSectorRow) {
        m_iSectorRow = sectorRow;
        m_LastIndex.fill(-1);
    }
    CMapBlockArray& blocks = g_MapBlockCache.GetSectorBlocks(sectorRow * SECTOR_COLS + sectorCol);
    int index = m_LastIndex[sectorCol] + 1;
    if (index >= blocks.GetCount() || blocks[index]->x != px || blocks[index]->y != py) {
        int compare;
        index = blocks.FindNearest(CPointSort::MakeSortKey(px, py), compare);
        if (compare != 0) {
            // Loading inserts the block, which moves the places after it.
            m_LastIndex[sectorCol] = -1;
            return GetMapBlock(x, y);
        }
    }
    CVornMapBlock* block = blocks[index];
    block->m_dwLastAccess = m_dwTick;
    m_LastIndex[sectorCol] = index;
    if (index + BLOCK_SIZE < blocks.GetCount()) {
        // A sector's blocks lie 8 to a row: this is most likely the block the fill asks for one row
        // of blocks later. Fetching what it reads of it now hides the memory's delay then.
        const CVornMapBlock* below = blocks[index + BLOCK_SIZE];
        __builtin_prefetch(below);
        __builtin_prefetch(&below->m_wColorKey);
        __builtin_prefetch(below->m_wCellColors + 32);
        __builtin_prefetch(&below->m_dwLastAccess, 1);
    }
    return block;
}
