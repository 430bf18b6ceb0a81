// Filling the view's map image for a dirty part of the window: each block of the part gets the cell
// values of the current draw mode, blocks that cannot be loaded are black, and blocks with statics
// get the static-block ring when that layer is on.
#pragma once

#include "clientdata/mapblockread.h"
#include "foundation/cgrect.h"
#include "render/radarcolortable.h"

#include <cstdint>
#include <vector>

class CClientSource;
struct CMapSettings;

// Colour of the static-block ring: red 0, green 8, blue 27.
inline constexpr uint16_t STATIC_BLOCK_COLOR = 0x011B;

// Whether cell (cx, cy) of a block, each 0 to 7, lies on the static-block ring: the 6 x 6 square
// ring one cell inside the block's edge.
constexpr bool IsStaticBlockRingCell(int cx, int cy)
{
    return cx >= 1 && cx <= 6 && cy >= 1 && cy <= 6 && (cx == 1 || cx == 6 || cy == 1 || cy == 6);
}

// Fills `image` (capacity bytes) for the dirty rectangle `dirty` of the window, given in pixels at
// the zoom of the settings. The rectangle is replaced by the cells filled, relative to the view
// origin (originX, originY): whole blocks, widened by one block on every side and cut to the view
// of viewWidth x viewHeight cells. The filled part lies at the start of the image, rows of
// (width + 1) rounded down to even pixels. Answers the row length in bytes.
int FillMapImage(CGRect& dirty, uint16_t* image, uint32_t capacity, int originX, int originY, int viewWidth,
                 int viewHeight);

// Fills exactly the cells `cells` (relative to the view origin, the left and top on a block's edge),
// without the margin above, at the start of the image: for a part of the window whose cells are
// known. Answers the row length in bytes.
int FillMapCells(const CGRect& cells, uint16_t* image, uint32_t capacity, int originX, int originY);

// Fills pictures of the map at one pixel per cell with the pixels FillMapImage gives their cells,
// read straight from the client files through no cache, so that a picture of any size (the whole
// world) needs no more memory than the part drawn at a time. The blocks of a part are read column by
// column, the order of the files; the terrain and the index entries of each column's blocks in one
// read each through the files' handles, whose pages then do not stay in the process's memory as
// those of the mapped files would. The radar colours are read once into a table.
class CMapBandFill
{
public:
    // Draws with the draw mode and static-block ring of `settings`, from `source`, which stays open
    // while this draws.
    CMapBandFill(const CClientSource& source, const CMapSettings& settings);

    // Fills `image` (rows of rowPixels pixels) with block columns [firstColumn, firstColumn + columns)
    // of block rows [firstRow, firstRow + rows), block (firstColumn, firstRow) at its top-left. Blocks
    // off the world and blocks that cannot be read are black.
    void Fill(int firstColumn, int columns, int firstRow, int rows, uint16_t* image, int rowPixels);

    // Blocks on the world that could not be read in the fills so far.
    int GetFailedBlocks() const { return m_iFailed; }

private:
    // What the drawing of a block needs of its index entry in a mode that draws no statics.
    enum : uint8_t
    {
        CODE_ASK,      // not known: read the entry when the block is drawn
        CODE_READABLE, // the block can be read and has no statics
        CODE_STATICS,  // the block can be read and has statics
        CODE_FAILS,    // the block cannot be read
    };

    // Reads the index entries of block columns [firstColumn, columnsEnd) from block row firstRow
    // down to the world's edge, a column in one read, and keeps their codes for the fills to come:
    // a picture is filled from the top down, so they serve all its bands.
    void ReadIndexCodes(int firstColumn, int columnsEnd, int firstRow);
    // Reads block n's 12-byte index entry through the handle; false when the file no longer holds it.
    bool ReadIndexEntry(int n, uint8_t* entry) const;
    // Fills the part of one block column that lies on the world: block rows [firstRow, rowsEnd).
    void FillColumn(int bx, int firstRow, int rowsEnd, uint16_t* topLeft, int rowPixels);

    const CClientSource& m_Source;
    CMapBlockRead m_Read;
    const CRadarColorTable m_Radar;
    uint16_t m_wMode;
    bool m_bDraws;       // whether the mode draws anything: otherwise the picture is black
    bool m_bMarkStatics;        // ShowStaticBlocks
    std::vector<uint8_t> m_Run;      // the terrain records of one column's blocks
    std::vector<uint8_t> m_RunIndex; // their staidx0.mul entries
    // The codes of ReadIndexCodes, column by column, and the part of the world they cover.
    std::vector<uint8_t> m_IndexCodes;
    int m_iCodeColumn = 0;
    int m_iCodeColumnEnd = 0;
    int m_iCodeRow = 0;
    int m_iFailed = 0;
};
