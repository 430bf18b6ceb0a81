// The tile id range of a search, read from the texts a user typed.
#pragma once

#include <cstdint>

// An id as the search reads it: a text that begins with "0" and whose second character is not
// "." is hexadecimal after that leading 0 ("01F" is 31, "0x1F" is 0); any other text is decimal
// (optional sign, digits up to the first other character, 0 when there are none).
int32_t ReadTileId(const char* text);

// The ends of a search as typed: a high end of 0 takes the low end, a low end of 0 the high end,
// and ends the wrong way round are swapped. False when both are 0: nothing is searched.
bool NormaliseTileRange(int32_t& low, int32_t& high);
