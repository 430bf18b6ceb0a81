#include "demo/demopatches.h"

#include <algorithm>

namespace {

constexpr int kPondBlocksX = 3; // pond 2 blocks, the circle in the third
constexpr int kPondBlocksY = 2;

} // namespace

CDemoPatches::CDemoPatches(CDemoWorld& world, const CDemoTown& town) : m_world(world)
{
    // The nearest stretch of open dry land north or south of the town, three blocks by two.
    int bestDistance = 1 << 30;
    int townBlockX = town.centre.x / 8, townBlockY = town.centre.y / 8;
    for (int by = std::max(townBlockY - 40, 1); by < std::min(townBlockY + 40, MUL_BLOCKS_Y - 3); ++by) {
        for (int bx = std::max(townBlockX - 40, 1);
             bx < std::min(townBlockX + 40, DEMO_SURFACE_WIDTH / 8 - 4); ++bx) {
            int d = (bx - townBlockX) * (bx - townBlockX) + (by - townBlockY) * (by - townBlockY);
            if (d >= bestDistance)
                continue;
            bool open = true;
            int z = world.Z(bx * 8, by * 8);
            for (int y = by * 8 - 2; y < (by + kPondBlocksY) * 8 + 2 && open; ++y) {
                for (int x = bx * 8 - 2; x < (bx + kPondBlocksX) * 8 + 2 && open; ++x) {
                    EDemoTerrain kind = world.Kind(x, y);
                    open = (kind == TERRAIN_GRASS || kind == TERRAIN_TUNDRA) &&
                           !(world.Flags(x, y) & (CELL_BUILT | CELL_TOWN)) &&
                           std::abs(world.Z(x, y) - z) <= 2;
                }
            }
            if (open) {
                bestDistance = d;
                m_blockX = bx;
                m_blockY = by;
                m_z = z;
            }
        }
    }
    // A clear meadow in the files themselves, so that what the patches add stands alone.
    for (int bx = m_blockX; bx < m_blockX + kPondBlocksX; ++bx) {
        for (int by = m_blockY; by < m_blockY + kPondBlocksY; ++by) {
            world.BlockStatics(MulBlockNumber(bx, by)).clear();
            for (int y = by * 8; y < by * 8 + 8; ++y)
                for (int x = bx * 8; x < bx * 8 + 8; ++x) {
                    world.SetCell(x, y, TERRAIN_GRASS, m_z);
                    world.AddFlags(x, y, CELL_BUILT);
                }
        }
    }
    world.locations.push_back({PondCentre(), "Pond and stone circle (version patches)"});
}

int CDemoPatches::RenamedGroup()
{
    return (MUL_TILE_IDS + ITEM_STANDING_STONE) / 32;
}

std::vector<CMulPatch> CDemoPatches::Make(const CMulTileData& tiles) const
{
    std::vector<CMulPatch> patches;

    CMulTileData renamed = tiles;
    renamed.items[ITEM_STANDING_STONE].name = "ancient menhir";
    renamed.items[ITEM_ALTAR].name = "sacrificial altar";
    renamed.items[ITEM_MOONGATE].name = "blue moongate";
    renamed.items[ITEM_FOUNTAIN].name = "marble fountain";
    patches.push_back(
        {MUL_FILE_TILEDATA, uint32_t(RenamedGroup()), EncodeTileGroup(renamed, RenamedGroup()), 0, 0});

    // The stone circle: eight stones round an altar in the block east of the pond.
    std::vector<CMulStatic> circle;
    const int ring[8][2] = {{4, 1}, {6, 2}, {7, 4}, {6, 6}, {4, 7}, {2, 6}, {1, 4}, {2, 2}};
    for (auto& stone : ring)
        circle.push_back({ITEM_STANDING_STONE, uint8_t(stone[0]), uint8_t(stone[1]), int8_t(m_z), 0});
    circle.push_back({ITEM_ALTAR, 4, 4, int8_t(m_z), 0});
    patches.push_back(
        {MUL_FILE_STATICS, uint32_t(MulBlockNumber(m_blockX + 2, m_blockY)), EncodeStatics(circle), 0, 0});
    // An entry for a file this program never reads stays in the index unused, as in real patch files.
    patches.push_back({4, 0x1234, std::vector<uint8_t>(16, 0xAB), 0, 0});

    // The pond: round, deeper towards the middle, with a sandy rim, over four blocks.
    for (int bx = m_blockX + 1; bx >= m_blockX; --bx) {
        for (int by = m_blockY + 1; by >= m_blockY; --by) {
            CMulMapRecord record;
            m_world.FillMapRecord(MulBlockNumber(bx, by), record);
            for (int cy = 0; cy < 8; ++cy) {
                for (int cx = 0; cx < 8; ++cx) {
                    double dx = bx * 8 + cx + 0.5 - (m_blockX * 8 + 8),
                           dy = by * 8 + cy + 0.5 - (m_blockY * 8 + 8);
                    double d2 = dx * dx + dy * dy;
                    CMulCell& cell = record.At(cx, cy);
                    if (d2 < 36.0) {
                        cell.wTerrain = CDemoTiles::TerrainId(TERRAIN_WATER, 5 - int(d2 / 8.0));
                        cell.z = int8_t(m_z - 3);
                    } else if (d2 < 50.0) {
                        cell.wTerrain = CDemoTiles::TerrainId(TERRAIN_SHALLOW_WATER, 4);
                        cell.z = int8_t(m_z - 2);
                    } else if (d2 < 62.0) {
                        cell.wTerrain = CDemoTiles::TerrainId(TERRAIN_SAND, 5);
                    }
                }
            }
            patches.push_back(
                {MUL_FILE_MAP, uint32_t(MulBlockNumber(bx, by)), EncodeMapRecord(record), 0, 0});
        }
    }
    return patches;
}
