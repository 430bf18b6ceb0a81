#include "survey/tilefind.h"

#include <cstdio>
#include <vector>

std::string FormatStaticRow(int x, int y, int z, unsigned id, const char* name)
{
    char text[96];
    if (name != nullptr)
        std::snprintf(text, sizeof text, "(%d,%d,%d) %04xh (%s)", x, y, z, id, name);
    else
        std::snprintf(text, sizeof text, "(%d,%d,%d) %04xh", x, y, z, id);
    return text;
}

namespace {

uint32_t ComputeDecimalTextRank(int value)
{
    // Six places for the up to six characters of "-32768"; each holds 0 past the end of the text,
    // 1 for "-" and 2 to 11 for the digits, so a text that ends first sorts first, as it does
    // when the text is followed by "," or ")", which sort below "-" and the digits.
    uint32_t codes[6];
    int length = 0;
    if (value < 0)
        codes[length++] = 1;
    uint32_t magnitude = value < 0 ? uint32_t(-int64_t(value)) : uint32_t(value);
    uint32_t digits[5];
    int count = 0;
    do {
        digits[count++] = magnitude % 10;
        magnitude /= 10;
    } while (magnitude != 0 && count < 5);
    while (count > 0)
        codes[length++] = digits[--count] + 2;
    uint32_t rank = 0;
    for (int place = 0; place < 6; ++place)
        rank = rank * 13 + (place < length ? codes[place] : 0);
    return rank;
}

} // namespace

uint32_t DecimalTextRank(int value)
{
    // Sorting finds makes the keys of every comparison: the ranks of all 16-bit values are made
    // once, on the first call.
    static const std::vector<uint32_t> ranks = [] {
        std::vector<uint32_t> table(0x10000);
        for (int v = -0x8000; v < 0x8000; ++v)
            table[size_t(v + 0x8000)] = ComputeDecimalTextRank(v);
        return table;
    }();
    return value >= -0x8000 && value < 0x8000 ? ranks[size_t(value + 0x8000)] : ComputeDecimalTextRank(value);
}

CTileFindKey MakeTileFindKey(const CTileFind& find)
{
    // Ids are four hexadecimal digits, whose text order is their numeric order.
    return CTileFindKey{(uint64_t(DecimalTextRank(find.x)) << 32) | DecimalTextRank(find.y),
                        (uint64_t(DecimalTextRank(find.z)) << 16) | find.id};
}
