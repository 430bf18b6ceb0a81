/*
 * Holds the look of the demo world's tiles in two tables and turns them into tile data and radar
 * colours. Terrain ids are computed from kind and shade by TerrainId, which both Make functions
 * use, so names and colours land on the same ids; item ids are taken from the table as they stand.
 * The functions are static and keep no state, so they can be called in any order.
 */
#include "demo/demotiles.h"

#include <algorithm>

namespace {

struct CRgb
{
    int r, g, b;
};

// A terrain kind: its name, its shades and the colours of its darkest and lightest shade.
struct CTerrainKindInfo
{
    const char* name;
    // Must be 1 to 16: a kind owns a run of 16 ids, so a 17th shade would fall on the first id of
    // the next kind, and with 0 the clamp in TerrainId would have no valid range.
    int shades;
    CRgb dark;
    CRgb light;
};

// Indexed by EDemoTerrain, so the rows must keep the order of the enum. Some names differ from the
// constants: the row of TERRAIN_ROCK reads "mountain" and that of TERRAIN_STREET "cobblestones".
// Forgetting the row of a new kind still compiles, but leaves the last row with a null name and no
// shades.
constexpr CTerrainKindInfo kTerrainKinds[TERRAIN_KIND_COUNT] = {
    {"void", 1, {0, 0, 0}, {0, 0, 0}},
    {"deep water", 8, {8, 22, 62}, {18, 42, 100}},
    {"water", 8, {20, 48, 108}, {34, 82, 150}},
    {"shallow water", 8, {36, 88, 152}, {78, 150, 196}},
    {"sand", 8, {196, 176, 122}, {240, 226, 176}},
    {"desert", 8, {176, 128, 70}, {228, 178, 112}},
    {"grass", 8, {52, 96, 34}, {132, 176, 78}},
    {"forest floor", 8, {34, 66, 28}, {78, 116, 52}},
    {"jungle", 8, {24, 84, 36}, {66, 140, 62}},
    {"swamp", 8, {52, 66, 42}, {96, 112, 70}},
    {"tundra", 8, {112, 124, 104}, {176, 186, 164}},
    {"snow", 8, {196, 204, 216}, {250, 252, 255}},
    {"dirt", 8, {104, 92, 54}, {150, 136, 86}},
    {"mountain", 8, {72, 64, 58}, {186, 178, 168}},
    {"cobblestones", 8, {118, 114, 108}, {172, 168, 160}},
    {"dirt road", 8, {134, 106, 70}, {184, 156, 112}},
    {"furrows", 8, {96, 64, 36}, {142, 102, 62}},
    {"cave floor", 8, {70, 60, 50}, {120, 104, 88}},
    {"cave rock", 8, {34, 30, 28}, {70, 64, 58}},
    {"dungeon floor", 8, {78, 78, 84}, {130, 130, 138}},
    {"lava", 8, {190, 50, 10}, {255, 170, 40}},
    {"obsidian", 8, {26, 22, 32}, {62, 54, 72}},
    {"marble", 8, {196, 190, 180}, {242, 238, 230}},
    {"mud", 8, {78, 66, 46}, {124, 106, 76}},
    {"ice", 8, {150, 190, 214}, {214, 238, 250}},
};

struct CItemInfo
{
    // The index into the tile data; the radar colour stands at this id plus MUL_TILE_IDS.
    uint16_t id;
    const char* name;
    CRgb colour;
    uint8_t height;
};

// Rows may stand in any order because they are placed by id; of two rows with the same id the
// later one would win. A roof takes three rows, the base id for the sunlit slope, + 1 for the
// shaded slope and + 2 for the ridge, which AddRoof in the town builder relies on.
constexpr CItemInfo kItems[] = {
    {ITEM_OAK_TREE, "oak tree", {28, 78, 30}, 20},
    {ITEM_BIRCH_TREE, "birch tree", {70, 118, 48}, 20},
    {ITEM_PINE_TREE, "pine tree", {22, 60, 40}, 20},
    {ITEM_PALM_TREE, "palm tree", {70, 136, 54}, 20},
    {ITEM_JUNGLE_TREE, "jungle tree", {16, 84, 34}, 20},
    {ITEM_SWAMP_TREE, "swamp tree", {58, 76, 38}, 20},
    {ITEM_DEAD_TREE, "dead tree", {92, 72, 52}, 20},
    {ITEM_CACTUS, "cactus", {86, 140, 84}, 10},
    {ITEM_BUSH, "bush", {46, 104, 38}, 5},
    {ITEM_RED_FLOWERS, "red flowers", {196, 60, 82}, 1},
    {ITEM_YELLOW_FLOWERS, "yellow flowers", {230, 204, 64}, 1},
    {ITEM_REEDS, "reeds", {120, 136, 70}, 4},
    {ITEM_FERN, "fern", {50, 120, 50}, 3},
    {ITEM_MUSHROOMS, "mushrooms", {190, 120, 200}, 2},
    {ITEM_LEAVES, "leaves", {36, 92, 36}, 1},
    {ITEM_SNOWY_PINE, "snowy pine", {104, 134, 122}, 20},
    {ITEM_BOULDER, "boulder", {132, 126, 120}, 6},
    {ITEM_STALAGMITE, "stalagmite", {116, 104, 92}, 10},
    {ITEM_CRYSTAL, "crystal", {120, 210, 236}, 8},
    {ITEM_RUBBLE, "rubble", {104, 98, 92}, 2},
    {ITEM_STONE_WALL, "stone wall", {122, 122, 126}, 20},
    {ITEM_WOODEN_WALL, "wooden wall", {112, 74, 42}, 20},
    {ITEM_PLASTER_WALL, "plaster wall", {206, 194, 164}, 20},
    {ITEM_DUNGEON_WALL, "dungeon wall", {64, 62, 70}, 20},
    {ITEM_PALISADE, "palisade", {98, 70, 40}, 20},
    {ITEM_WINDOW, "window", {160, 196, 220}, 20},
    {ITEM_WOODEN_DOOR, "wooden door", {150, 96, 48}, 20},
    {ITEM_TOWN_WALL, "town wall", {150, 146, 138}, 30},
    {ITEM_WOODEN_FLOOR, "wooden floor", {168, 124, 76}, 0},
    {ITEM_STONE_FLOOR, "stone floor", {160, 156, 146}, 0},
    {ITEM_MARBLE_FLOOR, "marble floor", {228, 224, 214}, 0},
    {ITEM_CARPET, "carpet", {150, 38, 44}, 0},
    {ITEM_WOODEN_BRIDGE, "wooden bridge", {156, 112, 66}, 0},
    {ITEM_STONE_BRIDGE, "stone bridge", {176, 170, 156}, 0},
    {ITEM_BRIDGE_RAILING, "bridge railing", {106, 78, 50}, 5},
    {ITEM_DOCK, "dock planks", {140, 100, 60}, 0},
    {ITEM_RED_ROOF, "red roof tiles", {186, 66, 44}, 10},
    {ITEM_RED_ROOF + 1, "red roof tiles", {132, 44, 32}, 10},
    {ITEM_RED_ROOF + 2, "red roof ridge", {104, 34, 26}, 10},
    {ITEM_SLATE_ROOF, "slate roof", {96, 104, 124}, 10},
    {ITEM_SLATE_ROOF + 1, "slate roof", {62, 68, 84}, 10},
    {ITEM_SLATE_ROOF + 2, "slate roof ridge", {46, 50, 62}, 10},
    {ITEM_THATCH_ROOF, "thatch roof", {206, 174, 98}, 10},
    {ITEM_THATCH_ROOF + 1, "thatch roof", {156, 126, 66}, 10},
    {ITEM_THATCH_ROOF + 2, "thatch roof ridge", {120, 96, 50}, 10},
    {ITEM_SHINGLE_ROOF, "shingle roof", {142, 100, 64}, 10},
    {ITEM_SHINGLE_ROOF + 1, "shingle roof", {98, 68, 42}, 10},
    {ITEM_SHINGLE_ROOF + 2, "shingle roof ridge", {76, 52, 32}, 10},
    {ITEM_COPPER_ROOF, "copper roof", {92, 164, 140}, 10},
    {ITEM_COPPER_ROOF + 1, "copper roof", {58, 118, 100}, 10},
    {ITEM_COPPER_ROOF + 2, "copper roof ridge", {42, 90, 76}, 10},
    {ITEM_TABLE, "table", {128, 86, 48}, 6},
    {ITEM_CHAIR, "chair", {110, 76, 40}, 4},
    {ITEM_BED, "bed", {196, 186, 160}, 4},
    {ITEM_CHEST, "chest", {112, 70, 28}, 4},
    {ITEM_BARREL, "barrel", {124, 82, 40}, 5},
    {ITEM_CRATE, "crate", {164, 130, 78}, 5},
    {ITEM_SHELF, "shelf", {96, 64, 36}, 15},
    {ITEM_COUNTER, "counter", {134, 98, 60}, 6},
    {ITEM_ANVIL, "anvil", {56, 56, 62}, 4},
    {ITEM_FORGE, "forge", {214, 86, 30}, 8},
    {ITEM_OVEN, "oven", {150, 70, 50}, 8},
    {ITEM_FOUNTAIN, "fountain", {96, 168, 226}, 4},
    {ITEM_WELL, "well", {108, 112, 124}, 6},
    {ITEM_RED_STALL, "market stall", {204, 56, 56}, 12},
    {ITEM_BLUE_STALL, "market stall", {58, 92, 190}, 12},
    {ITEM_YELLOW_STALL, "market stall", {226, 188, 52}, 12},
    {ITEM_LAMP_POST, "lamp post", {222, 206, 120}, 15},
    {ITEM_SIGN, "sign", {146, 104, 60}, 8},
    {ITEM_FENCE, "fence", {138, 108, 70}, 5},
    {ITEM_GRAVESTONE, "gravestone", {156, 156, 160}, 4},
    {ITEM_MOONGATE, "moongate", {96, 140, 255}, 20},
    {ITEM_TORCH, "torch", {255, 196, 72}, 4},
    {ITEM_BONES, "bones", {222, 214, 196}, 1},
    {ITEM_SARCOPHAGUS, "sarcophagus", {146, 134, 110}, 6},
    {ITEM_PILLAR, "pillar", {186, 180, 168}, 20},
    {ITEM_CAVE_ENTRANCE, "cave entrance", {20, 16, 14}, 20},
    {ITEM_ALTAR, "altar", {210, 200, 170}, 6},
    {ITEM_STATUE, "statue", {200, 200, 204}, 20},
    {ITEM_STANDING_STONE, "standing stone", {146, 144, 150}, 18},
    {ITEM_HAY_BALE, "hay bale", {214, 186, 96}, 6},
    {ITEM_WHEAT, "wheat", {222, 196, 86}, 3},
    {ITEM_CORN, "corn", {176, 186, 58}, 8},
    {ITEM_CABBAGE, "cabbage", {106, 168, 72}, 2},
    {ITEM_PUMPKINS, "pumpkins", {226, 128, 36}, 2},
    {ITEM_VINES, "grape vines", {92, 120, 56}, 6},
};

// Goes from a at step 0 to b at step steps - 1 in whole numbers. The red of grass runs from 52 to
// 132 over 8 shades, so shade 3 gets 52 + 80 * 3 / 7 = 86. A single step returns a, which also
// avoids a division by zero.
CRgb Blend(CRgb a, CRgb b, int step, int steps)
{
    if (steps <= 1)
        return a;
    return {a.r + (b.r - a.r) * step / (steps - 1), a.g + (b.g - a.g) * step / (steps - 1),
            a.b + (b.b - a.b) * step / (steps - 1)};
}

} // namespace

