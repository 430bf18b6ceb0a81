/*
 * Reads one terrain record into the object's buffer and decodes its fields on request, using the
 * flags size set by the same read to find what follows the flags.
 */
#include "clientdata/tileterraintype.h"

#include "clientdata/mulbytes.h"

void CTileTerrainType::ReadInfo(uint32_t t, const CClientSource& source)
{
    const char* seekError = "CTileTerrainType.ReadInfo: TileData Seek";
    CTileDataLayout layout = GetOpenTileDataLayout(
        source, seekError, "CTileTerrainType.ReadInfo: tiledata.mul has a size of no known layout");
    // Id 0x14000 becomes 0x4000, whose group is 512 and whose offset is that of the first item
    // record; a terrain-sized piece is read there.
    t &= 0xFFFF;
    m_iFlagsSize = layout.GetFlagsSize();
    ReadTileRecord(source, t / TILE_GROUP_RECORDS, int(t % TILE_GROUP_RECORDS), layout.GetTerrainOffset(t),
                   m_Record, layout.GetTerrainRecordSize(), seekError,
                   "CTileTerrainType.ReadInfo: TileData Read");
    CopyTileName(m_Record + m_iFlagsSize + 2, m_szName);
}

uint64_t CTileTerrainType::GetFlags() const
{
    return m_iFlagsSize == CTileDataLayout::NEWER_FLAGS ? GetMulU64(m_Record) : GetMulU32(m_Record);
}

uint16_t CTileTerrainType::GetTexture() const
{
    return GetMulU16(m_Record + m_iFlagsSize);
}
