// Writer of the client's data file formats: map0.mul, staidx0.mul/statics0.mul, radarcol.mul,
// tiledata.mul and verdata.mul. The demo world and the test fixtures make their client data sets
// with it. Every value is written little-endian by shifts; every write is checked.
#pragma once

#include "clientdata/tiledatafile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Sizes of the formats.
constexpr int MUL_BLOCKS_X = 768;                            // block columns
constexpr int MUL_BLOCKS_Y = 512;                            // block rows
constexpr int MUL_BLOCK_COUNT = MUL_BLOCKS_X * MUL_BLOCKS_Y; // 393216, numbered bx * 512 + by
constexpr int MUL_MAP_RECORD_SIZE = 196;                     // 4-byte header + 64 cells of 3 bytes
constexpr int MUL_INDEX_ENTRY_SIZE = 12;                     // offset, length, extra
constexpr int MUL_STATIC_SIZE = 7;                           // tile, x, y, z, hue
constexpr int MUL_TILE_IDS = 0x4000;                         // terrain ids and item ids each
constexpr int MUL_LAND_RECORD_SIZE = 26;
constexpr int MUL_ITEM_RECORD_SIZE = 37;
constexpr int MUL_LAND_GROUP_SIZE = 4 + 32 * MUL_LAND_RECORD_SIZE; // 836
constexpr int MUL_ITEM_GROUP_SIZE = 4 + 32 * MUL_ITEM_RECORD_SIZE; // 1188
constexpr int MUL_LAND_GROUPS = MUL_TILE_IDS / 32;                 // 512; item groups follow them
constexpr uint32_t MUL_LAND_SECTION_SIZE = MUL_LAND_GROUPS * MUL_LAND_GROUP_SIZE; // 428032
constexpr uint32_t MUL_TILEDATA_SIZE = MUL_LAND_SECTION_SIZE + (MUL_TILE_IDS / 32) * MUL_ITEM_GROUP_SIZE;
constexpr int MUL_RADAR_COLOURS = 2 * MUL_TILE_IDS; // terrain ids, then 0x4000 + item id
constexpr int MUL_VERDATA_ENTRY_SIZE = 20;
constexpr uint32_t MUL_NO_DATA = 0xFFFFFFFF; // index offset of a block without statics
constexpr uint64_t MUL_MAP_FILE_SIZE = uint64_t(MUL_BLOCK_COUNT) * MUL_MAP_RECORD_SIZE;     // 77,070,336
constexpr uint64_t MUL_STAIDX_FILE_SIZE = uint64_t(MUL_BLOCK_COUNT) * MUL_INDEX_ENTRY_SIZE; // 4,718,592

// File ids of the version patches (the client file indices).
constexpr uint32_t MUL_FILE_MAP = 0;
constexpr uint32_t MUL_FILE_STATICS = 2;
constexpr uint32_t MUL_FILE_TILEDATA = 30;

// Block number of block column bx, row by.
constexpr int MulBlockNumber(int bx, int by)
{
    return bx * MUL_BLOCKS_Y + by;
}

// One cell of a map block.
struct CMulCell
{
    uint16_t wTerrain = 0;
    int8_t z = 0;
};

// One map0.mul record: the header and 64 cells, index cy * 8 + cx.
struct CMulMapRecord
{
    uint32_t dwHeader = 0;
    CMulCell cells[64];

    CMulCell& At(int cx, int cy) { return cells[cy * 8 + cx]; }
};

// One 7-byte statics0.mul record.
struct CMulStatic
{
    uint16_t wTile = 0;
    uint8_t x = 0; // cell within the block, 0 to 7 in a sound file
    uint8_t y = 0;
    int8_t z = 0;
    uint16_t wHue = 0;
};

// One 12-byte entry of an index file such as staidx0.mul.
struct CMulIndexEntry
{
    uint32_t dwOffset = MUL_NO_DATA;
    uint32_t dwLength = 0;
    uint32_t dwExtra = 0;
};

// A terrain record of tiledata.mul; the name is cut to 20 bytes (no terminator at exactly 20).
struct CMulLandTile
{
    uint64_t qwFlags = 0; // the classic layout writes the low 32 bits
    uint16_t wTexture = 0;
    std::string name;
};

// An item record of tiledata.mul; bytes the fields do not name are written as 0.
struct CMulItemTile
{
    uint64_t qwFlags = 0; // offset 0; the classic layout writes the low 32 bits
    uint8_t bWeight = 0;  // offset 4 after the flags
    uint8_t bQuality = 0; // 5
    uint32_t dwAnim = 0;  // 10
    uint8_t bHeight = 0;  // 16
    std::string name;     // 17
};

// The whole tiledata.mul in one of its layouts: missing ids (beyond the vectors' sizes) are written
// as empty records.
struct CMulTileData
{
    std::vector<CMulLandTile> land;  // terrain id -> record, at most 0x4000
    std::vector<CMulItemTile> items; // item id -> record, at most the layout's item count
    CTileDataLayout layout = TILEDATA_CLASSIC;
};

