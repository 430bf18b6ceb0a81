/*
 * Finds the height seen at a map cell by taking the terrain first and then any higher static, both
 * limited by ClipZ.
 */
#include "render/pickheight.h"

#include "clientdata/mapblockcache.h"
#include "clientdata/vornmapblock.h"
#include "world/mapsettings.h"

int8_t PickHeight(const CPointBase& point)
{
    CVornMapBlock* block = GetMapBlock(point.x, point.y);
    if (block == nullptr)
        return PICK_NOTHING;
    // The low three bits are the cell within its 8 by 8 block: x 1323 gives 3.
    int cx = point.x & 7;
    int cy = point.y & 7;
    int height = PICK_NOTHING;
    if (g_MapSettings.ShowMap) {
        height = block->GetTerrainZ(cx, cy);
        if (height > g_MapSettings.ClipZ)
            height = PICK_NOTHING;
    }
    // Terrain hidden by ClipZ has left PICK_NOTHING here, so statics below it can still be picked.
    if (g_MapSettings.ShowStatics) {
        for (int i = 0; i < block->GetStaticCount(); ++i) {
            CUOStaticItem item = block->GetStatic(i);
            if (item.m_x == cx && item.m_y == cy && item.m_z > height && item.m_z <= g_MapSettings.ClipZ)
                height = item.m_z;
        }
    }
    return int8_t(height);
}
