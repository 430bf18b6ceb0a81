#include "render/mapimagefill.h"

#include "clientdata/clientsource.h"
#include "clientdata/mapblockcache.h"
#include "clientdata/tickcount.h"
#include "clientdata/vornmapblock.h"
#include "foundation/mapconst.h"
#include "render/cellcolors.h"
#include "render/drawmode.h"
#include "render/radarcolortable.h"
#include "world/mapsettings.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

// The places within their sector (bit row * 8 + column) of the blocks of a part of one sector whose
// first block holds cell (x, y).
uint64_t PlacesOfPart(int x, int y, int columnQty, int rowQty)
{
    uint64_t rowPlaces = ((uint64_t(1) << columnQty) - 1) << ((x >> 3) & 7);
    uint64_t places = 0;
    for (int row = (y >> 3) & 7, rowEnd = row + rowQty; row < rowEnd; ++row)
        places |= rowPlaces << (row * 8);
    return places;
}

// Loads the blocks not cached yet of block columns [columns, columnsEnd) and rows [rows, rowsEnd) of
// the part, all of one sector or all off the world, and makes the values of this mode for them and for
// the cached blocks that lack them. Column by column: the order of map0.mul and of the slots the
// sector gives the blocks loaded, so a cold fill reads the file in runs and a remake the blocks in
// memory order.
void PrepareSectorPart(const CFillPass& pass, int columns, int columnsEnd, int rows, int rowsEnd)
{
    int x = pass.firstX + columns * BLOCK_SIZE;
    int y = pass.firstY + rows * BLOCK_SIZE;
    if (x < 0 || x >= MAP_SIZE_X || y < 0 || y >= MAP_SIZE_Y)
        return;
    const CMapBlockArray& blocks =
        g_MapBlockCache.GetSectorBlocks((y / SECTOR_SIZE) * SECTOR_COLS + x / SECTOR_SIZE);
    const uint16_t mode = pass.mode;
    // Cached blocks are checked until one already holds the values of this mode: the blocks of a
    // sector are mostly drawn together, so the rest likely do too (the drawing makes any that don't).
    // A warm part is thus settled by its first block.
    if (blocks.HoldsAll(PlacesOfPart(x, y, columnsEnd - columns, rowsEnd - rows)) &&
        blocks.FindBlock(x, y)->m_wColorKey == mode)
        return;
    bool checkValues = true;
    int py0 = y & ~(BLOCK_SIZE - 1);
    int pyEnd = py0 + (rowsEnd - rows) * BLOCK_SIZE;
    for (int px = x & ~(BLOCK_SIZE - 1); px < (x & ~(BLOCK_SIZE - 1)) + (columnsEnd - columns) * BLOCK_SIZE;
         px += BLOCK_SIZE)
        for (int py = py0; py < pyEnd; py += BLOCK_SIZE) {
            CVornMapBlock* block = blocks.FindBlock(px, py);
            if (block == nullptr) {
                if ((block = GetMapBlock(px, py)) != nullptr)
                    MakeCellColors(*block, mode);
            } else if (checkValues) {
                if (block->m_wColorKey != mode)
                    MakeCellColors(*block, mode);
                else
                    checkValues = false;
            }
        }
}

// Draws a cached block at block column `column`, row `row` of the part, dating its use.
void DrawBlock(const CFillPass& pass, int column, int row, CVornMapBlock& block)
{
    CBlockPlace place = PlaceOfBlock(pass, column, row);
    // Written only when it changes, so a repaint within the same tick leaves the block clean.
    if (block.m_dwLastAccess != pass.tick)
        block.m_dwLastAccess = pass.tick;
    FillBlock(place, block.m_wColorKey == pass.mode ? block.m_wCellColors : MakeCellColors(block, pass.mode));
    if (pass.markStatics && block.GetStaticCount() > 0)
        MarkStaticBlock(place);
}