int CDemoTiles::ShadeCount(EDemoTerrain kind)
{
    return kTerrainKinds[kind].shades;
}

// Grass is kind 6, so shade 3 gives 6 * 16 + 3 = 99, and shade 12 is clamped to 7 and gives 103.
// The void has one shade, so any shade gives id 0.
uint16_t CDemoTiles::TerrainId(EDemoTerrain kind, int shade)
{
    shade = std::clamp(shade, 0, kTerrainKinds[kind].shades - 1);
    return uint16_t(kind * 16 + shade);
}

uint16_t CDemoTiles::Rgb555(int red, int green, int blue)
{
    // Scales 0 to 255 down to 0 to 31; the added 127 rounds to the nearest step, so 128 becomes
    // 4095 / 255 = 16. The colour (255, 128, 0) packs to 31 << 10 | 16 << 5 = 0x7E00. Values out
    // of range are clamped first, or they would spill into the bits of the neighbouring colour.
    auto five = [](int value) { return (std::clamp(value, 0, 255) * 31 + 127) / 255; };
    return uint16_t(five(red) << 10 | five(green) << 5 | five(blue));
}

// Fills both sections by id and leaves the ids between the runs as empty entries. The water test
// works as a range because the three water kinds stand side by side in EDemoTerrain; a kind
// inserted between them would become wet as well.
CMulTileData CDemoTiles::MakeTileData()
{
    CMulTileData tiles;
    // Room for 16 ids per kind, 25 * 16 = 400 entries, though most kinds fill just the first 8 of
    // their run.
    tiles.land.resize(TERRAIN_KIND_COUNT * 16);
    for (int kind = 0; kind < TERRAIN_KIND_COUNT; ++kind) {
        for (int shade = 0; shade < kTerrainKinds[kind].shades; ++shade) {
            CMulLandTile& tile = tiles.land[TerrainId(EDemoTerrain(kind), shade)];
            tile.name = kTerrainKinds[kind].name;
            // Water and lava are wet, the void is impassable, as the client's flags would say.
            if (kind == TERRAIN_VOID)
                tile.qwFlags = 0x40;
            else if (kind >= TERRAIN_DEEP_WATER && kind <= TERRAIN_SHALLOW_WATER)
                tile.qwFlags = 0x80;
        }
    }
    // The table is not sorted, so the size comes from a search. The highest id is ITEM_VINES,
    // 0x2E4, which gives 741 entries.
    uint16_t highest = 0;
    for (const CItemInfo& item : kItems)
        highest = std::max(highest, item.id);
    tiles.items.resize(highest + 1);
    for (const CItemInfo& item : kItems) {
        CMulItemTile& tile = tiles.items[item.id];
        tile.name = item.name;
        tile.bHeight = item.height;
        tile.bWeight = 255;
    }
    return tiles;
}

std::vector<uint16_t> CDemoTiles::MakeRadarColours()
{
    // Ids without a row keep 0, which is black in this format.
    std::vector<uint16_t> colours(MUL_RADAR_COLOURS, 0);
    for (int kind = 0; kind < TERRAIN_KIND_COUNT; ++kind) {
        const CTerrainKindInfo& info = kTerrainKinds[kind];
        for (int shade = 0; shade < info.shades; ++shade) {
            CRgb rgb = Blend(info.dark, info.light, shade, info.shades);
            colours[TerrainId(EDemoTerrain(kind), shade)] = Rgb555(rgb.r, rgb.g, rgb.b);
        }
    }
    // Items share the array with the terrain and begin MUL_TILE_IDS entries in, so an item id
    // without that offset would overwrite a terrain colour.
    for (const CItemInfo& item : kItems)
        colours[MUL_TILE_IDS + item.id] = Rgb555(item.colour.r, item.colour.g, item.colour.b);
    return colours;
}
