/*
 * Encodes map, statics, index, tile and patch records into byte vectors and writes whole files
 * from them through CMulWriter. The Put functions append to a vector, the Encode functions build
 * on them, and the Write functions pass the bytes to Append for sequential data or to WriteAt for
 * sparse files. The first failure clears m_ok and later writes do nothing, so the Write functions
 * ignore single results and take the outcome from Finish. Close must come last, since appended
 * bytes may wait in m_buffer until then.
 */
#include "clientdata/mulwriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr size_t kAppendBufferSize = 1 << 20;

void PutName(std::vector<uint8_t>& out, const std::string& name)
{
    for (size_t i = 0; i < 20; ++i)
        out.push_back(i < name.size() ? uint8_t(name[i]) : 0);
}

// The flags of a tile record: 32-bit in the classic layout, 64-bit in the newer one.
void PutFlags(std::vector<uint8_t>& out, uint64_t flags, const CTileDataLayout& layout)
{
    PutU32(out, uint32_t(flags));
    if (layout.IsNewer())
        PutU32(out, uint32_t(flags >> 32));
}

// Uses the platform's 64-bit call, as the long offset of fseek has only 32 bits on Windows.
bool SeekTo(std::FILE* file, uint64_t offset)
{
#ifdef _WIN32
    return _fseeki64(file, int64_t(offset), SEEK_SET) == 0;
#else
    return fseeko(file, off_t(offset), SEEK_SET) == 0;
#endif
}

// Closes before looking at the result, because the last buffered bytes are written only then and
// can still fail. `error` may be null and stays untouched on success.
bool Finish(CMulWriter& writer, std::string* error)
{
    bool ok = writer.Close();
    if (!ok && error)
        *error = writer.GetError();
    return ok;
}

} // namespace

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value >> 16));
    out.push_back(uint8_t(value >> 24));
}

void PutMapRecord(std::vector<uint8_t>& out, const CMulMapRecord& record)
{
    // Sized once and filled through a pointer: the demo world writes 393216 of these.
    size_t start = out.size();
    out.resize(start + MUL_MAP_RECORD_SIZE);
    uint8_t* at = out.data() + start;
    for (int shift = 0; shift < 32; shift += 8)
        *at++ = uint8_t(record.dwHeader >> shift);
    // Cells go out in array order, row by row, without padding: cell (2, 1) is index 10 and starts
    // at byte 4 + 10 * 3 = 34 of the record.
    for (const CMulCell& cell : record.cells) {
        *at++ = uint8_t(cell.wTerrain);
        *at++ = uint8_t(cell.wTerrain >> 8);
        *at++ = uint8_t(cell.z);
    }
}

void PutStatic(std::vector<uint8_t>& out, const CMulStatic& record)
{
    PutU16(out, record.wTile);
    out.push_back(record.x);
    out.push_back(record.y);
    out.push_back(uint8_t(record.z));
    PutU16(out, record.wHue);
}

void PutIndexEntry(std::vector<uint8_t>& out, const CMulIndexEntry& entry)
{
    PutU32(out, entry.dwOffset);
    PutU32(out, entry.dwLength);
    PutU32(out, entry.dwExtra);
}

void PutLandTile(std::vector<uint8_t>& out, const CMulLandTile& tile, const CTileDataLayout& layout)
{
    PutFlags(out, tile.qwFlags, layout);
    PutU16(out, tile.wTexture);
    PutName(out, tile.name);
}

void PutItemTile(std::vector<uint8_t>& out, const CMulItemTile& tile, const CTileDataLayout& layout)
{
    PutFlags(out, tile.qwFlags, layout);
    out.push_back(tile.bWeight);
    out.push_back(tile.bQuality);
    // Fills bytes 6 to 9, which have no field, so that dwAnim lands at 10; the PutU16 below does
    // the same for 14 and 15. These offsets hold for 4-byte flags; 8-byte flags shift them by 4.
    PutU32(out, 0);
    PutU32(out, tile.dwAnim);
    PutU16(out, 0);
    out.push_back(tile.bHeight);
    PutName(out, tile.name);
}

std::vector<uint8_t> EncodeMapRecord(const CMulMapRecord& record)
{
    std::vector<uint8_t> out;
    out.reserve(MUL_MAP_RECORD_SIZE);
    PutMapRecord(out, record);
    return out;
}

std::vector<uint8_t> EncodeStatics(const std::vector<CMulStatic>& statics)
{
    std::vector<uint8_t> out;
    out.reserve(statics.size() * MUL_STATIC_SIZE);
    for (const CMulStatic& record : statics)
        PutStatic(out, record);
    return out;
}

