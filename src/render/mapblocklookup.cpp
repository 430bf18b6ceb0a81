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
    return block;
}
