#include "render/mapimagefill.h"

#include "clientdata/mapblockcache.h"
#include "clientdata/tickcount.h"
#include "clientdata/vornmapblock.h"
#include "foundation/mapconst.h"
#include "render/cellcolors.h"
#include "render/drawmode.h"
#include "world/mapsettings.h"

#include <algorithm>
#include <cstring>

namespace {

// Offsets of the ring cells inside a block, index cy * 8 + cx.
struct CRingCells
{
    int count = 0;
    int cells[20] = {};

    constexpr CRingCells()
    {
        for (int cy = 0; cy < 8; ++cy)
            for (int cx = 0; cx < 8; ++cx)
                if (IsStaticBlockRingCell(cx, cy))
                    cells[count++] = cy * 8 + cx;
    }
};

constexpr CRingCells RING_CELLS;

// A block's place in the image: its top-left pixel and how many of its columns and rows lie in the
// filled part (8 each, except at the edge of a part that is not made of whole blocks).
struct CBlockPlace
{
    uint16_t* topLeft;
    int rowPixels;
    int cols;
    int rows;
};

void FillBlock(const CBlockPlace& place, const uint16_t* values)
{
    if (place.cols == 8 && place.rows == 8) {
        for (int cy = 0; cy < 8; ++cy)
            std::memcpy(place.topLeft + cy * place.rowPixels, values + cy * 8, 8 * sizeof(uint16_t));
        return;
    }
    for (int cy = 0; cy < place.rows; ++cy)
        std::memcpy(place.topLeft + cy * place.rowPixels, values + cy * 8, size_t(place.cols) * 2);
}

void ClearBlock(const CBlockPlace& place)
{
    for (int cy = 0; cy < place.rows; ++cy)
        std::memset(place.topLeft + cy * place.rowPixels, 0, size_t(place.cols) * 2);
}

void MarkStaticBlock(const CBlockPlace& place)
{
    for (int cell : RING_CELLS.cells)
        if (cell % 8 < place.cols && cell / 8 < place.rows)
            place.topLeft[(cell / 8) * place.rowPixels + cell % 8] = STATIC_BLOCK_COLOR;
}

// One fill: the filled part of the image and how its blocks are drawn.
struct CFillPass
{
    uint16_t* image;
    int rowPixels;
    int width; // pixels of the filled part
    int rows;
    int firstX; // map cell of the part's top-left pixel
    int firstY;
    uint16_t mode;
    bool markStatics;
    uint32_t tick; // the use of every cached block drawn is dated with it
};

CBlockPlace PlaceOfBlock(const CFillPass& pass, int column, int row)
{
    int c = column * BLOCK_SIZE;
    int r = row * BLOCK_SIZE;
    return CBlockPlace{pass.image + size_t(r) * pass.rowPixels + c, pass.rowPixels,
                       std::min(8, pass.width - c), std::min(8, pass.rows - r)};
}

// Fills the part's block columns [columns, columnsEnd) of block rows [rows, rowsEnd), all of one
// sector or all off the world. The sector's blocks are found in its array directly, column by column:
// the order of map0.mul, and the order in which the sector's slots are taken by the blocks loaded.
// They are then copied row by row, the order of the image.
void FillSectorPart(const CFillPass& pass, int columns, int columnsEnd, int rows, int rowsEnd)
{
    int x = pass.firstX + columns * BLOCK_SIZE;
    int y = pass.firstY + rows * BLOCK_SIZE;
    if (x < 0 || x >= MAP_SIZE_X || y < 0 || y >= MAP_SIZE_Y) {
        for (int column = columns; column < columnsEnd; ++column)
            for (int row = rows; row < rowsEnd; ++row)
                ClearBlock(PlaceOfBlock(pass, column, row));
        return;
    }
    CMapBlockArray& blocks =
        g_MapBlockCache.GetSectorBlocks((y / SECTOR_SIZE) * SECTOR_COLS + x / SECTOR_SIZE);
    // Locals rather than the pass's fields: the image's pixels could alias those.
    const uint16_t mode = pass.mode;
    const uint32_t tick = pass.tick;
    const bool markStatics = pass.markStatics;
    const size_t rowPixels = size_t(pass.rowPixels);
    // Whether every block of the part lies wholly in the filled part (all but the last ones do).
    const bool whole = columnsEnd * BLOCK_SIZE <= pass.width && rowsEnd * BLOCK_SIZE <= pass.rows;
    int py0 = y & ~(BLOCK_SIZE - 1);
    int pyEnd = py0 + (rowsEnd - rows) * BLOCK_SIZE;
    // First every block is found (or loaded), dated and its values made, and its values are asked
    // for from memory; then they are copied, by which time most have arrived.
    const uint16_t* values[CMapBlockArray::SLOT_QTY];
    bool withStatics[CMapBlockArray::SLOT_QTY];
    int k = 0;
    for (int px = x & ~(BLOCK_SIZE - 1), column = columns; column < columnsEnd; ++column, px += BLOCK_SIZE) {
        for (int py = py0; py < pyEnd; py += BLOCK_SIZE, ++k) {
            CVornMapBlock* block = blocks.FindBlock(px, py);
            if (block != nullptr) {
                block->m_dwLastAccess = tick;
                __builtin_prefetch(block->m_wCellColors);
                __builtin_prefetch(block->m_wCellColors + CVornMapBlock::CELL_QTY - 1);
            } else if ((block = GetMapBlock(px, py)) == nullptr) {
                values[k] = nullptr;
                continue;
            }
            values[k] = block->m_wColorKey == mode ? block->m_wCellColors : MakeCellColors(*block, mode);
            withStatics[k] = markStatics && block->GetStaticCount() > 0;
        }
    }
    int height = rowsEnd - rows;
    for (int row = rows; row < rowsEnd; ++row) {
        uint16_t* topLeft = pass.image + size_t(row) * BLOCK_SIZE * rowPixels + size_t(columns) * BLOCK_SIZE;
        k = row - rows;
        for (int column = columns; column < columnsEnd; ++column, k += height, topLeft += BLOCK_SIZE) {
            const uint16_t* from = values[k];
            if (whole && from != nullptr) {
                for (int cy = 0; cy < BLOCK_SIZE; ++cy)
                    std::memcpy(topLeft + cy * rowPixels, from + cy * BLOCK_SIZE,
                                BLOCK_SIZE * sizeof(uint16_t));
                if (withStatics[k])
                    MarkStaticBlock(CBlockPlace{topLeft, int(rowPixels), BLOCK_SIZE, BLOCK_SIZE});
                continue;
            }
            CBlockPlace place = PlaceOfBlock(pass, column, row);
            if (from == nullptr) {
                ClearBlock(place);
                continue;
            }
            FillBlock(place, from);
            if (withStatics[k])
                MarkStaticBlock(place);
        }
    }
}

} // namespace

