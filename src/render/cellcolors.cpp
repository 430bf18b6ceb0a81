#include "render/cellcolors.h"

#include "clientdata/vornmapblock.h"
#include "render/drawmode.h"
#include "render/radarcolor.h"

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
    uint16_t* values = block.m_wCellColors;
    if (block.m_wColorKey == mode)
        return values;
    block.m_wColorKey = mode;
    int clip = GetDrawModeClipZ(mode);
    int8_t heights[CVornMapBlock::CELL_QTY];

    for (int i = 0; i < CVornMapBlock::CELL_QTY; ++i) {
        heights[i] = HEIGHT_NOTHING;
        values[i] = 0;
    }
    if (mode & DRAW_TERRAIN) {
        for (int cy = 0; cy < 8; ++cy) {
            for (int cx = 0; cx < 8; ++cx) {
                int z = block.GetTerrainZ(cx, cy);
                if (z > clip)
                    continue;
                heights[cy * 8 + cx] = int8_t(z);
                values[cy * 8 + cx] = block.GetTerrainTile(cx, cy);
            }
        }
    }
    if (mode & DRAW_STATICS) {
        // Records in stored order: the highest static at or below the clip wins, a later one of
        // equal height wins over an earlier one, and a static level with the terrain covers it.
        int count = block.GetStaticCount();
        for (int i = 0; i < count; ++i) {
            CUOStaticItem item = block.GetStatic(i);
            int cell = item.GetCellIndex();
            if (cell < 0 || item.m_z < heights[cell] || item.m_z > clip)
                continue;
            heights[cell] = item.m_z;
            values[cell] = uint16_t(RADARCOL_ITEM_BASE + item.m_wTileID);
        }
    }
    if (mode & DRAW_RADARCOLOR) {
        CRadarColorReader radar;
        for (int i = 0; i < CVornMapBlock::CELL_QTY; ++i)
            values[i] = radar.Read(values[i]);
    }
    return values;
}
