// One map block read straight from a client source, outside the block cache and its memory pools:
// the terrain record copied, the statics left in place in the mapped file (or copied into the
// reader's own buffer). A pass over the whole world reads block after block with one of these, on
// any thread that owns its source, and shares nothing with the program's cache.
#pragma once

#include "clientdata/clientsource.h"
#include "clientdata/uoindexrec.h"
#include "clientdata/staticsblock.h"
#include "clientdata/vornmapblock.h"
#include "foundation/mapconst.h"

#include <cstdint>
#include <vector>

class CMapBlockRead
{
public:
    explicit CMapBlockRead(const CClientSource& source);
    CMapBlockRead(const CMapBlockRead&) = delete;
    CMapBlockRead& operator=(const CMapBlockRead&) = delete;

    // Reads block n (bx * 512 + by) by the rules of CVornMapBlock::Load. False when that load
    // would fail, so GetMapBlock would answer none for the block; the reader then holds nothing.
    // Without `terrain` the record is only checked, not copied: GetTerrain() then means nothing.
    bool Read(int n, bool terrain = true)
    {
        m_pStatics = nullptr;
        m_iStatics = 0;
        bool patched = n < 0 || n >= BLOCK_QTY || IsPatched(n);
        if (!patched && !terrain && m_pMap != nullptr)
            return ReadMapped(n);
        return Read(n, terrain, patched ? m_Source : m_Unpatched);
    }

    // Whether blocks n to n + count - 1 may all be read with ReadStatics: IsMappedRun, and none of
    // the blocks has a patch. A pass asks this once for a run of blocks instead of checking every
    // block.
    bool IsPlainRun(int n, int count) const;
    // Whether the files are mapped and the terrain records and index entries of blocks n to
    // n + count - 1 lie inside them.
    bool IsMappedRun(int n, int count) const;
    // Whether block n (inside the world) has a patch of its terrain or of its statics.
    bool IsPatched(int n) const { return (m_Patched[size_t(n) / 64] >> (n % 64)) & 1; }
    // Read(n, false) of a block of a plain run, without the checks the run has passed.
    bool ReadStatics(int n) { return ReadStatics(n, m_pIndex + size_t(n) * CUOIndexRec::SIZE); }
    // The same with the block's index entry as copied from staidx0.mul (12 bytes at `indexEntry`),
    // for a pass that reads a run's entries through the file's handle, whose pages then do not stay
    // in the process's memory as those of the mapped file would.
    bool ReadStatics(int n, const uint8_t* indexEntry)
    {
        const CUOIndexRec entry = CUOIndexRec::Decode(indexEntry);
        m_pStatics = nullptr;
        m_iStatics = 0;
        if (!entry.HasData())
            return true;
        if (entry.IsVerData())
            return Read(n, false, m_Unpatched); // an entry marked as lying in verdata.mul: the long way
        // More data than a block may have fails it, as a load does, although the file holds it.
        if (entry.GetDataLength() > CVornStaticsBlock::MAX_BLOCK_STATICS_BYTES ||
            int64_t(entry.m_dwOffset) + entry.GetDataLength() > m_iDataSize)
            return false;
        m_pStatics = m_pData + entry.m_dwOffset;
        m_iStatics = int(entry.GetDataLength() / CUOStaticItem::SIZE);
        return true;
    }

    // Read(n, terrain) of a patched block n of a mapped run (IsMappedRun) whose terrain records and
    // index entries a pass has copied itself: `record`, the block's terrain record as copied (null
    // when the copy fell short of it), and `indexEntry`, its 12-byte index entry. Only what a patch
    // replaces is read from the files; with `terrain` the record is then at GetTerrain().
    bool ReadPatched(int n, bool terrain, const uint8_t* record, const uint8_t* indexEntry);

    // Asks the memory for what reading the plain run n to n + count - 1 will need first: its index
    // entries, and the statics of its first block when that entry is already at hand. A pass that
    // jumps from run to run hides the wait for the next one so. Changes nothing else.
    void PrefetchRun(int n, int count) const;

    // The 196-byte terrain record (4-byte header, 64 cells of tile id and height).
    const uint8_t* GetTerrain() const { return m_Terrain; }
    int GetStaticCount() const { return m_iStatics; }
    // The statics as stored: GetStaticCount() records of 7 bytes.
    const uint8_t* GetStaticsData() const { return m_pStatics; }
    CUOStaticItem GetStatic(int index) const
    {
        return CUOStaticItem::Decode(m_pStatics + size_t(index) * CUOStaticItem::SIZE);
    }

private:
    static constexpr int BLOCK_QTY = BLOCK_COLS * BLOCK_ROWS;

    const CClientSource& m_Source;
    // Most blocks have no patch: those are read through the same files with an empty patch index,
    // which spares the two patch lookups of each block.
    CGTypedArray<CUOVersionBlock> m_NoPatches;
    CClientSource m_Unpatched;
    std::vector<uint64_t> m_Patched; // bit n: block n's terrain or its statics have a patch
    // The three files when all are mapped (and the map is no UOP container), for the short way of reading an unpatched block; null
    // otherwise.
    const uint8_t* m_pMap = nullptr;
    const uint8_t* m_pIndex = nullptr;
    const uint8_t* m_pData = nullptr;
    int64_t m_iDataSize = 0;
    int64_t m_iMapBlocks = 0;   // whole terrain records in map0.mul
    int64_t m_iIndexBlocks = 0; // whole entries in staidx0.mul

    // The rules of ReadTerrain and FindStatics for a block without patches, on the mapped bytes: a
    // terrain record past the end fails the block; an index entry past the end, or one without
    // data, gives no statics; data past the end of statics0.mul fails the block.
    bool ReadMapped(int n)
    {
        if (n >= m_iMapBlocks)
            return false;
        if (n >= m_iIndexBlocks)
            return true;
        return ReadStatics(n);
    }
    bool Read(int n, bool terrain, const CClientSource& source);
    // The statics part of that: block n's statics through the index or a patch of `source`. May
    // throw CVornError.
    bool ReadIndexedStatics(int n, const CClientSource& source);
    uint8_t m_Terrain[CVornMapBlock::TERRAIN_SIZE] = {};
    const uint8_t* m_pStatics = nullptr;
    int m_iStatics = 0;
    std::vector<uint8_t> m_Buffer; // statics of a file that is not mapped
};
