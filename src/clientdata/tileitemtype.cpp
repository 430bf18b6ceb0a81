/*
 * Fetches one item record into the object's buffer and decodes fields from it on request, finding
 * those after the flags through the flags size kept beside it. An id past the file's records gets
 * a record made up in the classic layout, so the same getters serve both.
 */
#include "clientdata/tileitemtype.h"

#include "clientdata/mulbytes.h"

#include <cstring>

void CTileItemType::ReadInfo(int32_t i, const CClientSource& source)
{
    if (i >= GetOpenTileDataItemCount(source)) {
        // The zeros also end the name, which is copied in below without its terminator.
        std::memset(m_Record, 0, sizeof m_Record);
        m_iFlagsSize = CTileDataLayout::CLASSIC_FLAGS;
        m_Record[4] = 255;
        // The first 24 multi-part structures are ships.
        const char* name = i <= TILE_MULTI_BASE + 0x17 ? "ship" : "structure";
        std::memcpy(m_Record + 17, name, std::strlen(name));
        CopyTileName(m_Record + 17, m_szName);
        return;
    }
    const char* seekError = "CTileItemType.ReadInfo: TileData Seek";
    CTileDataLayout layout = GetOpenTileDataLayout(
        source, seekError, "CTileItemType.ReadInfo: tiledata.mul has a size of no known layout");
    m_iFlagsSize = layout.GetFlagsSize();
    // 64-bit offsets never overflow: an id far below 0 lands before the file and fails as a seek.
    int64_t id = i;
    // Patch groups are counted over both sections, so item 0 is in group 512 and item 33 in group
    // 513 at position 1.
    ReadTileRecord(source, uint32_t((id + TILE_TERRAIN_IDS) / TILE_GROUP_RECORDS),
                   int(id % TILE_GROUP_RECORDS), layout.GetItemOffset(id), m_Record,
                   layout.GetItemRecordSize(), seekError, "CTileItemType.ReadInfo: TileData Read");
    CopyTileName(m_Record + m_iFlagsSize + 13, m_szName);
}

uint64_t CTileItemType::GetFlags() const
{
    return m_iFlagsSize == CTileDataLayout::NEWER_FLAGS ? GetMulU64(m_Record) : GetMulU32(m_Record);
}

uint32_t CTileItemType::GetAnim() const
{
    return GetMulU32(m_Record + m_iFlagsSize + 6);
}