// Asks for a block's memory that its drawing reads, so the delay overlaps the drawing before it.
inline void PrefetchDrawnPart(const CVornMapBlock* block)
{
#if defined(__GNUC__)
    const char* first = reinterpret_cast<const char*>(&block->m_wColorKey);
    const char* end = reinterpret_cast<const char*>(block->m_wCellColors + CVornMapBlock::CELL_QTY);
    for (const char* line = first; line < end; line += 64)
        __builtin_prefetch(line, 1);
    __builtin_prefetch(end - 1, 1);
#else
    (void)block;
#endif
}

// How many blocks ahead of the one drawn the drawing asks for memory: enough for the three lines of
// each to come from main memory when other work has pushed them out of the caches.
constexpr int PREFETCH_DISTANCE = 12;

// Draws block rows [rows, rowsEnd) of the part, whose blocks are cached now unless they cannot be had,
// row by row: the order of the image. The blocks of a row are found first, a sector's block array
// taken once for its eight columns, so the drawing can ask for their memory ahead.
void DrawBand(const CFillPass& pass, int rows, int rowsEnd, int firstColumn, int columnQty,
              std::vector<CVornMapBlock*>& found)
{
    for (int row = rows, y = pass.firstY + rows * BLOCK_SIZE; row < rowsEnd; ++row, y += BLOCK_SIZE) {
        std::fill(found.begin(), found.end(), nullptr);
        if (y >= 0 && y < MAP_SIZE_Y) {
            int py = y & ~(BLOCK_SIZE - 1);
            int sectorRow = (y / SECTOR_SIZE) * SECTOR_COLS;
            for (int column = 0, columnEnd; column < columnQty; column = columnEnd) {
                columnEnd = std::min(columnQty, column + 8 - ((firstColumn + column) & 7));
                int x = pass.firstX + column * BLOCK_SIZE;
                if (x < 0 || x >= MAP_SIZE_X)
                    continue;
                const CMapBlockArray& blocks = g_MapBlockCache.GetSectorBlocks(sectorRow + x / SECTOR_SIZE);
                for (int c = column, px = x & ~(BLOCK_SIZE - 1); c < columnEnd; ++c, px += BLOCK_SIZE)
                    found[size_t(c)] = blocks.FindBlock(px, py);
            }
        }
        for (int column = 0; column < std::min(PREFETCH_DISTANCE, columnQty); ++column)
            if (found[size_t(column)] != nullptr)
                PrefetchDrawnPart(found[size_t(column)]);
        for (int column = 0; column < columnQty; ++column) {
            if (column + PREFETCH_DISTANCE < columnQty &&
                found[size_t(column + PREFETCH_DISTANCE)] != nullptr)
                PrefetchDrawnPart(found[size_t(column + PREFETCH_DISTANCE)]);
            // Not cached now: off the world, or it failed to load a moment ago.
            if (CVornMapBlock* block = found[size_t(column)])
                DrawBlock(pass, column, row, *block);
            else
                ClearBlock(PlaceOfBlock(pass, column, row));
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
    return FillMapCells(dirty, image, capacity, originX, originY);
}

int FillMapCells(const CGRect& cells, uint16_t* image, uint32_t capacity, int originX, int originY)
{
    const CMapSettings& settings = g_MapSettings;
    const int left = cells.left, top = cells.top, width = cells.GetWidth(), height = cells.GetHeight();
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
    std::vector<CVornMapBlock*> found(static_cast<size_t>(columnQty));
    // Band by band of the world's sector rows (8 block rows): the blocks are loaded and their values
    // made sector by sector, then the band is drawn.
    for (int row = 0, rowEnd; row < rowQty; row = rowEnd) {
        rowEnd = std::min(rowQty, row + 8 - ((firstRow + row) & 7));
        for (int column = 0, columnEnd; column < columnQty; column = columnEnd) {
            columnEnd = std::min(columnQty, column + 8 - ((firstColumn + column) & 7));
            PrepareSectorPart(pass, column, columnEnd, row, rowEnd);
        }
        DrawBand(pass, row, rowEnd, firstColumn, columnQty, found);
    }
    return rowBytes;
}

CMapBandFill::CMapBandFill(const CClientSource& source, const CMapSettings& settings)
    : m_Source(source), m_Read(source), m_Radar(source.GetFile(VERFILE_RADARCOL)),
      m_wMode(GetDrawMode(settings)), m_bDraws(settings.ShowMap || settings.ShowStatics),
      m_bMarkStatics(settings.ShowStaticBlocks)
{
}

void CMapBandFill::Fill(int firstColumn, int columns, int firstRow, int rows, uint16_t* image, int rowPixels)
{
    int rowsOn = std::max(firstRow, 0);
    int rowsOnEnd = std::min(firstRow + rows, BLOCK_ROWS);
    int columnsOn = std::max(firstColumn, 0);
    int columnsOnEnd = std::min(firstColumn + columns, BLOCK_COLS);
    if (m_bDraws && !(m_wMode & DRAW_STATICS) && rowsOn < rowsOnEnd && columnsOn < columnsOnEnd &&
        !(columnsOn >= m_iCodeColumn && columnsOnEnd <= m_iCodeColumnEnd && rowsOn >= m_iCodeRow))
        ReadIndexCodes(columnsOn, columnsOnEnd, rowsOn);
    for (int column = 0; column < columns; ++column) {
        uint16_t* top = image + column * BLOCK_SIZE;
        int bx = firstColumn + column;
        if (!m_bDraws || bx < 0 || bx >= BLOCK_COLS || rowsOn >= rowsOnEnd) {
            ClearBlock(CBlockPlace{top, rowPixels, BLOCK_SIZE, rows * BLOCK_SIZE});
            continue;
        }
        // Rows off the world, above and below it.
        ClearBlock(CBlockPlace{top, rowPixels, BLOCK_SIZE, (rowsOn - firstRow) * BLOCK_SIZE});
        ClearBlock(CBlockPlace{top + size_t(rowsOnEnd - firstRow) * BLOCK_SIZE * rowPixels, rowPixels,
                               BLOCK_SIZE, (firstRow + rows - rowsOnEnd) * BLOCK_SIZE});
        FillColumn(bx, rowsOn, rowsOnEnd, top + size_t(rowsOn - firstRow) * BLOCK_SIZE * rowPixels,
                   rowPixels);
    }
}

void CMapBandFill::ReadIndexCodes(int firstColumn, int columnsEnd, int firstRow)
{
    const int rows = BLOCK_ROWS - firstRow;
    m_IndexCodes.assign(size_t(columnsEnd - firstColumn) * size_t(rows), CODE_ASK);
    m_iCodeColumn = firstColumn;
    m_iCodeColumnEnd = columnsEnd;
    m_iCodeRow = firstRow;
    const CGFile& index = m_Source.GetFile(VERFILE_STAIDX);
    for (int bx = firstColumn; bx < columnsEnd; ++bx) {
        int first = bx * BLOCK_ROWS + firstRow;
        int length = rows * CUOIndexRec::SIZE;
        // A column outside the mapped files, or one whose entries cannot be read now, is asked for
        // block by block.
        if (!m_Read.IsMappedRun(first, rows))
            continue;
        m_RunIndex.resize(size_t(length));
        if (index.ReadThroughHandle(int64_t(first) * CUOIndexRec::SIZE, m_RunIndex.data(), length) != length)
            continue;
        uint8_t* codes = m_IndexCodes.data() + size_t(bx - firstColumn) * size_t(rows);
        for (int k = 0; k < rows; ++k) {
            const uint8_t* entry = m_RunIndex.data() + size_t(k) * CUOIndexRec::SIZE;
            // A patched block needs more than its entry: it is read when drawn.
            if (m_Read.IsPatched(first + k))
                continue;
            codes[k] = !m_Read.ReadStatics(first + k, entry) ? CODE_FAILS
                       : m_Read.GetStaticCount() > 0         ? CODE_STATICS
                                                             : CODE_READABLE;
        }
    }
}

bool CMapBandFill::ReadIndexEntry(int n, uint8_t* entry) const
{
    return m_Source.GetFile(VERFILE_STAIDX)
               .ReadThroughHandle(int64_t(n) * CUOIndexRec::SIZE, entry, CUOIndexRec::SIZE) ==
           CUOIndexRec::SIZE;
}

void CMapBandFill::FillColumn(int bx, int firstRow, int rowsEnd, uint16_t* topLeft, int rowPixels)
{
    int first = bx * BLOCK_ROWS + firstRow;
    int count = rowsEnd - firstRow;
    // A run inside the mapped files: its index entries and its terrain each in one read through the
    // handle, each block's statics then found in the mapped statics0.mul, and of a patched block only
    // what the patch replaces read apart; in a mode without statics the index entries were read for
    // the whole column before, and only what the drawing needs of them kept. Any other run block by
    // block, as a load reads them; so also a run whose index the file no longer holds.
    bool mapped = m_Read.IsMappedRun(first, count);
    const uint8_t* codes = nullptr;
    if (mapped && !(m_wMode & DRAW_STATICS) && bx >= m_iCodeColumn && bx < m_iCodeColumnEnd &&
        firstRow >= m_iCodeRow)
        codes = m_IndexCodes.data() + size_t(bx - m_iCodeColumn) * size_t(BLOCK_ROWS - m_iCodeRow) +
                size_t(firstRow - m_iCodeRow);
    if (mapped && codes == nullptr) {
        int length = count * CUOIndexRec::SIZE;
        m_RunIndex.resize(size_t(length));
        mapped =
            m_Source.GetFile(VERFILE_STAIDX)
                .ReadThroughHandle(int64_t(first) * CUOIndexRec::SIZE, m_RunIndex.data(), length) == length;
    }
    bool terrain = (m_wMode & DRAW_TERRAIN) != 0;
    int runBlocks = 0;
    if (mapped && terrain) {
        size_t length = size_t(count) * CVornMapBlock::TERRAIN_SIZE;
        m_Run.resize(length);
        int got =
            m_Source.GetFile(VERFILE_MAP)
                .ReadThroughHandle(int64_t(first) * CVornMapBlock::TERRAIN_SIZE, m_Run.data(), int(length));
        runBlocks = std::max(got, 0) / CVornMapBlock::TERRAIN_SIZE;
    }
    for (int k = 0; k < count; ++k) {
        CBlockPlace place{topLeft + size_t(k) * BLOCK_SIZE * rowPixels, rowPixels, BLOCK_SIZE, BLOCK_SIZE};
        int n = first + k;
        bool read;
        bool hasStatics = false;
        // Without terrain drawn the cells are not read.
        const uint8_t* cells = m_Read.GetTerrain();
        const uint8_t* record =
            k < runBlocks ? m_Run.data() + size_t(k) * CVornMapBlock::TERRAIN_SIZE : nullptr;
        uint8_t code = codes != nullptr ? codes[k] : CODE_ASK;
        // The entry of a block whose code says nothing is read apart.
        uint8_t apart[CUOIndexRec::SIZE];
        if (code == CODE_READABLE || code == CODE_STATICS) {
            read = !terrain || record != nullptr;
            hasStatics = code == CODE_STATICS;
            if (terrain)
                cells = record;
        } else if (code == CODE_FAILS) {
            read = false;
        } else if (!mapped || (codes != nullptr && !ReadIndexEntry(n, apart))) {
            read = m_Read.Read(n, terrain);
            hasStatics = m_Read.GetStaticCount() > 0;
        } else {
            const uint8_t* entry =
                codes != nullptr ? apart : m_RunIndex.data() + size_t(k) * CUOIndexRec::SIZE;
            if (!m_Read.IsPatched(n)) {
                read = m_Read.ReadStatics(n, entry) && (!terrain || record != nullptr);
                if (terrain)
                    cells = record;
            } else {
                read = m_Read.ReadPatched(n, terrain, record, entry);
            }
            hasStatics = m_Read.GetStaticCount() > 0;
        }
        if (!read) {
            ClearBlock(place);
            ++m_iFailed;
            continue;
        }
        // A block known by its code alone has its statics left unread: the mode draws none.
        MakeCellValues(cells, m_Read.GetStaticsData(), code == CODE_ASK ? m_Read.GetStaticCount() : 0,
                       m_wMode, m_Radar, place.topLeft, size_t(rowPixels));
        if (m_bMarkStatics && hasStatics)
            MarkStaticBlock(place);
    }
}
