#include "render/cellcolors.h"

#include "clientdata/mulbytes.h"
#include "clientdata/vornmapblock.h"
#include "render/drawmode.h"
#include "render/radarcolor.h"
#include "render/radarcolortable.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

constexpr int8_t HEIGHT_NOTHING = -127; // height of a cell where nothing is seen

// The entries of a CRadarColorTable, which hold every index the rule makes: read without a check.
struct CTableColours
{
    const uint16_t* entries;

    uint16_t Read(uint32_t index) const { return entries[index]; }
};

// The rule, its radar colours read from `colours`: a copy of the reader or the table's address,
// which the stores of the pixels cannot change, so it stays in registers.
template <class Colours>
void MakeValues(const uint8_t* terrain, const uint8_t* statics, int count, uint16_t mode, const Colours colours,
                uint16_t* pixels, size_t rowPixels)
{
    int clip = GetDrawModeClipZ(mode);
    // Made in a local array, which nothing else can alias, and stored at the end. The values are
    // radar colour indices, which pass 16 bits for items from 0xC000 on.
    uint32_t values[CVornMapBlock::CELL_QTY];
    // The 64 cells of the terrain record, row by row: tile id (16-bit) and height (8-bit).
    const uint8_t* cells = terrain + 4;
    if (!(mode & DRAW_STATICS)) {
        // Nothing covers the terrain: no heights are needed, and a cell's colour is read at once.
        if ((mode & DRAW_TERRAIN) && (mode & DRAW_RADARCOLOR)) {
            // At the highest clip every cell is seen (the usual case), and nothing is compared.
            if (clip == INT8_MAX) {
                for (int cy = 0; cy < 8; ++cy, pixels += rowPixels)
                    for (int cx = 0; cx < 8; ++cx)
                        pixels[cx] = colours.Read(GetMulU16(cells + (cy * 8 + cx) * 3));
                return;
            }
            for (int cy = 0; cy < 8; ++cy, pixels += rowPixels) {
                for (int cx = 0; cx < 8; ++cx) {
                    const uint8_t* cell = cells + (cy * 8 + cx) * 3;
                    pixels[cx] = colours.Read(int8_t(cell[2]) <= clip ? uint32_t(cell[0] | (cell[1] << 8)) : 0);
                }
            }
            return;
        }
        if (mode & DRAW_TERRAIN) {
            for (int i = 0; i < CVornMapBlock::CELL_QTY; ++i) {
                const uint8_t* cell = cells + i * 3;
                values[i] = int8_t(cell[2]) <= clip ? uint32_t(cell[0] | (cell[1] << 8)) : 0;
            }
        } else {
            std::fill(std::begin(values), std::end(values), 0u);
        }
    } else {
        int8_t heights[CVornMapBlock::CELL_QTY];
        if (mode & DRAW_TERRAIN) {
            for (int i = 0; i < CVornMapBlock::CELL_QTY; ++i) {
                const uint8_t* cell = cells + i * 3;
                int z = int8_t(cell[2]);
                bool seen = z <= clip;
                heights[i] = seen ? int8_t(z) : HEIGHT_NOTHING;
                values[i] = seen ? uint32_t(cell[0] | (cell[1] << 8)) : 0;
            }
        } else {
            std::fill(std::begin(heights), std::end(heights), HEIGHT_NOTHING);
            std::fill(std::begin(values), std::end(values), 0u);
        }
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
        for (int cy = 0; cy < 8; ++cy, pixels += rowPixels)
            for (int cx = 0; cx < 8; ++cx)
                pixels[cx] = colours.Read(values[cy * 8 + cx]);
    } else {
        for (int cy = 0; cy < 8; ++cy, pixels += rowPixels)
            for (int cx = 0; cx < 8; ++cx)
                pixels[cx] = uint16_t(values[cy * 8 + cx]);
    }
}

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
                    const CRadarColorReader& radar, uint16_t* values, size_t rowPixels)
{
    MakeValues(terrain, statics, count, mode, radar, values, rowPixels);
}

void MakeCellValues(const uint8_t* terrain, const uint8_t* statics, int count, uint16_t mode,
                    const CRadarColorTable& radar, uint16_t* values, size_t rowPixels)
{
    MakeValues(terrain, statics, count, mode, CTableColours{radar.GetEntries()}, values, rowPixels);
}
