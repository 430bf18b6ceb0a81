#include "render/mapimagefill.h"

#include "clientdata/vornmapblock.h"
#include "render/cellcolors.h"
#include "render/drawmode.h"
#include "render/mapblocklookup.h"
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
    uint16_t mode = GetDrawMode(settings);
    bool markStatics = settings.ShowStaticBlocks;
    CMapBlockLookup lookup;
    bool remaking = false; // whether the last block needed new values: the next ones likely do too
    for (int r = 0; r < rows; r += 8) {
        for (int c = 0; c < width; c += 8) {
            CBlockPlace place{image + size_t(r) * rowPixels + c, rowPixels, std::min(8, width - c),
                              std::min(8, rows - r)};
            CVornMapBlock* block = lookup.Get(originX + left + c, originY + top + r, remaking);
            if (block == nullptr) {
                ClearBlock(place);
                continue;
            }
            // Most blocks on screen already hold the values of this mode.
            remaking = block->m_wColorKey != mode;
            FillBlock(place, remaking ? MakeCellColors(*block, mode) : block->m_wCellColors);
            if (markStatics && block->GetStaticCount() > 0)
                MarkStaticBlock(place);
        }
    }
    return rowBytes;
}
