// The map of a newer client, kept in a UOP container (map0LegacyMUL.uop) instead of map0.mul: its
// entries "build/map0legacymul/00000000.dat", "...00000001.dat" and so on each hold the next 4096
// blocks of 196 bytes in map0.mul's order. The block index is built once when the file is opened;
// the blocks are read from the open file when asked for.
#pragma once

#include "clientdata/uopcontainer.h"

#include <cstdint>
#include <string>
#include <vector>

class CUopMapFile
{
public:
    static constexpr const char* FILE_NAME = "map0LegacyMUL.uop";
    static constexpr int BLOCKS_PER_ENTRY = 4096;
    static constexpr int RECORD_SIZE = 196;

    // The name of entry `index` of map `map`: "build/map0legacymul/%08u.dat" for map 0.
    static std::string GetEntryName(int map, int index);
    // True when a path names a UOP file (it ends in ".uop", in any case).
    static bool IsUopPath(const char* path);

    // Builds the block index of map 0 from the container open in `file`, which must stay open
    // while blocks are read. False when the container or the map in it is damaged: GetError then
    // says how, and the blocks that cannot be located read as failures.
    bool Open(const CGFile& file);
    // Forgets the file and the index.
    void Close();
    // True after an Open, even one that failed: map0.mul's slot then holds a container, whose bytes
    // are never read as map records.
    bool IsOpen() const { return m_pFile != nullptr; }

    // Blocks the map holds (393,216 for a full map, more for a wider one).
    int GetBlockCount() const { return m_iBlockCount; }
    // What is damaged, after an Open that answered false; empty otherwise.
    const std::string& GetError() const { return m_sError; }

    // Copies the 196-byte record of block n into `record`; false when the block lies past the
    // map's blocks or cannot be read (the file closed or shortened, data that does not inflate).
    bool ReadBlock(int n, uint8_t* record) const;

private:
    bool Fail(std::string error);
    const std::vector<uint8_t>* Inflated(size_t part) const;

    const CGFile* m_pFile = nullptr;
    std::vector<CUopContainer::CEntry> m_parts; // entry 0, 1, ... of the map
    int m_iBlockCount = 0;
    std::string m_sError;
    // Compressed parts, inflated on their first use (the program reads blocks on one thread).
    mutable std::vector<std::vector<uint8_t>> m_inflated;
};

// The map container of the open client files, when map0.mul's slot holds one.
extern CUopMapFile g_UopMap;
