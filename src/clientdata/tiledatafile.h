// Layout of tiledata.mul. Two record layouts exist, told apart by the file's size: the classic one
// with 32-bit flags (terrain records of 26 bytes, item records of 37) and the newer one with 64-bit
// flags (30 and 41 bytes; the fields after the flags are the same). Either way the file holds 512
// terrain groups and then the item groups, each group a 4-byte header and 32 records; the number
// of item records (16384, 32768 or 65536) follows from the size. Version patches replace whole
// groups (file id 30, block id = the group counted over both sections).
#pragma once

#include <cstdint>
#include <string>

class CClientSource;

inline constexpr int TILE_GROUP_HEADER = 4;
inline constexpr int TILE_GROUP_RECORDS = 32;
inline constexpr int TILE_TERRAIN_IDS = 0x4000; // terrain ids 0 to 0x3FFF, 512 groups
inline constexpr int TILE_NAME_SIZE = 20;
inline constexpr int TILE_MULTI_BASE = 0x4000; // a classic file's item count; its item ids from here on
                                               // stand for multi-part structures

class CTileDataLayout
{
public:
    static constexpr int CLASSIC_FLAGS = 4;
    static constexpr int NEWER_FLAGS = 8;
    static constexpr int MAX_TERRAIN_RECORD = NEWER_FLAGS + 22;
    static constexpr int MAX_ITEM_RECORD = NEWER_FLAGS + 33;

    constexpr CTileDataLayout(int flagsSize, int itemCount) : m_iFlagsSize(flagsSize), m_iItemCount(itemCount)
    {
    }

    // The layout a file of `size` bytes has; false when the size fits none.
    static bool FromFileSize(int64_t size, CTileDataLayout& layout);
    // The one-line message for a tiledata.mul of `size` bytes that fits no layout.
    static std::string DescribeUnknownSize(int64_t size);

    int GetFlagsSize() const { return m_iFlagsSize; } // 4 classic, 8 newer
    int GetItemCount() const { return m_iItemCount; }
    bool IsNewer() const { return m_iFlagsSize == NEWER_FLAGS; }
    // Flags, 16-bit texture, 20-byte name.
    int GetTerrainRecordSize() const { return m_iFlagsSize + 2 + TILE_NAME_SIZE; }
    // Flags, weight, quality, 4 bytes, 32-bit animation, 2 bytes, height, 20-byte name.
    int GetItemRecordSize() const { return m_iFlagsSize + 13 + TILE_NAME_SIZE; }
    int64_t GetTerrainSectionSize() const;
    int64_t GetFileSize() const;
    // Byte offset of the record of terrain id t (0 to 0xFFFF: ids past 0x3FFF run on into the
    // items, as the file's plain arithmetic has it) and of item id i (0 to the item count - 1).
    int64_t GetTerrainOffset(uint32_t t) const;
    int64_t GetItemOffset(int64_t i) const;

    bool operator==(const CTileDataLayout&) const = default;

private:
    int m_iFlagsSize;
    int m_iItemCount;
};

inline constexpr CTileDataLayout TILEDATA_CLASSIC(CTileDataLayout::CLASSIC_FLAGS, 0x4000); // 1,036,288 bytes
inline constexpr CTileDataLayout TILEDATA_NEWER(CTileDataLayout::NEWER_FLAGS, 0x10000);    // 3,188,736 bytes

// The layout of the open tiledata.mul. Throws CVornError with `seekError` when the file is not
// open, with `sizeError` when its size fits no layout.
CTileDataLayout GetOpenTileDataLayout(const CClientSource& source, const char* seekError,
                                      const char* sizeError);

// The item count of the open tiledata.mul, or the classic 0x4000 when it is not open or its size
// fits no layout: the ids from there on stand for multi-part structures.
int GetOpenTileDataItemCount(const CClientSource& source);

// Fills `record` (size bytes) with the record at position `indexInGroup` of tile group `group`: from
// its patch in verdata.mul when there is one, else from tiledata.mul at `fileOffset`. Throws
// CVornError with `seekError` when the source cannot be positioned there, `readError` when fewer
// than size bytes can be read.
void ReadTileRecord(const CClientSource& source, uint32_t group, int indexInGroup, int64_t fileOffset,
                    uint8_t* record, int size, const char* seekError, const char* readError);

// A record's name: up to 20 bytes from `name`, ended by the first zero; `out` gets 21 bytes.
void CopyTileName(const uint8_t* name, char* out);