std::vector<uint8_t> EncodeTileGroup(const CMulTileData& tiles, int group)
{
    std::vector<uint8_t> out;
    PutU32(out, 0);
    if (group < MUL_LAND_GROUPS) {
        static const CMulLandTile empty;
        for (int t = group * 32; t < group * 32 + 32; ++t)
            PutLandTile(out, size_t(t) < tiles.land.size() ? tiles.land[t] : empty, tiles.layout);
    } else {
        static const CMulItemTile empty;
        // Item groups count on from the terrain groups: group 513 gives first = 32, so item ids 32
        // to 63.
        int first = (group - MUL_LAND_GROUPS) * 32;
        for (int i = first; i < first + 32; ++i)
            PutItemTile(out, size_t(i) < tiles.items.size() ? tiles.items[i] : empty, tiles.layout);
    }
    return out;
}

CMulWriter::CMulWriter() = default;

// Closes the file without flushing m_buffer: Close has to be called for the last appends to
// arrive.
CMulWriter::~CMulWriter()
{
    if (m_file)
        std::fclose(m_file);
}

bool CMulWriter::Fail(const char* what)
{
    // Only the first failure is put into words, while errno still belongs to it. The result is
    // false so that callers can return it directly.
    if (m_ok)
        m_error = std::string(what) + " " + m_path + ": " + std::strerror(errno);
    m_ok = false;
    return false;
}

bool CMulWriter::Create(const std::string& path)
{
    return OpenFile(path, "w+b", "cannot create");
}

bool CMulWriter::Open(const std::string& path)
{
    if (!OpenFile(path, "r+b", "cannot open"))
        return false;
    std::error_code failure;
    m_appendOffset = std::filesystem::file_size(path, failure);
    if (failure) {
        errno = failure.value();
        return Fail("cannot open");
    }
    return true;
}

bool CMulWriter::OpenFile(const std::string& path, const char* mode, const char* failure)
{
    if (m_file)
        std::fclose(m_file);
    m_path = path;
    m_buffer.clear();
    m_buffer.reserve(kAppendBufferSize);
    m_appendOffset = 0;
    m_error.clear();
    // Set before fopen, because Fail stores a message only while m_ok is true; otherwise a failed
    // open would leave m_error empty.
    m_ok = true;
    m_file = std::fopen(path.c_str(), mode);
    if (!m_file)
        return Fail(failure);
    return true;
}