int FillMapImage(CGRect& dirty, uint16_t* image, uint32_t capacity, int originX, int originY, int viewWidth,
                 int viewHeight)
{
    const CMapSettings& settings = g_MapSettings;
    int zoom = settings.Zoom;
    int left = std::max(((dirty.left * 32 / zoom) & ~7) - 8, 0);
    int top = std::max(((dirty.top * 32 / zoom) & ~7) - 8, 0);
    int width = std::max(std::min((((dirty.right * 32 / zoom) - left + 7) & ~7) + 8, viewWidth), 0);
    int height = std::max(std::min((((dirty.bottom * 32 / zoom) - top + 7) & ~7) + 8, viewHeight), 0);
    dirty.SetRect(left, top, left + width, top + height);

    int rowPixels = (width + 1) & ~1;
    int rowBytes = rowPixels * 2;
    if (!settings.ShowMap && !settings.ShowStatics) {
        if (image != nullptr)
            std::memset(image, 0, capacity);
        return rowBytes;
    }
    // Never more rows than the image holds; a view's own image always holds them all.
    int rows = rowBytes > 0 ? std::min(height, int(capacity / uint32_t(rowBytes))) : 0;
    CFillPass pass{image,
                   rowPixels,
                   width,
                   rows,
                   originX + left,
                   originY + top,
                   GetDrawMode(settings),
                   settings.ShowStaticBlocks,
                   GetTickCount32()};
    // Block column and row of the part's first block; shifts round down, also left of the world.
    int firstColumn = pass.firstX >> 3;
    int firstRow = pass.firstY >> 3;
    int columnQty = (width + BLOCK_SIZE - 1) / BLOCK_SIZE;
    int rowQty = (rows + BLOCK_SIZE - 1) / BLOCK_SIZE;
    // Sector by sector: a sector spans 8 block rows and 8 block columns of the world.
    for (int row = 0, rowEnd; row < rowQty; row = rowEnd) {
        rowEnd = std::min(rowQty, row + 8 - ((firstRow + row) & 7));
        for (int column = 0, columnEnd; column < columnQty; column = columnEnd) {
            columnEnd = std::min(columnQty, column + 8 - ((firstColumn + column) & 7));
            FillSectorPart(pass, column, columnEnd, row, rowEnd);
        }
    }
    return rowBytes;
}
