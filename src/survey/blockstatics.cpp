/*
 * Collects the texts and selection marks for one map block. ReadBlockStatics fetches the block
 * once, then walks its terrain cells and its statics, formatting one row for each and noting the
 * rows on the point's own cell. A tile record that cannot be read costs only the name, because the
 * row helpers catch the error.
 */
#include "survey/blockstatics.h"

#include "clientdata/mapblockcache.h"
#include "clientdata/tileitemtype.h"
#include "clientdata/tileterraintype.h"
#include "foundation/cvornerror.h"
#include "survey/tilefind.h"

#include <cstdio>

namespace {

std::string TerrainRow(int cx, int cy, int z, unsigned tile)
{
    char text[96];
    CTileTerrainType terrain;
    try {
        terrain.ReadInfo(tile);
        std::snprintf(text, sizeof text, "(%d,%d,%d) %xh, (%s)", cx, cy, z, tile, terrain.GetName());
    } catch (const CVornError&) {
        std::snprintf(text, sizeof text, "(%d,%d,%d) %xh", cx, cy, z, tile);
    }
    return text;
}

std::string StaticRow(const CUOStaticItem& item)
{
    CTileItemType tile;
    const char* name = nullptr;
    try {
        tile.ReadInfo(item.m_wTileID);
        name = tile.GetName();
    } catch (const CVornError&) {
    }
    // tile is declared outside the try so that it still exists here, where name is used.
    return FormatStaticRow(item.m_x, item.m_y, item.m_z, item.m_wTileID, name);
}

} // namespace

CBlockStaticsRows ReadBlockStatics(const CPointMap& point)
{
    CBlockStaticsRows rows;
    int z = 0;
    // Cells of a point off the map match no row (GetMapBlock answers none for it anyway).
    const int pcx = point.x & 7;
    // The low three bits give the cell within the 8 x 8 block: 1027 & 7 is 3.
    const int pcy = point.y & 7;
    CVornMapBlock* block = GetMapBlock(point.x, point.y);
    if (block != nullptr) {
        rows.hasBlock = true;
        char header[32];
        std::snprintf(header, sizeof header, "%xh, %xh", block->GetHeaderWord(0), block->GetHeaderWord(1));
        rows.header = header;
        for (int cy = 0; cy < 8; ++cy) {
            for (int cx = 0; cx < 8; ++cx) {
                int h = block->GetTerrainZ(cx, cy);
                if (cx == pcx && cy == pcy) {
                    // Taken before the row is added, so the size is the index the row will get:
                    // cell (3,2) gets 2 * 8 + 3 = 19.
                    rows.selectedTerrain = int(rows.terrain.size());
                    z = h;
                }
                rows.terrain.push_back(TerrainRow(cx, cy, h, block->GetTerrainTile(cx, cy)));
            }
        }
        for (int i = 0; i < block->GetStaticCount(); ++i) {
            CUOStaticItem item = block->GetStatic(i);
            rows.statics.push_back(StaticRow(item));
            // One mark is added with each row, which keeps both vectors the same length for
            // readers that index them together.
            rows.selectedStatics.push_back(item.m_x == pcx && item.m_y == pcy);
        }
    }
    char coordinates[48];
    std::snprintf(coordinates, sizeof coordinates, "%d, %d, %d", point.x, point.y, z);
    rows.coordinates = coordinates;
    return rows;
}
