// Filling the view's map image for a dirty part of the window: each block of the part gets the cell
// values of the current draw mode, blocks that cannot be loaded are black, and blocks with statics
// get the static-block ring when that layer is on.
#pragma once

#include "foundation/cgrect.h"

#include <cstdint>

// Colour of the static-block ring: red 0, green 8, blue 27.
inline constexpr uint16_t STATIC_BLOCK_COLOR = 0x011B;

// Whether cell (cx, cy) of a block, each 0 to 7, lies on the static-block ring: the 6 x 6 square
// ring one cell inside the block's edge.
constexpr bool IsStaticBlockRingCell(int cx, int cy)
{
    return cx >= 1 && cx <= 6 && cy >= 1 && cy <= 6 && (cx == 1 || cx == 6 || cy == 1 || cy == 6);
}

// Fills `image` (capacity bytes) for the dirty rectangle `dirty` of the window, given in pixels at
// the zoom of the settings. The rectangle is replaced by the cells filled, relative to the view
// origin (originX, originY): whole blocks, widened by one block on every side and cut to the view
// of viewWidth x viewHeight cells. The filled part lies at the start of the image, rows of
// (width + 1) rounded down to even pixels. Answers the row length in bytes.
int FillMapImage(CGRect& dirty, uint16_t* image, uint32_t capacity, int originX, int originY, int viewWidth,
                 int viewHeight);
