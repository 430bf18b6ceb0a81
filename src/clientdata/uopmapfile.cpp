/*
 * Finds the numbered parts of map 0 in a UOP container by the hashes of their names and serves
 * single terrain records out of them. Open must succeed first: it fills the part list and the
 * block count by which ReadBlock turns a block number into a part and an offset inside it. Stored
 * parts are copied from the mapping or read from the file, while zlib parts are inflated whole and
 * kept until the next Open or Close. After a failed Open the block count is 0, so block reads are
 * refused.
 */
#include "clientdata/uopmapfile.h"

#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstring>

CUopMapFile g_UopMap;

std::string CUopMapFile::GetEntryName(int map, int index)
{
    char name[64];
    std::snprintf(name, sizeof name, "build/map%dlegacymul/%08u.dat", map, unsigned(index));
    return name;
}

bool CUopMapFile::IsUopPath(const char* path)
{
    // The path must not be null. The length test keeps the index of the dot from wrapping below
    // zero.
    size_t length = std::strlen(path);
    if (length < 4 || path[length - 4] != '.')
        return false;
    const char* extension = path + length - 3;
    return std::tolower(uint8_t(extension[0])) == 'u' && std::tolower(uint8_t(extension[1])) == 'o' &&
           std::tolower(uint8_t(extension[2])) == 'p';
}

bool CUopMapFile::Fail(std::string error)
{
    // The file pointer stays set, so IsOpen still answers true after a failure.
    m_parts.clear();
    m_iBlockCount = 0;
    m_sError = std::string(FILE_NAME) + ": " + error;
    return false;
}

bool CUopMapFile::Open(const CGFile& file)
{
    Close();
    m_pFile = &file;
    CUopContainer container;
    std::string error;
    if (!container.Read(file, error))
        return Fail("damaged container: " + error);
    // The map's parts are numbered from 0 without a gap. As many names as the container has
    // entries are looked for, so a part after a missing one is found.
    bool ended = false;
    for (size_t index = 0; index < container.GetEntryCount(); ++index) {
        std::string name = GetEntryName(0, int(index));
        const CUopContainer::CEntry* entry = container.Find(CUopContainer::HashName(name));
        if (entry == nullptr) {
            ended = true;
            continue;
        }
        // With part 1 missing but part 2 found, m_parts holds one entry here, so the message names
        // 00000001, the first gap.
        if (ended)
            return Fail("entry " + GetEntryName(0, int(m_parts.size())) + " of the map is missing");
        if (entry->dwLength % RECORD_SIZE != 0 || entry->dwLength > uint32_t(BLOCKS_PER_ENTRY) * RECORD_SIZE)
            return Fail("entry " + name + " holds " + std::to_string(entry->dwLength) +
                        " bytes, not whole blocks of 196 bytes up to 4096 of them");
        // ReadBlock finds a part by dividing by 4096, so a short part before the last would shift
        // the blocks after it.
        if (!m_parts.empty() && m_parts.back().dwLength != uint32_t(BLOCKS_PER_ENTRY) * RECORD_SIZE)
            return Fail("entry " + GetEntryName(0, int(index) - 1) +
                        " holds fewer than 4096 blocks but is not the last");
        m_parts.push_back(*entry);
        m_iBlockCount += int(entry->dwLength / RECORD_SIZE);
    }
    if (m_parts.empty())
        return Fail("the container holds no map entries (" + GetEntryName(0, 0) + ")");
    // One empty buffer per part; an empty buffer means the part is not inflated yet.
    m_inflated.assign(m_parts.size(), {});
    return true;
}

void CUopMapFile::Close()
{
    m_pFile = nullptr;
    m_parts.clear();
    m_inflated.clear();
    m_iBlockCount = 0;
    m_sError.clear();
}

const std::vector<uint8_t>* CUopMapFile::Inflated(size_t part) const
{
    std::vector<uint8_t>& data = m_inflated[part];
    if (!data.empty())
        return &data;
    const CUopContainer::CEntry& entry = m_parts[part];
    std::vector<uint8_t> packed(entry.dwCompressedLength);
    if (packed.empty() ||
        m_pFile->ReadAt(entry.iDataOffset, packed.data(), int(packed.size())) != int(packed.size()))
        return nullptr;
    std::vector<uint8_t> plain(entry.dwLength);
    uLongf length = uLongf(plain.size());
    // uncompress takes the buffer's size in `length` and leaves there the bytes produced. A stream
    // shorter than the table says is refused, because ReadBlock copies from the result without a
    // further check.
    if (uncompress(plain.data(), &length, packed.data(), uLong(packed.size())) != Z_OK ||
        length != plain.size())
        return nullptr; // tried again on the next read, as a failed read of a file would be
    data = std::move(plain);
    return &data;
}

bool CUopMapFile::ReadBlock(int n, uint8_t* record) const
{
    // A closed file has no mapping and fails the read below.
    if (m_pFile == nullptr || n < 0 || n >= m_iBlockCount)
        return false;
    // Block 5000 lies in part 1 as its record 904, at byte 177,184 of the part.
    size_t part = size_t(n / BLOCKS_PER_ENTRY);
    int64_t within = int64_t(n % BLOCKS_PER_ENTRY) * RECORD_SIZE;
    const CUopContainer::CEntry& entry = m_parts[part];
    if (entry.wFlag == CUopContainer::FLAG_ZLIB) {
        const std::vector<uint8_t>* data = Inflated(part);
        if (data == nullptr)
            return false;
        std::memcpy(record, data->data() + within, RECORD_SIZE);
        return true;
    }
    int64_t offset = entry.iDataOffset + within;
    // The mapped file's bytes through its inline accessors: a whole-map pass reads every block.
    const uint8_t* mapped = m_pFile->GetMappedData();
    // A record reaching past the mapping is left to ReadAt below.
    if (mapped != nullptr && offset + RECORD_SIZE <= m_pFile->GetMappedSize()) {
        std::memcpy(record, mapped + offset, RECORD_SIZE);
        return true;
    }
    return m_pFile->ReadAt(offset, record, RECORD_SIZE) == RECORD_SIZE;
}
