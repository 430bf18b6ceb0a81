/*
 * Reads single map blocks by the shortest way their patches and the file mapping allow. The
 * constructor turns the patch index into one bit per block and notes the mapped files; the run
 * checks use both to tell a pass which blocks may skip the lookups. The remaining blocks go
 * through the general Read or ReadPatched, which turn a CVornError into false.
 */
#include "clientdata/mapblockread.h"

#include "clientdata/uopmapfile.h"
#include "clientdata/verdata.h"
#include "foundation/cvornerror.h"
#include "foundation/mapconst.h"

#include <algorithm>
#include <cstring>

CMapBlockRead::CMapBlockRead(const CClientSource& source)
    : m_Source(source), m_Unpatched(source.GetFiles(), m_NoPatches, source.GetUopMap()), m_Patched(BLOCK_QTY / 64)
{
    // One bit stands for a patch of either file: block 130 sets bit 2 of word 2. Block numbers
    // outside the world are skipped, as they would index past the vector.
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

bool CMapBlockRead::IsMappedRun(int n, int count) const
{
    // Summed in 64 bits, so a large n and count cannot overflow before the bounds are checked.
    const int64_t end = int64_t(n) + count;
    return m_pMap != nullptr && n >= 0 && count > 0 && end <= BLOCK_QTY &&
           end <= std::min(m_iMapBlocks, m_iIndexBlocks);
}

bool CMapBlockRead::IsPlainRun(int n, int count) const
{
    if (!IsMappedRun(n, count))
        return false;
    const int64_t end = int64_t(n) + count;
    // Tests up to 64 blocks per step: n = 60 with count = 10 checks bits 60 to 63 of word 0, then
    // bits 0 to 5 of word 1. A full word has its own case because shifting a 64-bit value by 64 is
    // undefined.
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
        return ReadIndexedStatics(n, source);
    } catch (const CVornError&) {
        // ReadIndexedStatics sets the statics fields last, so after a throw they are still
        // cleared.
        return false;
    }
}

bool CMapBlockRead::ReadIndexedStatics(int n, const CClientSource& source)
{
    CUOIndexRec entry;
    // No statics is a success: the count stays at the 0 the caller set.
    if (!CVornStaticsBlock::FindStatics(n, entry, source))
        return true;
    const uint8_t* data = GetIndexedData(VERFILE_STATICS, entry, m_Buffer, source);
    if (data == nullptr)
        return false;
    m_pStatics = data;
    // The division drops an incomplete last record: 20 bytes give 2 statics of 7.
    m_iStatics = int(entry.GetDataLength() / CUOStaticItem::SIZE);
    return true;
}

bool CMapBlockRead::ReadPatched(int n, bool terrain, const uint8_t* record, const uint8_t* indexEntry)
{
    m_pStatics = nullptr;
    m_iStatics = 0;
    try {
        // The parts of Read(n, terrain): the terrain from its patch or the copied record, then the
        // statics from theirs or by the rule of an unpatched block's index entry.
        CUOIndexRec patch;
        // Only the answer of the lookup counts here; the read itself goes through m_Source, which
        // finds the patch again.
        if (FindVerData(VERFILE_MAP, uint32_t(n), patch, m_Source.GetPatches())) {
            if (terrain)
                CVornMapBlock::ReadTerrain(n, m_Terrain, m_Source);
            else if (!CVornMapBlock::CanReadTerrain(n, m_Source))
                return false;
        } else if (terrain) {
            // A missing record fails the block only when its terrain is wanted.
            if (record == nullptr)
                return false;
            std::memcpy(m_Terrain, record, CVornMapBlock::TERRAIN_SIZE);
        }
        if (!FindVerData(VERFILE_STATICS, uint32_t(n), patch, m_Source.GetPatches()))
            return ReadStatics(n, indexEntry);
        return ReadIndexedStatics(n, m_Source);
    } catch (const CVornError&) {
        return false;
    }
}
