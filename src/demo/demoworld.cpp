/*
 * Holds one value per cell in flat row-by-row arrays and one list of statics per block of 8 by 8
 * cells. The height setters write the whole and the fine height together, so the two always
 * describe the same ground. ChooseTerrainIds then derives a tile id for each cell from its kind,
 * heights and depth, and FillMapRecord copies ids and heights out block by block. A kind or depth
 * changed after ChooseTerrainIds does not reach the tile ids until it runs again.
 */
#include "demo/demoworld.h"

#include "demo/demoparallel.h"
#include "demo/demorandom.h"

#include <algorithm>

CDemoWorld::CDemoWorld()
    : m_kind(size_t(DEMO_WIDTH) * DEMO_HEIGHT, TERRAIN_VOID), m_z(size_t(DEMO_WIDTH) * DEMO_HEIGHT, 0),
      m_fineZ(size_t(DEMO_WIDTH) * DEMO_HEIGHT, 0), m_depth(size_t(DEMO_WIDTH) * DEMO_HEIGHT, 0),
      m_flags(size_t(DEMO_WIDTH) * DEMO_HEIGHT, 0), m_tile(size_t(DEMO_WIDTH) * DEMO_HEIGHT, 0),
      m_statics(MUL_BLOCK_COUNT)
{
}

bool CDemoWorld::IsWater(int x, int y) const
{
    EDemoTerrain kind = Kind(x, y);
    return kind == TERRAIN_DEEP_WATER || kind == TERRAIN_WATER || kind == TERRAIN_SHALLOW_WATER;
}

void CDemoWorld::SetCell(int x, int y, EDemoTerrain kind, int z)
{
    m_kind[Index(x, y)] = kind;
    SetZ(x, y, z);
}

void CDemoWorld::SetZ(int x, int y, int z)
{
    // The clamp keeps z within int8_t, and 127 * 16 = 2032 fits the fine height's int16_t.
    z = std::clamp(z, -127, 127);
    m_z[Index(x, y)] = int8_t(z);
    m_fineZ[Index(x, y)] = int16_t(z * 16);
}

void CDemoWorld::SetFineZ(int x, int y, int fineZ)
{
    fineZ = std::clamp(fineZ, -127 * 16, 127 * 16);
    m_fineZ[Index(x, y)] = int16_t(fineZ);
    // Round to the nearest unit, halves away from zero, without relying on the sign of a division.
    int z = fineZ >= 0 ? (fineZ + 8) / 16 : -((-fineZ + 8) / 16);
    // A fine height of 24 gives (24 + 8) / 16 = 2, and -24 gives -2.
    m_z[Index(x, y)] = int8_t(z);
}

void CDemoWorld::AddStatic(int x, int y, uint16_t tile, int z)
{
    // A static off the map is dropped silently; HasStatic and the cell accessors make no such
    // check, so their callers must stay on the map.
    if (!OnMap(x, y))
        return;
    CMulStatic record;
    record.wTile = tile;
    // Statics store their place within the block: x = 13 lies in block column 1 at offset 5.
    record.x = uint8_t(x & 7);
    record.y = uint8_t(y & 7);
    record.z = int8_t(std::clamp(z, -127, 127));
    m_statics[MulBlockNumber(x / 8, y / 8)].push_back(record);
}

bool CDemoWorld::HasStatic(int x, int y) const
{
    for (const CMulStatic& record : m_statics[MulBlockNumber(x / 8, y / 8)]) {
        if (record.x == (x & 7) && record.y == (y & 7))
            return true;
    }
    return false;
}

std::string CDemoWorld::DefnameText(const std::string& name)
{
    std::string text;
    for (char c : name) {
        // Plain ASCII ranges keep the result independent of the locale: "St. Ann's" becomes
        // "st_anns".
        if (c >= 'A' && c <= 'Z')
            text += char(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            text += c;
        else if (c == ' ')
            text += '_';
    }
    return text;
}

void CDemoWorld::ChooseTerrainIds()
{
    // Each cell writes only its own tile id and reads arrays this pass leaves alone, so the bands
    // of rows need no locking.
    RunInParallel(DEMO_HEIGHT, [this](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            for (int x = 0; x < DEMO_WIDTH; ++x) {
                EDemoTerrain kind = Kind(x, y);
                int shades = CDemoTiles::ShadeCount(kind);
                int shade = 0;
                if (kind == TERRAIN_DEEP_WATER || kind == TERRAIN_WATER || kind == TERRAIN_SHALLOW_WATER) {
                    // The lightest water, depth 0, takes the highest shade. Nothing clamps here,
                    // so a depth must stay below the shade count.
                    shade = shades - 1 - Depth(x, y);
                } else if (shades > 1) {
                    // Light falls from the north-west: a slope rising to the south-east is lit.
                    int x0 = std::max(x - 1, 0), y0 = std::max(y - 1, 0);
                    // At the map's edge the missing neighbour is replaced by the cell itself.
                    int x1 = std::min(x + 1, DEMO_WIDTH - 1), y1 = std::min(y + 1, DEMO_HEIGHT - 1);
                    double slope = (FineZ(x1, y1) - FineZ(x0, y0)) / 16.0;
                    double height = 0.0;
                    if (kind == TERRAIN_ROCK || kind == TERRAIN_TUNDRA)
                        height = (Z(x, y) - 50) / 22.0;
                    else if (kind == TERRAIN_SNOW)
                        height = (Z(x, y) - 100) / 30.0;
                    else if (kind == TERRAIN_GRASS || kind == TERRAIN_FOREST || kind == TERRAIN_DESERT)
                        height = (Z(x, y) - 12) / 24.0;
                    double dither = CDemoRandom::CellFraction(x, y, 0x5EAD) - 0.5;
                    // Starts from the middle shade. With 5 shades, flat grass at z 36 and no
                    // dither, 2 + 0 + 24 / 24 = 3, so shade 3. The slope can shift the result by
                    // at most 3 either way.
                    double value = (shades - 1) / 2.0 + std::clamp(slope * 0.55, -3.0, 3.0) + height + dither;
                    shade = std::clamp(int(value + 0.5), 0, shades - 1);
                }
                m_tile[Index(x, y)] = CDemoTiles::TerrainId(kind, shade);
            }
        }
    });
}

void CDemoWorld::FillMapRecord(int blockNumber, CMulMapRecord& record) const
{
    // Blocks are numbered down each column first: with 512 blocks to a column, block 513 is column
    // 1, row 1, and starts at cell (8, 8).
    int bx = blockNumber / MUL_BLOCKS_Y;
    int by = blockNumber % MUL_BLOCKS_Y;
    record.dwHeader = uint32_t(blockNumber);
    for (int cy = 0; cy < 8; ++cy) {
        for (int cx = 0; cx < 8; ++cx) {
            size_t index = Index(bx * 8 + cx, by * 8 + cy);
            record.At(cx, cy).wTerrain = m_tile[index];
            record.At(cx, cy).z = m_z[index];
        }
    }
}
