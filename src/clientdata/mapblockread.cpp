#include "clientdata/mapblockread.h"

#include "clientdata/uopmapfile.h"
#include "clientdata/verdata.h"
#include "foundation/cvornerror.h"
#include "foundation/mapconst.h"

#include <algorithm>

CMapBlockRead::CMapBlockRead(const CClientSource& source)
    : m_Source(source), m_Unpatched(source.GetFiles(), m_NoPatches, source.GetUopMap()), m_Patched(BLOCK_QTY / 64)
{
    for (const CUOVersionBlock& patch : source.GetPatches()) {
        if ((patch.m_dwFileID == VERFILE_MAP || patch.m_dwFileID == VERFILE_STATICS) && patch.m_dwBlockID < BLOCK_QTY)
            m_Patched[patch.m_dwBlockID / 64] |= uint64_t(1) << (patch.m_dwBlockID % 64);
    }
    const CGFile& map = source.GetFile(VERFILE_MAP);
    const CGFile& index = source.GetFile(VERFILE_STAIDX);
    const CGFile& data = source.GetFile(VERFILE_STATICS);
    if (!source.GetUopMap().IsOpen() && map.GetMappedData() && index.GetMappedData() && data.GetMappedData()) {
        m_pMap = map.GetMappedData();
        m_pIndex = index.GetMappedData();
        m_pData = data.GetMappedData();
        m_iMapBlocks = map.GetMappedSize() / CVornMapBlock::TERRAIN_SIZE;
        m_iIndexBlocks = index.GetMappedSize() / CUOIndexRec::SIZE;
        m_iDataSize = data.GetMappedSize();
    }
}

bool CMapBlockRead::IsPlainRun(int n, int count) const
{
    const int64_t end = int64_t(n) + count;
    if (m_pMap == nullptr || n < 0 || count <= 0 || end > BLOCK_QTY || end > std::min(m_iMapBlocks, m_iIndexBlocks))
        return false;
    for (int at = n; at < end;) {
        int bit = at % 64;
        int bits = std::min(64 - bit, int(end) - at);
        uint64_t mask = (bits == 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1) << bit;
        if (m_Patched[size_t(at) / 64] & mask)
            return false;
        at += bits;
    }
    return true;
}

void CMapBlockRead::PrefetchRun(int n, int count) const
{
    const int64_t end = int64_t(n) + count;
    if (m_pMap == nullptr || n < 0 || count <= 0 || end > m_iIndexBlocks)
        return;
    const uint8_t* first = m_pIndex + size_t(n) * CUOIndexRec::SIZE;
    for (size_t at = 0; at < size_t(count) * CUOIndexRec::SIZE; at += 64)
        __builtin_prefetch(first + at);
    const CUOIndexRec entry = CUOIndexRec::Decode(first);
    if (entry.HasData() && int64_t(entry.m_dwOffset) < m_iDataSize)
        __builtin_prefetch(m_pData + entry.m_dwOffset);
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
