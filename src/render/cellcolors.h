// The pixel values of a map block's 64 cells under a draw mode: what is seen from above at or below
// the clip height, as a radar colour or as a bare tile index. Each block caches the values it made
// with the mode as key, so they are remade only when the mode changes.
#pragma once

#include <cstddef>
#include <cstdint>

class CRadarColorReader;
class CRadarColorTable;
class CVornMapBlock;

// The block's 64 cell values (index cy * 8 + cx) for `mode`, made now or taken from the block's
// cache; either way the block counts as used now.
const uint16_t* GetCellColors(CVornMapBlock& block, uint16_t mode);

// The same without marking the block used, for a caller that has just done so.
const uint16_t* MakeCellColors(CVornMapBlock& block, uint16_t mode);

// The rule itself, on a block's parts: `terrain` is its 196-byte map0.mul record, `statics` its
// `count` records of 7 bytes; the 64 values go to `values`, row cy of the block from
// values + cy * rowPixels on (so straight into an image), radar colours read through `radar`.
void MakeCellValues(const uint8_t* terrain, const uint8_t* statics, int count, uint16_t mode,
                    const CRadarColorReader& radar, uint16_t* values, size_t rowPixels = 8);
// The same with the radar colours looked up in a table read before: the same values, made faster.
void MakeCellValues(const uint8_t* terrain, const uint8_t* statics, int count, uint16_t mode,
                    const CRadarColorTable& radar, uint16_t* values, size_t rowPixels = 8);
