#include "clientdata/tileitemtype.h"

#include "clientdata/mulbytes.h"
#include "clientdata/tiledatafile.h"

#include <cstring>

void CTileItemType::ReadInfo(int32_t i)
{
    if (i >= TILE_MULTI_BASE) {
        std::memset(m_Record, 0, sizeof m_Record);
        m_Record[4] = 255;
        // The first 24 multi-part structures are ships.
        const char* name = i <= TILE_MULTI_BASE + 0x17 ? "ship" : "structure";
        std::memcpy(m_Record + 17, name, std::strlen(name));
        CopyTileName(m_Record + 17, m_szName);
        return;
    }
    // 64-bit offsets never overflow: an id far below 0 lands before the file and fails as a seek.
    int64_t id = i;
    uint32_t group = uint32_t((id + TILE_MULTI_BASE) / 32);
    int64_t offset = TILE_TERRAIN_SECTION + TILE_GROUP_HEADER + (id / 32) * TILE_GROUP_HEADER + id * SIZE;
    ReadTileRecord(group, int(id % 32), offset, m_Record, SIZE, "CTileItemType.ReadInfo: TileData Seek",
                   "CTileItemType.ReadInfo: TileData Read");
    CopyTileName(m_Record + 17, m_szName);
}

uint32_t CTileItemType::GetFlags() const
{
    return GetMulU32(m_Record);
}

uint32_t CTileItemType::GetAnim() const
{
    return GetMulU32(m_Record + 10);
}
