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
        m_iMapBlocks = map.GetMappedSize() / CVornMapBlock::TERRAIN_SIZE;
        m_iIndexBlocks = index.GetMappedSize() / CUOIndexRec::SIZE;
        m_iDataSize = data.GetMappedSize();
    }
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