bool CMulWriter::Flush()
{
    if (!m_ok)
        return false;
    if (m_buffer.empty())
        return true;
    // m_appendOffset already counts the buffered bytes, so they start that much earlier: at 1000
    // with 300 buffered, the write begins at 700. The seek is needed each time because WriteAt may
    // have moved the file position.
    uint64_t start = m_appendOffset - m_buffer.size();
    if (!SeekTo(m_file, start) || std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
        return Fail("cannot write");
    m_buffer.clear();
    return true;
}

bool CMulWriter::SetLength(uint64_t length)
{
    if (!Flush())
        return false;
    // resize_file works on the path, not on m_file, so bytes still held by stdio must leave first;
    // written after a cut, they could lengthen the file again. The append offset stays as it was.
    if (std::fflush(m_file) != 0)
        return Fail("cannot write");
    std::error_code failure;
    std::filesystem::resize_file(m_path, length, failure);
    if (failure) {
        errno = failure.value();
        return Fail("cannot resize");
    }
    return true;
}

bool CMulWriter::Append(const void* data, size_t size)
{
    if (!m_ok)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    m_appendOffset += size;
    if (m_buffer.size() >= kAppendBufferSize)
        return Flush();
    return true;
}

bool CMulWriter::WriteAt(uint64_t offset, const void* data, size_t size)
{
    // Buffered appends go out first; flushed later, they would overwrite these bytes wherever the
    // ranges overlap.
    if (!Flush())
        return false;
    if (!SeekTo(m_file, offset) || std::fwrite(data, 1, size, m_file) != size)
        return Fail("cannot write");
    return true;
}

bool CMulWriter::Close()
{
    if (!m_file)
        return m_ok;
    // The result needs no check here: a failure stays in m_ok, and the file must be closed either
    // way.
    Flush();
    if (std::fclose(m_file) != 0)
        Fail("cannot close");
    m_file = nullptr;
    return m_ok;
}

bool WriteMapFile(const std::string& path, const std::function<void(int n, CMulMapRecord& record)>& fill,
                  std::string* error)
{
    CMulWriter writer;
    writer.Create(path);
    std::vector<uint8_t> bytes;
    bytes.reserve(MUL_MAP_RECORD_SIZE);
    for (int n = 0; n < MUL_BLOCK_COUNT && writer.IsOk(); ++n) {
        CMulMapRecord record;
        fill(n, record);
        bytes.clear();
        PutMapRecord(bytes, record);
        writer.Append(bytes);
    }
    return Finish(writer, error);
}

bool WriteSparseMapFile(const std::string& path, const std::map<int, CMulMapRecord>& blocks,
                        std::string* error)
{
    CMulWriter writer;
    writer.Create(path);
    writer.SetLength(MUL_MAP_FILE_SIZE);
    // Keys must be block numbers from 0 to MUL_BLOCK_COUNT - 1: block 2 goes to byte 2 * 196 =
    // 392, and a number past the range would lengthen the file.
    for (const auto& [n, record] : blocks)
        writer.WriteAt(uint64_t(n) * MUL_MAP_RECORD_SIZE, EncodeMapRecord(record));
    return Finish(writer, error);
}

bool WriteStaticsFiles(const std::string& indexPath, const std::string& dataPath,
                       const std::function<void(int n, std::vector<CMulStatic>& statics)>& fill,
                       std::string* error)
{
    CMulWriter index;
    CMulWriter data;
    index.Create(indexPath);
    data.Create(dataPath);
    std::vector<CMulStatic> statics;
    std::vector<uint8_t> bytes;
    for (int n = 0; n < MUL_BLOCK_COUNT && index.IsOk() && data.IsOk(); ++n) {
        statics.clear();
        fill(n, statics);
        CMulIndexEntry entry;
        if (!statics.empty()) {
            // Read before the append, so it is where this block's statics begin: if block 0 has 3
            // statics and block 1 has 2, they get offsets 0 and 21.
            entry.dwOffset = uint32_t(data.GetAppendOffset());
            entry.dwLength = uint32_t(statics.size() * MUL_STATIC_SIZE);
            bytes.clear();
            for (const CMulStatic& record : statics)
                PutStatic(bytes, record);
            data.Append(bytes);
        }
        bytes.clear();
        PutIndexEntry(bytes, entry);
        index.Append(bytes);
    }
    bool indexOk = Finish(index, error);
    // Finish stands before && so that the data file is closed even when the index failed. It gets
    // no error pointer then, which keeps the index's message.
    return Finish(data, indexOk ? error : nullptr) && indexOk;
}

bool WriteSparseStaticsFiles(const std::string& indexPath, const std::string& dataPath,
                             const std::map<int, std::vector<CMulStatic>>& blocks, std::string* error)
{
    CMulWriter index;
    CMulWriter data;
    index.Create(indexPath);
    index.SetLength(MUL_STAIDX_FILE_SIZE);
    data.Create(dataPath);
    for (const auto& [n, statics] : blocks) {
        // A listed block with no statics keeps these defaults, offset MUL_NO_DATA and length 0,
        // while the entry of an unlisted block reads as all zeros.
        CMulIndexEntry entry;
        if (!statics.empty()) {
            entry.dwOffset = uint32_t(data.GetAppendOffset());
            entry.dwLength = uint32_t(statics.size() * MUL_STATIC_SIZE);
            data.Append(EncodeStatics(statics));
        }
        std::vector<uint8_t> bytes;
        PutIndexEntry(bytes, entry);
        index.WriteAt(uint64_t(n) * MUL_INDEX_ENTRY_SIZE, bytes);
    }
    bool indexOk = Finish(index, error);
    return Finish(data, indexOk ? error : nullptr) && indexOk;
}

bool WriteRadarColFile(const std::string& path, const std::vector<uint16_t>& colours, std::string* error)
{
    std::vector<uint8_t> bytes;
    // At least 32768 entries, so a short or empty vector still gives 65536 bytes.
    size_t count = std::max<size_t>(MUL_RADAR_COLOURS, colours.size());
    bytes.reserve(count * 2);
    for (size_t i = 0; i < count; ++i)
        PutU16(bytes, i < colours.size() ? colours[i] : 0);
    CMulWriter writer;
    writer.Create(path);
    writer.Append(bytes);
    return Finish(writer, error);
}

bool WriteTileDataFile(const std::string& path, const CMulTileData& tiles, std::string* error)
{
    CMulWriter writer;
    writer.Create(path);
    for (int group = 0; group < MUL_LAND_GROUPS + tiles.layout.GetItemCount() / 32; ++group)
        writer.Append(EncodeTileGroup(tiles, group));
    return Finish(writer, error);
}

bool WriteVerDataFile(const std::string& path, const std::vector<CMulPatch>& patches, std::string* error)
{
    std::vector<uint8_t> bytes;
    PutU32(bytes, uint32_t(patches.size()));
    // Patch data follows the count and the table: with two patches the first starts at 4 + 2 * 20
    // = 44, and if it holds 10 bytes, the second starts at 54. The data loop below must keep the
    // table's order.
    uint32_t offset = 4 + uint32_t(patches.size()) * MUL_VERDATA_ENTRY_SIZE;
    for (const CMulPatch& patch : patches) {
        PutU32(bytes, patch.dwFile);
        PutU32(bytes, patch.dwBlock);
        PutU32(bytes, offset);
        PutU32(bytes, uint32_t(patch.data.size()));
        PutU16(bytes, patch.wExtra1);
        PutU16(bytes, patch.wExtra2);
        offset += uint32_t(patch.data.size());
    }
    for (const CMulPatch& patch : patches)
        bytes.insert(bytes.end(), patch.data.begin(), patch.data.end());
    CMulWriter writer;
    writer.Create(path);
    writer.Append(bytes);
    return Finish(writer, error);
}
