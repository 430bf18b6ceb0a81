// Looks up the blocks of one image fill, one after another along the rows of the view. A sector's
// array in the block cache is ordered by row, then column, so the block after the last one found in
// a sector is usually the next one asked for there (the next in its row, or the first of its next
// row); only when it is not is the array searched. Hits are marked used with the tick count read
// when the lookup starts; misses go to GetMapBlock, which loads them.
#pragma once

#include "foundation/mapconst.h"

#include <array>
#include <cstdint>

class CVornMapBlock;

class CMapBlockLookup
{
public:
    CMapBlockLookup();

    // What GetMapBlock(x, y) answers: the block holding the cell, marked used, or null.
    CVornMapBlock* Get(int x, int y);

private:
    uint32_t m_dwTick;
    int m_iSectorRow = -1;                    // the sector row of the last request
    std::array<int, SECTOR_COLS> m_LastIndex; // per sector of that row: place of the last hit
};
