// The tiles of the demo world: every terrain kind (a run of terrain ids, one per shade) and every
// item id its statics use, each with its tile data name and its radar colour.
#pragma once

#include "clientdata/mulwriter.h"

#include <cstdint>
#include <vector>

// Terrain kinds; kind k owns the terrain ids k * 16 to k * 16 + its shade count - 1.
enum EDemoTerrain : uint8_t
{
    TERRAIN_VOID,
    TERRAIN_DEEP_WATER,
    TERRAIN_WATER,
    TERRAIN_SHALLOW_WATER,
    TERRAIN_SAND,
    TERRAIN_DESERT,
    TERRAIN_GRASS,
    TERRAIN_FOREST,
    TERRAIN_JUNGLE,
    TERRAIN_SWAMP,
    TERRAIN_TUNDRA,
    TERRAIN_SNOW,
    TERRAIN_DIRT,
    TERRAIN_ROCK,
    TERRAIN_STREET,
    TERRAIN_ROAD,
    TERRAIN_FARMLAND,
    TERRAIN_CAVE_FLOOR,
    TERRAIN_CAVE_ROCK,
    TERRAIN_DUNGEON_FLOOR,
    TERRAIN_LAVA,
    TERRAIN_OBSIDIAN,
    TERRAIN_MARBLE,
    TERRAIN_MUD,
    TERRAIN_ICE,
    TERRAIN_KIND_COUNT
};

// Item ids of the statics.
enum EDemoItem : uint16_t
{
    ITEM_OAK_TREE = 0x0200,
    ITEM_BIRCH_TREE,
    ITEM_PINE_TREE,
    ITEM_PALM_TREE,
    ITEM_JUNGLE_TREE,
    ITEM_SWAMP_TREE,
    ITEM_DEAD_TREE,
    ITEM_CACTUS,
    ITEM_BUSH,
    ITEM_RED_FLOWERS,
    ITEM_YELLOW_FLOWERS,
    ITEM_REEDS,
    ITEM_FERN,
    ITEM_MUSHROOMS,
    ITEM_LEAVES,
    ITEM_SNOWY_PINE,

    ITEM_BOULDER = 0x0220,
    ITEM_STALAGMITE,
    ITEM_CRYSTAL,
    ITEM_RUBBLE,

    ITEM_STONE_WALL = 0x0240,
    ITEM_WOODEN_WALL,
    ITEM_PLASTER_WALL,
    ITEM_DUNGEON_WALL,
    ITEM_PALISADE,
    ITEM_WINDOW,
    ITEM_WOODEN_DOOR,
    ITEM_TOWN_WALL,

    ITEM_WOODEN_FLOOR = 0x0260,
    ITEM_STONE_FLOOR,
    ITEM_MARBLE_FLOOR,
    ITEM_CARPET,
    ITEM_WOODEN_BRIDGE,
    ITEM_STONE_BRIDGE,
    ITEM_BRIDGE_RAILING,
    ITEM_DOCK,

    // Each roof has a sunlit slope, a shaded slope and a ridge, in this order.
    ITEM_RED_ROOF = 0x0280,
    ITEM_SLATE_ROOF = 0x0283,
    ITEM_THATCH_ROOF = 0x0286,
    ITEM_SHINGLE_ROOF = 0x0289,
    ITEM_COPPER_ROOF = 0x028C,

    ITEM_TABLE = 0x02A0,
    ITEM_CHAIR,
    ITEM_BED,
    ITEM_CHEST,
    ITEM_BARREL,
    ITEM_CRATE,
    ITEM_SHELF,
    ITEM_COUNTER,
    ITEM_ANVIL,
    ITEM_FORGE,
    ITEM_OVEN,
    ITEM_FOUNTAIN,
    ITEM_WELL,
    ITEM_RED_STALL,
    ITEM_BLUE_STALL,
    ITEM_YELLOW_STALL,
    ITEM_LAMP_POST,
    ITEM_SIGN,
    ITEM_FENCE,
    ITEM_GRAVESTONE,
    ITEM_MOONGATE,
    ITEM_TORCH,
    ITEM_BONES,
    ITEM_SARCOPHAGUS,
    ITEM_PILLAR,
    ITEM_CAVE_ENTRANCE,
    ITEM_ALTAR,
    ITEM_STATUE,
    ITEM_STANDING_STONE,
    ITEM_HAY_BALE,

    ITEM_WHEAT = 0x02E0,
    ITEM_CORN,
    ITEM_CABBAGE,
    ITEM_PUMPKINS,
    ITEM_VINES,
};

class CDemoTiles
{
public:
    // Number of shades (terrain ids) of a kind.
    static int ShadeCount(EDemoTerrain kind);
    // Terrain id of a kind at a shade (clamped to the kind's shades; 0 darkest).
    static uint16_t TerrainId(EDemoTerrain kind, int shade);
    // Tile data names of every terrain and item id the world uses.
    static CMulTileData MakeTileData();
    // radarcol.mul: terrain colours, then item colours from 0x4000 on.
    static std::vector<uint16_t> MakeRadarColours();
    // A colour in the radar format, 5 bits each of red, green and blue.
    static uint16_t Rgb555(int red, int green, int blue);
};
