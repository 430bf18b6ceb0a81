// One find of the tile search: a static object on the map, and the texts and order of its row.
#pragma once

#include <cstdint>
#include <string>

struct CTileFind
{
    int16_t x = 0; // map cell: the block's north-west cell plus the record's cell within the block
    int16_t y = 0;
    int8_t z = 0;
    uint16_t id = 0; // item tile id
};

// "(%d,%d,%d) %04xh (%s)", or "(%d,%d,%d) %04xh" without a name (null): the row of a static
// object, for the tile search (map cell) and the Block Statics window (cell within the block).
std::string FormatStaticRow(int x, int y, int z, unsigned id, const char* name);

// A key that orders finds as their rows' texts order, character by character, up to the name:
// "(1027,…" before "(200,…", "-5" before "-50" before "5". Finds with equal keys differ at most
// in their names.
struct CTileFindKey
{
    uint64_t cell = 0; // the texts of x and y
    uint64_t rest = 0; // the text of z, then the id

    friend bool operator<(const CTileFindKey& a, const CTileFindKey& b)
    {
        return a.cell != b.cell ? a.cell < b.cell : a.rest < b.rest;
    }
    friend bool operator==(const CTileFindKey& a, const CTileFindKey& b)
    {
        return a.cell == b.cell && a.rest == b.rest;
    }
};

CTileFindKey MakeTileFindKey(const CTileFind& find);

// The order of the decimal text of a 16-bit number among all such texts ("-1" < "-10" < "0" <
// "1" < "10" < "2"), as a number below 13^6.
uint32_t DecimalTextRank(int value);
