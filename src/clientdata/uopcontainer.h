// A UOP container, the file format newer clients keep their data in: a header ("MYP\0", version,
// signature, the 64-bit offset of the first table, the entries per table, the file count), then a
// chain of tables, each an entry count, the 64-bit offset of the next table (0 ends the chain) and
// entries of 34 bytes: 64-bit data offset, 32-bit header length, 32-bit compressed length, 32-bit
// decompressed length, 64-bit hash of the entry's name, 32-bit data hash, 16-bit flag (0 stored,
// 1 zlib). An entry's data starts at its offset + header length. Entries are found by the hash of
// their name. All values are little-endian.
#pragma once

#include "foundation/cgfile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class CUopContainer
{
public:
    static constexpr uint32_t MAGIC = 0x0050594D; // "MYP\0"
    static constexpr int HEADER_SIZE = 28;
    static constexpr int TABLE_HEADER_SIZE = 12;
    static constexpr int ENTRY_SIZE = 34;
    static constexpr uint16_t FLAG_STORED = 0;
    static constexpr uint16_t FLAG_ZLIB = 1;

    struct CEntry
    {
        int64_t iDataOffset = 0;         // where the data starts: the entry's offset + header length
        uint32_t dwCompressedLength = 0; // bytes in the file
        uint32_t dwLength = 0;           // bytes once decompressed
        uint16_t wFlag = FLAG_STORED;
    };

    // The hash entries are filed under: Lookup3 of the lower-cased name.
    static uint64_t HashName(std::string_view name);
    // Bob Jenkins' lookup3 hashlittle2 of the bytes with both seeds 0: its second result in the
    // high 32 bits, its first in the low.
    static uint64_t Lookup3(std::string_view bytes);

    // Reads the header and every table of `file`, reading it once and checking every offset and
    // length against the file's size. False with `error` saying what is damaged; nothing is kept then.
    bool Read(const CGFile& file, std::string& error);

    // The entry filed under the hash of a name, or null.
    const CEntry* Find(uint64_t hash) const;
    size_t GetEntryCount() const { return m_entries.size(); }

private:
    std::unordered_map<uint64_t, CEntry> m_entries;
};