// One verdata.mul entry with its data.
struct CMulPatch
{
    uint32_t dwFile = 0;
    uint32_t dwBlock = 0;
    std::vector<uint8_t> data;
    uint16_t wExtra1 = 0;
    uint16_t wExtra2 = 0;
};

// Encoders: each appends the little-endian bytes of one record to `out`.
void PutU16(std::vector<uint8_t>& out, uint16_t value);
void PutU32(std::vector<uint8_t>& out, uint32_t value);
void PutMapRecord(std::vector<uint8_t>& out, const CMulMapRecord& record);
void PutStatic(std::vector<uint8_t>& out, const CMulStatic& record);
void PutIndexEntry(std::vector<uint8_t>& out, const CMulIndexEntry& entry);
void PutLandTile(std::vector<uint8_t>& out, const CMulLandTile& tile, const CTileDataLayout& layout);
void PutItemTile(std::vector<uint8_t>& out, const CMulItemTile& tile, const CTileDataLayout& layout);

// The bytes of one map record (196) or of a list of statics (7 each), e.g. as patch data.
std::vector<uint8_t> EncodeMapRecord(const CMulMapRecord& record);
std::vector<uint8_t> EncodeStatics(const std::vector<CMulStatic>& statics);
// Tile group g counted over both sections (0 to 511 terrain, 512 on items): the 4-byte header (0)
// and its 32 records in the tiles' layout, as tiledata.mul holds it and as a tile data patch
// carries it.
std::vector<uint8_t> EncodeTileGroup(const CMulTileData& tiles, int group);

// A binary output file with checked writes: sequential appends go through a buffer, positioned
// writes go straight to the file. After the first failure every call answers false, and Close
// reports it; GetError says what failed.
class CMulWriter
{
public:
    CMulWriter();
    ~CMulWriter();
    CMulWriter(const CMulWriter&) = delete;
    CMulWriter& operator=(const CMulWriter&) = delete;

    bool Create(const std::string& path);       // create or truncate
    bool Open(const std::string& path);         // an existing file, changed in place; appends at its end
    bool SetLength(uint64_t length);            // extend (a sparse hole) or cut
    bool Append(const void* data, size_t size); // at the end of what was appended
    bool Append(const std::vector<uint8_t>& bytes) { return Append(bytes.data(), bytes.size()); }
    bool WriteAt(uint64_t offset, const void* data, size_t size); // anywhere; moves no append point
    bool WriteAt(uint64_t offset, const std::vector<uint8_t>& bytes)
    {
        return WriteAt(offset, bytes.data(), bytes.size());
    }
    uint64_t GetAppendOffset() const { return m_appendOffset; }
    bool Close(); // flushes and closes; false when any write since Create failed
    bool IsOk() const { return m_ok; }
    const std::string& GetError() const { return m_error; }

private:
    bool OpenFile(const std::string& path, const char* mode, const char* failure);
    bool Fail(const char* what);
    bool Flush();

    std::FILE* m_file = nullptr;
    std::string m_path;
    std::vector<uint8_t> m_buffer;
    uint64_t m_appendOffset = 0;
    bool m_ok = false;
    std::string m_error;
};

// Whole files. Each answers false (and, with `error`, says why) when a write fails.

// map0.mul, full size, written in block order: fill(n, record) gives block n (record starts zeroed).
bool WriteMapFile(const std::string& path, const std::function<void(int n, CMulMapRecord& record)>& fill,
                  std::string* error = nullptr);
// map0.mul, full size and sparse: only the given blocks are written, the rest reads as zeros.
bool WriteSparseMapFile(const std::string& path, const std::map<int, CMulMapRecord>& blocks,
                        std::string* error = nullptr);
// staidx0.mul (full size) and statics0.mul in block order: fill(n, list) gives the statics of
// block n (list starts empty); a block without statics gets offset 0xFFFFFFFF, length 0.
bool WriteStaticsFiles(const std::string& indexPath, const std::string& dataPath,
                       const std::function<void(int n, std::vector<CMulStatic>& statics)>& fill,
                       std::string* error = nullptr);
// staidx0.mul (full size, sparse: unlisted entries read as length 0) and statics0.mul holding the
// statics of the given blocks.
bool WriteSparseStaticsFiles(const std::string& indexPath, const std::string& dataPath,
                             const std::map<int, std::vector<CMulStatic>>& blocks,
                             std::string* error = nullptr);
// radarcol.mul: colour i at byte i * 2; entries beyond the vector are 0 (0x8000 entries at least,
// more when the vector holds more).
bool WriteRadarColFile(const std::string& path, const std::vector<uint16_t>& colours,
                       std::string* error = nullptr);
// tiledata.mul, both sections complete in the tiles' layout (1,036,288 bytes for the classic one).
bool WriteTileDataFile(const std::string& path, const CMulTileData& tiles, std::string* error = nullptr);
// verdata.mul: the count, the entry table, then the patches' data in list order.
bool WriteVerDataFile(const std::string& path, const std::vector<CMulPatch>& patches,
                      std::string* error = nullptr);
