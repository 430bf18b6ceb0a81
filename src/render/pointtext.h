// The text of a map point in the status line: plain "x,y" or a sextant reading, as the Sextant
// setting chooses. Sextant readings count degrees and minutes from the centre cell (1323, 1624);
// 360 degrees span 4096 rows and 5120 columns.
#pragma once

#include "foundation/cpointmap.h"

inline constexpr int SEXTANT_CENTER_X = 1323;
inline constexpr int SEXTANT_CENTER_Y = 1624;
// Buffers given to the functions below hold at least this many bytes.
inline constexpr int POINT_TEXT_SIZE = 48;

// "%d,%d" of x and y, or the sextant reading when Sextant is on; z is not shown. Without a buffer
// the text goes into a temporary string.
const char* GetPointText(const CPointMap& point, char* buffer = nullptr);

// "%d°%d'%c %d°%d'%c": latitude degrees, minutes, N or S, longitude degrees, minutes, W or E; the
// degree sign is the single byte 0xB0 (0xF8 in code page 852). Degrees are not wrapped at 180.
const char* FormatSextant(const CPointMap& point, char* buffer);
