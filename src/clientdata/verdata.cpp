/*
 * Decides whether a block comes from its own client file or from a replacement in verdata.mul.
 * LoadVerData reads the patch table into an array sorted by file and block, which FindVerData
 * searches by halves; FindIndexEntry asks it first and falls back to the index file. A patch is
 * reported with a mark in its length, and the functions that check or read the data choose the
 * file by that mark, so an entry must reach them unchanged.
 */
#include "clientdata/verdata.h"

#include "clientdata/clientfiles.h"
#include "foundation/cvornerror.h"

#include <algorithm>
#include <climits>
#include <vector>

CGTypedArray<CUOVersionBlock> g_VerData;

void LoadVerData()
{
    LoadVerData(g_ClientFiles.GetFile(VERFILE_VERDATA), g_VerData);
}

void LoadVerData(CGFile& file, CGTypedArray<CUOVersionBlock>& index)
{
    // A table of zero entries leaves the index empty, so a later call reads the file again.
    if (index.GetCount() > 0)
        return;
    if (!file.IsOpen())
        return;
    uint8_t head[4];
    if (file.Seek(0) < 0 || file.Read(head, 4) < 4)
        throw CVornError(2, -1, "VerData: Read Qty");
    int32_t count = int32_t(GetMulU32(head));
    // A count the file cannot hold is refused before anything is allocated for it.
    int64_t room = (file.GetLength() - 4) / CUOVersionBlock::SIZE;
    if (count < 0 || count > room || count > INT_MAX / CUOVersionBlock::SIZE) {
        index.RemoveAll();
        throw CVornError(2, VORN_E_FAIL, "VerData: Read");
    }
    index.SetCount(count);
    if (count == 0)
        return;
    int tableSize = count * CUOVersionBlock::SIZE;
    std::vector<uint8_t> table(static_cast<size_t>(tableSize));
    // The read goes on at byte 4, where reading the count left the file position.
    if (file.Read(table.data(), tableSize) < tableSize) {
        // Emptied before the throw, or the next call would take the undecoded entries for a loaded
        // index.
        index.RemoveAll();
        throw CVornError(2, VORN_E_FAIL, "VerData: Read");
    }
    for (int k = 0; k < count; ++k)
        index[k] = CUOVersionBlock::Decode(table.data() + size_t(k) * CUOVersionBlock::SIZE);
    // The search by halves needs this order. Entries with equal keys keep their file order.
    std::stable_sort(
        index.begin(), index.end(),
        [](const CUOVersionBlock& a, const CUOVersionBlock& b) { return a.GetSortKey() < b.GetSortKey(); });
}

bool FindVerData(uint32_t fileId, uint32_t blockId, CUOIndexRec& entry, const CGTypedArray<CUOVersionBlock>& index)
{
    // File 5, block 3 gives 5 * 67,108,864 + 3 = 335,544,323. Block numbers must stay below 2^26
    // to keep clear of the file's bits.
    uint32_t key = CUOVersionBlock::MakeSortKey(fileId, blockId);
    int low = 0;
    // For an empty index this is -1, so the loop does not run.
    int high = index.GetCount() - 1;
    while (low <= high) {
        int middle = (low + high) / 2;
        const CUOVersionBlock& block = index[middle];
        uint32_t probe = block.GetSortKey();
        if (key == probe) {
            entry.m_dwOffset = block.m_dwOffset;
            entry.m_dwLength = block.m_dwLength | CUOIndexRec::VERDATA_MARK;
            // The first extra value fills the low half: 1 and 2 give 0x00020001.
            entry.m_dwExtra = uint32_t(block.m_wExtra1) | (uint32_t(block.m_wExtra2) << 16);
            return true;
        }
        if (key < probe)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return false;
}

bool FindIndexEntry(int indexSlot, uint32_t patchFileId, int n, CUOIndexRec& entry, const CClientSource& source)
{
    // A patch is accepted whatever its length; HasData is asked of entries from the index file.
    if (FindVerData(patchFileId, uint32_t(n), entry, source.GetPatches()))
        return true;
    const CGFile& index = source.GetFile(indexSlot);
    // Widened before the multiplication, so a large n cannot overflow an int.
    int64_t offset = int64_t(n) * CUOIndexRec::SIZE;
    uint8_t bytes[CUOIndexRec::SIZE];
    if (index.ReadAt(offset, bytes, CUOIndexRec::SIZE) < CUOIndexRec::SIZE)
        return false;
    entry = CUOIndexRec::Decode(bytes);
    return entry.HasData();
}

namespace {

const CGFile& DataFileOf(int dataSlot, const CUOIndexRec& entry, const CClientSource& source)
{
    return source.GetFile(entry.IsVerData() ? int(VERFILE_VERDATA) : dataSlot);
}

} // namespace

bool IsIndexedDataInFile(int dataSlot, const CUOIndexRec& entry, const CClientSource& source)
{
    int64_t length = DataFileOf(dataSlot, entry, source).GetLength();
    // Added in 64 bits, so an offset near 4 GB plus a length cannot wrap round to a small sum and
    // pass.
    return length >= 0 && int64_t(entry.m_dwOffset) + entry.GetDataLength() <= length;
}

bool ReadIndexedData(int dataSlot, const CUOIndexRec& entry, void* destination, const CClientSource& source)
{
    int length = int(entry.GetDataLength());
    return DataFileOf(dataSlot, entry, source).ReadAt(entry.m_dwOffset, destination, length) == length;
}

const uint8_t* GetIndexedData(int dataSlot, const CUOIndexRec& entry, std::vector<uint8_t>& buffer,
                              const CClientSource& source)
{
    const CGFile& file = DataFileOf(dataSlot, entry, source);
    // The result points into the mapping or into `buffer`, so the caller must keep both the file
    // mapped and the buffer unchanged while using it.
    if (const uint8_t* mapped = file.GetMappedSpan(entry.m_dwOffset, entry.GetDataLength()))
        return mapped;
    buffer.resize(entry.GetDataLength());
    int length = int(entry.GetDataLength());
    return file.ReadAt(entry.m_dwOffset, buffer.data(), length) == length ? buffer.data() : nullptr;
}
