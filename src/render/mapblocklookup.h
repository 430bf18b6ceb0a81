// Looks up the blocks of one image fill: what GetMapBlock answers, but with the tick count read
// once when the lookup starts rather than once a block (a clock read costs more than finding a
// cached block), and with the memory of the block one row below fetched ahead, since the fill asks
// for it one row of blocks later. Misses go to GetMapBlock, which loads them.
#pragma once

#include <cstdint>

class CVornMapBlock;

class CMapBlockLookup
{
public:
    CMapBlockLookup();

    // What GetMapBlock(x, y) answers: the block holding the cell, marked used, or null. With
    // `remaking`, the fill is making cell values afresh, so the terrain of the block below is
    // fetched ahead too.
    CVornMapBlock* Get(int x, int y, bool remaking = false);

private:
    uint32_t m_dwTick;
};
