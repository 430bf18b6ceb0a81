// The statics of one map block: the 7-byte records of statics0.mul (or of a version patch) that
// stand on the block, kept as read and decoded on access.
#pragma once

#include "clientdata/clientsource.h"
#include "clientdata/mulbytes.h"

#include <cstdint>

class CUOIndexRec;

// One static record, decoded.
struct CUOStaticItem
{
    static constexpr int SIZE = 7;

    uint16_t m_wTileID = 0; // item tile id; its radar colour index is this + 0x4000
    uint8_t m_x = 0;        // cell within the block, 0 to 7 in a sound file
    uint8_t m_y = 0;
    int8_t m_z = 0;
    uint16_t m_wHue = 0; // carried, not used

    // A 7-byte record as stored.
    static CUOStaticItem Decode(const uint8_t* record)
    {
        return CUOStaticItem{GetMulU16(record), record[2], record[3], int8_t(record[4]),
                             GetMulU16(record + 5)};
    }

    // Cell index y * 8 + x, or -1 for a record whose x or y lies outside the block.
    int GetCellIndex() const { return m_x < 8 && m_y < 8 ? m_y * 8 + m_x : -1; }
};

class CVornStaticsBlock
{
public:
    // The most statics data one block may have: far above any real block (some 9000 records), so
    // an index entry claiming more is corrupt and its block a failed read.
    static constexpr uint32_t MAX_BLOCK_STATICS_BYTES = 64 * 1024;
    // The most statics data all loaded blocks together may hold; a block that would go beyond it
    // is a failed read until purges have made room. A whole world of real blocks holds far less.
    static constexpr uint64_t MAX_TOTAL_STATICS_BYTES = uint64_t(256) << 20;

    CVornStaticsBlock() = default;
    CVornStaticsBlock(const CVornStaticsBlock&) = delete;
    CVornStaticsBlock& operator=(const CVornStaticsBlock&) = delete;
    ~CVornStaticsBlock() { FreeStatics(); }

    // Reads the statics of block n through staidx0.mul, or a patch filed under statics0.mul's id.
    // A block without an index entry has none. Throws CVornError when the data cannot be read or
    // goes beyond the bounds above, std::bad_alloc when there is no memory for it.
    void LoadStatics(int n, const CClientSource& source = CClientSource::Program());

    // The index entry of block n's statics (a patch filed under statics0.mul's id first). False
    // when the block has none; throws CVornError when the entry reaches beyond its file or claims
    // more than a block may have.
    static bool FindStatics(int n, CUOIndexRec& entry, const CClientSource& source);

    int GetStaticCount() const { return m_iStatics; }
    // The records as stored, GetStaticCount() of 7 bytes; null when there are none.
    const uint8_t* GetStaticsData() const { return m_pStatics; }
    // Record 0 to GetStaticCount() - 1.
    CUOStaticItem GetStatic(int index) const;

    // The arrays come from pools kept over from one purge of the block cache to the next; this gives
    // back the memory that stayed unused since the previous call (the cache calls it on each purge).
    static void TrimStaticsStorage();
    // The statics data all loaded blocks hold now, in bytes.
    static uint64_t GetTotalStaticsBytes();

protected:
    void FreeStatics();
    // LoadStatics of block n, which has no statics patch, from the mapped bytes of staidx0.mul and
    // statics0.mul. False, with nothing loaded, when the block must be read the long way: its
    // entry is marked as lying in verdata.mul, or the read would fail.
    bool LoadMappedStatics(int n, const uint8_t* index, int64_t indexSize, const uint8_t* data, int64_t dataSize);

    int32_t m_iStatics = 0;
    uint32_t m_dwStaticsBytes = 0; // size of the array: the whole entry length, a partial record included
    uint8_t* m_pStatics = nullptr; // m_iStatics records of 7 bytes; null when there are none
};
