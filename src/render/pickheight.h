// The height a user sees at a cell, under the current layer and clip settings: the same visibility
// rules the map drawing applies to the terrain and statics of a block.
#pragma once

#include "foundation/cpointbase.h"

#include <cstdint>

// Height nothing is seen at.
inline constexpr int8_t PICK_NOTHING = -127;

// The terrain height of the cell when ShowMap is on and it is not above ClipZ, raised to the
// highest static of the cell at or below ClipZ when ShowStatics is on; PICK_NOTHING when nothing
// is seen or the cell's block cannot be had.
int8_t PickHeight(const CPointBase& point);
