// The client's radar colour table, radarcol.mul: one 16-bit 5-5-5 colour per terrain tile id and,
// from entry 0x4000 on, per item tile id. Entries are read from the open file when needed.
#pragma once

#include <cstdint>

inline constexpr uint16_t RADARCOL_ITEM_BASE = 0x4000; // entry of item tile id i is 0x4000 + i

// Entry `index` of radarcol.mul; 0 (black) when it cannot be read.
uint16_t ReadRadarColor(uint16_t index);
