/*
 * Fills a block's record array by one of two paths, through the client source's files or straight
 * from mapped bytes, and both begin by dropping what the block held before. The arrays come from
 * one pool shared by the blocks, and a running byte total, raised by a load and lowered by a free,
 * is what the overall bound is checked against. Array, byte length and record count are set
 * together once nothing more can fail, so a load that throws leaves the block empty.
 */
#include "clientdata/staticsblock.h"

#include "clientdata/clientfiles.h"
#include "clientdata/mulbytes.h"
#include "clientdata/sizeclasspool.h"
#include "clientdata/verdata.h"
#include "foundation/cvornerror.h"

#include <cstring>

namespace {

// Never destroyed: blocks still cached at exit give their arrays back to it.
CSizeClassPool& StaticsPool()
{
    static CSizeClassPool* pool = new CSizeClassPool;
    return *pool;
}

// The sum of m_dwStaticsBytes over the blocks that hold an array; it must change wherever an array
// is kept or given back.
uint64_t g_totalStaticsBytes = 0;

} // namespace

uint64_t CVornStaticsBlock::GetTotalStaticsBytes()
{
    return g_totalStaticsBytes;
}

void CVornStaticsBlock::TrimStaticsStorage()
{
    StaticsPool().Trim();
}

void CVornStaticsBlock::FreeStatics()
{
    if (m_pStatics == nullptr)
        return;
    // The pool is told the length the array was allocated with, so the fields are cleared only
    // afterwards.
    StaticsPool().Free(m_pStatics, m_dwStaticsBytes);
    g_totalStaticsBytes -= m_dwStaticsBytes;
    m_pStatics = nullptr;
    m_dwStaticsBytes = 0;
    m_iStatics = 0;
}

bool CVornStaticsBlock::FindStatics(int n, CUOIndexRec& entry, const CClientSource& source)
{
    if (!FindIndexEntry(VERFILE_STAIDX, VERFILE_STATICS, n, entry, source))
        return false;
    // A length the file cannot hold, or no real block has, is a failed read, and nothing is
    // allocated for it.
    if (entry.GetDataLength() > MAX_BLOCK_STATICS_BYTES ||
        !IsIndexedDataInFile(VERFILE_STATICS, entry, source))
        throw CVornError(2, VORN_E_FAIL, "CVornMapBlock: Read fStatics0");
    return true;
}

void CVornStaticsBlock::LoadStatics(int n, const CClientSource& source)
{
    FreeStatics();
    CUOIndexRec entry;
    if (!FindStatics(n, entry, source))
        return;
    uint32_t length = entry.GetDataLength();
    // The block's old array is already out of the total here, so reloading a block does not count
    // it twice.
    if (g_totalStaticsBytes + length > MAX_TOTAL_STATICS_BYTES)
        throw CVornError(2, VORN_E_FAIL, "CVornMapBlock: Read fStatics0");
    uint8_t* data = static_cast<uint8_t*>(StaticsPool().Allocate(length));
    // The division drops a partial record at the end: 20 bytes give 2 records, and the other 6
    // bytes stay in the array uncounted.
    int32_t count = int32_t(length / CUOStaticItem::SIZE);
    bool read = ReadIndexedData(VERFILE_STATICS, entry, data, source);
    if (!read || count == 0) {
        // No field refers to the array yet, so FreeStatics would not give it back. Fewer than 7
        // bytes is a block without statics, not an error.
        StaticsPool().Free(data, length);
        if (!read)
            throw CVornError(2, VORN_E_FAIL, "CVornMapBlock: Read fStatics0");
        return;
    }
    m_iStatics = count;
    m_dwStaticsBytes = length;
    g_totalStaticsBytes += length;
    m_pStatics = data;
}

bool CVornStaticsBlock::LoadMappedStatics(int n, const uint8_t* index, int64_t indexSize, const uint8_t* data,
                                          int64_t dataSize)
{
    FreeStatics();
    // The rules of FindIndexEntry and LoadStatics: no whole entry or no data, no statics.
    if ((int64_t(n) + 1) * CUOIndexRec::SIZE > indexSize)
        return true;
    const CUOIndexRec entry = CUOIndexRec::Decode(index + size_t(n) * CUOIndexRec::SIZE);
    if (!entry.HasData())
        return true;
    const uint32_t length = entry.GetDataLength();
    // The offset is widened first because a 32-bit sum could wrap and pass: 0xFFFFFFF0 + 0x20
    // would become 0x10.
    if (entry.IsVerData() || length > MAX_BLOCK_STATICS_BYTES || int64_t(entry.m_dwOffset) + length > dataSize ||
        g_totalStaticsBytes + length > MAX_TOTAL_STATICS_BYTES)
        return false;
    const int32_t count = int32_t(length / CUOStaticItem::SIZE);
    if (count == 0)
        return true;
    uint8_t* statics = static_cast<uint8_t*>(StaticsPool().Allocate(length));
    std::memcpy(statics, data + entry.m_dwOffset, length);
    m_iStatics = count;
    m_dwStaticsBytes = length;
    g_totalStaticsBytes += length;
    m_pStatics = statics;
    return true;
}

CUOStaticItem CVornStaticsBlock::GetStatic(int index) const
{
    // The index is not checked; record 2 starts at byte 14.
    return CUOStaticItem::Decode(m_pStatics + size_t(index) * CUOStaticItem::SIZE);
}
