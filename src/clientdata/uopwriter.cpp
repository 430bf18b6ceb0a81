/*
 * Writes a UOP container front to back: a header with blanks, the data in the order added, then
 * the tables that locate it. Create comes first, then the AddEntry calls, then Close. In between,
 * m_placed keeps the offset, sizes and name hash of the entries, and Close turns that list into
 * linked tables and fills the header's blanks. WriteUopMapFile drives this sequence for a map, one
 * entry per 4096 blocks.
 */
#include "clientdata/uopwriter.h"

#include "clientdata/uopcontainer.h"
#include "clientdata/uopmapfile.h"

#include <zlib.h>

#include <algorithm>

namespace {

void PutU64(std::vector<uint8_t>& out, uint64_t value)
{
    PutU32(out, uint32_t(value));
    PutU32(out, uint32_t(value >> 32));
}

} // namespace

bool CUopWriter::Create(const std::string& path)
{
    m_placed.clear();
    if (!m_writer.Create(path))
        return false;
    // The table offset and the file count are known at the close; they are written there.
    std::vector<uint8_t> header;
    PutU32(header, CUopContainer::MAGIC);
    PutU32(header, VERSION);
    PutU32(header, SIGNATURE);
    PutU64(header, 0);
    PutU32(header, uint32_t(m_iEntriesPerTable));
    PutU32(header, 0);
    return m_writer.Append(header);
}

bool CUopWriter::AddEntry(const std::string& name, const std::vector<uint8_t>& data, bool compress)
{
    // The append offset is taken before the data is appended, since it is where this entry will
    // start. The name goes into the file as its hash alone.
    CPlaced placed{m_writer.GetAppendOffset(), uint32_t(data.size()), uint32_t(data.size()),
                   CUopContainer::HashName(name), CUopContainer::FLAG_STORED};
    if (!compress) {
        m_placed.push_back(placed);
        return m_writer.Append(data);
    }
    std::vector<uint8_t> packed(compressBound(uLong(data.size())));
    uLongf length = uLongf(packed.size());
    // A failed compression returns before the entry is listed or a byte written.
    if (compress2(packed.data(), &length, data.data(), uLong(data.size()), Z_BEST_SPEED) != Z_OK)
        return false;
    // Cut to the bytes produced, or the unused rest of the bound would go into the file.
    packed.resize(length);
    placed.dwStored = uint32_t(length);
    placed.wFlag = CUopContainer::FLAG_ZLIB;
    m_placed.push_back(placed);
    return m_writer.Append(packed);
}

bool CUopWriter::Close()
{
    uint64_t first = m_placed.empty() ? 0 : m_writer.GetAppendOffset();
    // 250 entries at 100 per table give tables of 100, 100 and 50. The table capacity must be
    // above zero, as it is the loop's step.
    for (size_t start = 0; start < m_placed.size(); start += size_t(m_iEntriesPerTable)) {
        size_t count = std::min(m_placed.size() - start, size_t(m_iEntriesPerTable));
        uint64_t tableSize = CUopContainer::TABLE_HEADER_SIZE + count * CUopContainer::ENTRY_SIZE;
        bool last = start + count == m_placed.size();
        std::vector<uint8_t> table;
        PutU32(table, uint32_t(count));
        // The next table follows directly, so its offset is known before this one is appended: the
        // current end plus this table's size. That size must match the bytes put below, 12 for the
        // count and link and 34 per entry. The last table links to 0.
        PutU64(table, last ? 0 : m_writer.GetAppendOffset() + tableSize);
        for (size_t i = start; i < start + count; ++i) {
            const CPlaced& entry = m_placed[i];
            PutU64(table, entry.qwOffset);
            PutU32(table, 0); // no header before the data
            PutU32(table, entry.dwStored);
            PutU32(table, entry.dwLength);
            PutU64(table, entry.qwHash);
            PutU32(table, 0); // the data hash, which the reader does not check
            PutU16(table, entry.wFlag);
        }
        m_writer.Append(table);
    }
    std::vector<uint8_t> tail;
    PutU64(tail, first);
    PutU32(tail, uint32_t(m_iEntriesPerTable));
    PutU32(tail, uint32_t(m_placed.size()));
    // Byte 12 is where the table offset starts, after three 4-byte fields; the 16 bytes written
    // replace the header's remaining fields.
    m_writer.WriteAt(12, tail);
    return m_writer.Close();
}

bool WriteUopMapFile(const std::string& path, const std::function<void(int n, CMulMapRecord& record)>& fill,
                     std::string* error, bool compress, int blockCount)
{
    CUopWriter writer;
    bool ok = writer.Create(path);
    std::vector<uint8_t> bytes;
    for (int first = 0; ok && first < blockCount; first += CUopMapFile::BLOCKS_PER_ENTRY) {
        bytes.clear();
        for (int n = first; n < std::min(blockCount, first + CUopMapFile::BLOCKS_PER_ENTRY); ++n) {
            CMulMapRecord record;
            fill(n, record);
            PutMapRecord(bytes, record);
        }
        ok = writer.AddEntry(CUopMapFile::GetEntryName(0, first / CUopMapFile::BLOCKS_PER_ENTRY), bytes,
                             compress);
    }
    // Close stands first so that it runs even after a failure.
    ok = writer.Close() && ok;
    // An empty writer error means no write failed, which leaves compression as the cause.
    if (!ok && error)
        *error = writer.GetError().empty() ? "cannot compress '" + path + "'" : writer.GetError();
    return ok;
}
