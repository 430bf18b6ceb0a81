#include "render/cellcolors.h"

#include "clientdata/vornmapblock.h"
#include "render/drawmode.h"
#include "render/radarcolor.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int8_t HEIGHT_NOTHING = -127; // height of a cell where nothing is seen

} // namespace

const uint16_t* GetCellColors(CVornMapBlock& block, uint16_t mode)
{
    block.Touch();
    return MakeCellColors(block, mode);
}

const uint16_t* MakeCellColors(CVornMapBlock& block, uint16_t mode)
{
    if (block.m_wColorKey == mode)
        return block.m_wCellColors;
    block.m_wColorKey = mode;
    MakeCellValues(block.m_Terrain, block.GetStaticsData(), block.GetStaticCount(), mode, CRadarColorReader(),
                   block.m_wCellColors);
    return block.m_wCellColors;
}

void MakeCellValues(const uint8_t* terrain, const uint8_t* statics, int count, uint16_t mode,
                    const CRadarColorReader& radar, uint16_t* pixels)
{
    int clip = GetDrawModeClipZ(mode);
    // Made in local arrays, which nothing else can alias, and stored at the end. The values are
    // radar colour indices, which pass 16 bits for items from 0xC000 on.
    uint32_t values[CVornMapBlock::CELL_QTY];
    int8_t heights[CVornMapBlock::CELL_QTY];

    if (mode & DRAW_TERRAIN) {
        // The 64 cells of the terrain record, row by row: tile id (16-bit) and height (8-bit).
        const uint8_t* cell = terrain + 4;
        for (int i = 0; i < CVornMapBlock::CELL_QTY; ++i, cell += 3) {
            int z = int8_t(cell[2]);
            bool seen = z <= clip;
            heights[i] = seen ? int8_t(z) : HEIGHT_NOTHING;
            values[i] = seen ? uint32_t(cell[0] | (cell[1] << 8)) : 0;
        }
    } else {
        std::fill(std::begin(heights), std::end(heights), HEIGHT_NOTHING);
        std::fill(std::begin(values), std::end(values), 0u);
    }
    if (mode & DRAW_STATICS) {
        // Records in stored order: the highest static at or below the clip wins, a later one of
        // equal height wins over an earlier one, and a static level with the terrain covers it.
        for (int i = 0; i < count; ++i) {
            CUOStaticItem item = CUOStaticItem::Decode(statics + size_t(i) * CUOStaticItem::SIZE);
            int cell = item.GetCellIndex();
            if (cell < 0 || item.m_z < heights[cell] || item.m_z > clip)
                continue;
            heights[cell] = item.m_z;
            values[cell] = RADARCOL_ITEM_BASE + item.m_wTileID;
        }
    }
    // Without radar colours the index itself is the pixel, cut to its 16 bits.
    if (mode & DRAW_RADARCOLOR) {
        for (int i = 0; i < CVornMapBlock::CELL_QTY; ++i)
            pixels[i] = radar.Read(values[i]);
    } else {
        for (int i = 0; i < CVornMapBlock::CELL_QTY; ++i)
            pixels[i] = uint16_t(values[i]);
    }
}
