// One loaded map block of 8 x 8 cells: the terrain record of map0.mul as read, the block's statics,
// and the pixel values the map drawing made for it with the draw mode they were made for.
#pragma once

#include "clientdata/staticsblock.h"
#include "clientdata/tickcount.h"
#include "foundation/cmemdynamic.h"
#include "foundation/cpointsort.h"

#include <cstdint>

// A colour key no draw mode has (draw modes never set bits 8 to 12): a new block's cell values are
// made on their first use.
inline constexpr uint16_t DRAW_MODE_NONE = 0xFFFF;

class CVornMapBlock : public CMemDynamic, public CPointSort, public CVornStaticsBlock
{
public:
    static constexpr int TERRAIN_SIZE = 196; // 4-byte header, 64 cells of tile id and height
    static constexpr int CELL_QTY = 64;

    // A block whose north-west cell is (x, y), not read yet (Load fills the terrain; the cell values
    // mean nothing until the colour key names a draw mode), with no statics and last access 0.
    CVornMapBlock(int x, int y) : CPointSort(x, y, 0, 0) {}
    ~CVornMapBlock() override = default;

    // Reads the terrain of block column bx, row by from map0.mul (or its patch in verdata.mul) and
    // then its statics. Throws CVornError when a seek or read fails (the terrain is then zero).
    // `unpatched` says the caller has found (as FindVerData finds them) that neither the terrain
    // nor the statics of the block have a patch in the source's index: the load does not look again.
    void Load(int bx, int by, const CClientSource& source = CClientSource::Program(), bool unpatched = false);

    // The terrain record of block n (map0.mul, or its patch) into `terrain` (TERRAIN_SIZE bytes).
    // Throws CVornError when it cannot be positioned or read; `terrain` is then zero.
    static void ReadTerrain(int n, uint8_t* terrain, const CClientSource& source);
    // Whether that read would succeed, found without reading the record from a mapped file.
    static bool CanReadTerrain(int n, const CClientSource& source);

    // Block number bx * 512 + by.
    int GetBlockNumber() const { return (x / 8) * 512 + y / 8; }

    // Terrain of cell (cx, cy), each 0 to 7.
    uint16_t GetTerrainTile(int cx, int cy) const
    {
        const uint8_t* cell = m_Terrain + 4 + (cy * 8 + cx) * 3;
        return uint16_t(cell[0] | (cell[1] << 8));
    }
    int8_t GetTerrainZ(int cx, int cy) const { return int8_t(m_Terrain[4 + (cy * 8 + cx) * 3 + 2]); }
    // The block header as two 16-bit values (index 0 or 1).
    uint16_t GetHeaderWord(int index) const
    {
        return uint16_t(m_Terrain[index * 2] | (m_Terrain[index * 2 + 1] << 8));
    }

    // Marks the block used now, so the periodic purge keeps it.
    void Touch() { m_dwLastAccess = GetTickCount32(); }

    // The terrain a load writes comes first; what a repaint reads follows it, side by side: a load
    // then touches four of the block's six cache lines, and a repaint of made values three.
    uint8_t m_Terrain[TERRAIN_SIZE];       // the map0.mul record exactly as read
    uint16_t m_wColorKey = DRAW_MODE_NONE; // the draw mode the cell values were made for
    uint32_t m_dwLastAccess = 0;           // tick count of the last load, cache hit or drawing
    uint16_t m_wCellColors[CELL_QTY]; // pixel value of each cell, index cy * 8 + cx; valid for m_wColorKey

private:
    // Load of block n straight from the mapped files, when they are mapped, the map is no UOP
    // container and the block has no patch (known when `unpatched`, else looked up). False, with
    // the block as before, when the block must be read the long way (a record the files do not
    // hold, a file shortened meanwhile).
    bool LoadMapped(int n, const CClientSource& source, bool unpatched);
};
