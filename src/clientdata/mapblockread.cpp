#include "clientdata/mapblockread.h"

#include "clientdata/uopmapfile.h"
#include "clientdata/verdata.h"
#include "foundation/cvornerror.h"
#include "foundation/mapconst.h"

CMapBlockRead::CMapBlockRead(const CClientSource& source)
    : m_Source(source), m_Unpatched(source.GetFiles(), m_NoPatches, source.GetUopMap()), m_Patched(BLOCK_COLS * BLOCK_ROWS)
{
    for (const CUOVersionBlock& patch : source.GetPatches()) {
        if ((patch.m_dwFileID == VERFILE_MAP || patch.m_dwFileID == VERFILE_STATICS) &&
            patch.m_dwBlockID < m_Patched.size())
            m_Patched[patch.m_dwBlockID] = true;
    }
    const CGFile& map = source.GetFile(VERFILE_MAP);
    const CGFile& index = source.GetFile(VERFILE_STAIDX);
    const CGFile& data = source.GetFile(VERFILE_STATICS);
    if (!source.GetUopMap().IsOpen() && map.GetMappedData() && index.GetMappedData() && data.GetMappedData()) {
        m_pMap = map.GetMappedData();
        m_pIndex = index.GetMappedData();
        m_pData = data.GetMappedData();
        m_iMapSize = map.GetMappedSize();
        m_iIndexSize = index.GetMappedSize();
        m_iDataSize = data.GetMappedSize();
    }
}

void CMapBlockRead::Prefetch(int n) const
{
    if (m_pMap == nullptr || n < 0 || int64_t(n + 1) * CUOIndexRec::SIZE > m_iIndexSize)
        return;
    const CUOIndexRec entry = CUOIndexRec::Decode(m_pIndex + size_t(n) * CUOIndexRec::SIZE);
    if (entry.HasData() && int64_t(entry.m_dwOffset) < m_iDataSize)
        __builtin_prefetch(m_pData + entry.m_dwOffset);
}

bool CMapBlockRead::ReadMapped(int n)
{
    // The rules of ReadTerrain and FindStatics for a block without patches, on the mapped bytes: a
    // terrain record past the end fails the block; an index entry past the end, or one without
    // data, gives no statics; data past the end of statics0.mul fails the block.
    if (int64_t(n + 1) * CVornMapBlock::TERRAIN_SIZE > m_iMapSize)
        return false;
    if (int64_t(n + 1) * CUOIndexRec::SIZE > m_iIndexSize)
        return true;
    CUOIndexRec entry = CUOIndexRec::Decode(m_pIndex + size_t(n) * CUOIndexRec::SIZE);
    if (!entry.HasData())
        return true;
    if (entry.IsVerData())
        return Read(n, false, m_Unpatched); // an index entry marked as lying in verdata.mul: the long way
    if (int64_t(entry.m_dwOffset) + entry.GetDataLength() > m_iDataSize)
        return false;
    m_pStatics = m_pData + entry.m_dwOffset;
    m_iStatics = int(entry.GetDataLength() / CUOStaticItem::SIZE);
    return true;
}

bool CMapBlockRead::Read(int n, bool terrain)
{
    m_pStatics = nullptr;
    m_iStatics = 0;
    bool patched = n < 0 || size_t(n) >= m_Patched.size() || m_Patched[size_t(n)];
    if (!patched && !terrain && m_pMap != nullptr)
        return ReadMapped(n);
    return Read(n, terrain, patched ? m_Source : m_Unpatched);
}

bool CMapBlockRead::Read(int n, bool terrain, const CClientSource& source)
{
    try {
        if (terrain)
            CVornMapBlock::ReadTerrain(n, m_Terrain, source);
        else if (!CVornMapBlock::CanReadTerrain(n, source))
            return false;
        CUOIndexRec entry;
        if (!CVornStaticsBlock::FindStatics(n, entry, source))
            return true;
        const uint8_t* data = GetIndexedData(VERFILE_STATICS, entry, m_Buffer, source);
        if (data == nullptr)
            return false;
        m_pStatics = data;
        m_iStatics = int(entry.GetDataLength() / CUOStaticItem::SIZE);
        return true;
    } catch (const CVornError&) {
        return false;
    }
}
