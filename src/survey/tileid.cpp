/*
 * Parses typed tile ids and orders the two ends of a range.
 */
#include "survey/tileid.h"

#include "foundation/textutil.h"

#include <utility>

int32_t ReadTileId(const char* text)
{
    if (text == nullptr)
        return 0;
    if (text[0] == '0' && text[1] != '.')
        return int32_t(ParseHex(text + 1));
    return ParseDecimal(text);
}

bool NormaliseTileRange(int32_t& low, int32_t& high)
{
    // 5 and 0 become 5 to 5; 9 and 4 become 4 to 9.
    if (high == 0)
        high = low;
    if (low == 0)
        low = high;
    if (high < low)
        std::swap(low, high);
    return low != 0 || high != 0;
}
