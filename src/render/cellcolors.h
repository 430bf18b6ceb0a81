// The pixel values of a map block's 64 cells under a draw mode: what is seen from above at or below
// the clip height, as a radar colour or as a bare tile index. Each block caches the values it made
// with the mode as key, so they are remade only when the mode changes.
#pragma once

#include <cstdint>

class CVornMapBlock;

// The block's 64 cell values (index cy * 8 + cx) for `mode`, made now or taken from the block's
// cache; either way the block counts as used now.
const uint16_t* GetCellColors(CVornMapBlock& block, uint16_t mode);

// The same without marking the block used, for a caller that has just done so.
const uint16_t* MakeCellColors(CVornMapBlock& block, uint16_t mode);
