// Writer of UOP containers, for the demo world and the test fixtures: the header, each entry's
// data as it is added (stored or zlib-compressed), and at the close the tables of entries. Every
// write is checked.
#pragma once

#include "clientdata/mulwriter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CUopWriter
{
public:
    static constexpr uint32_t VERSION = 5;
    static constexpr uint32_t SIGNATURE = 0xFD23EC43;

    // Tables hold this many entries; the last one holds the rest.
    explicit CUopWriter(int entriesPerTable = 100) : m_iEntriesPerTable(entriesPerTable) {}

    bool Create(const std::string& path);
    // Appends the data of an entry named `name`; compressed with zlib when `compress`.
    bool AddEntry(const std::string& name, const std::vector<uint8_t>& data, bool compress = false);
    // Writes the tables and the header's table offset and file count, and closes the file; false
    // when any write since Create failed.
    bool Close();
    const std::string& GetError() const { return m_writer.GetError(); }

private:
    struct CPlaced
    {
        uint64_t qwOffset;
        uint32_t dwStored;
        uint32_t dwLength;
        uint64_t qwHash;
        uint16_t wFlag;
    };

    CMulWriter m_writer;
    int m_iEntriesPerTable;
    std::vector<CPlaced> m_placed;
};

// map0LegacyMUL.uop holding `blockCount` blocks in map0.mul's order, in entries of 4096:
// fill(n, record) gives block n (record starts zeroed). Entries are zlib-compressed when `compress`.
bool WriteUopMapFile(const std::string& path, const std::function<void(int n, CMulMapRecord& record)>& fill,
                     std::string* error = nullptr, bool compress = false, int blockCount = MUL_BLOCK_COUNT);
