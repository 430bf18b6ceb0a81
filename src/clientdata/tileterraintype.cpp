#include "clientdata/tileterraintype.h"

#include "clientdata/mulbytes.h"
#include "clientdata/tiledatafile.h"

void CTileTerrainType::ReadInfo(uint32_t t)
{
    t &= 0xFFFF;
    uint32_t group = t / 32;
    ReadTileRecord(group, int(t % 32),
                   int64_t(t) * SIZE + int64_t(group) * TILE_GROUP_HEADER + TILE_GROUP_HEADER, m_Record, SIZE,
                   "CTileTerrainType.ReadInfo: TileData Seek", "CTileTerrainType.ReadInfo: TileData Read");
    CopyTileName(m_Record + 6, m_szName);
}

uint32_t CTileTerrainType::GetFlags() const
{
    return GetMulU32(m_Record);
}

uint16_t CTileTerrainType::GetTexture() const
{
    return GetMulU16(m_Record + 4);
}
