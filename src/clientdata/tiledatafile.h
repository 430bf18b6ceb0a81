// Layout of tiledata.mul: a terrain section of 512 groups of 32 records of 26 bytes, then item
// groups of 32 records of 37 bytes; each group starts with a 4-byte header. Version patches replace
// whole groups (file id 30, block id = the group counted over both sections).
#pragma once

#include <cstdint>

inline constexpr int TILE_GROUP_HEADER = 4;
inline constexpr int TILE_TERRAIN_RECORD = 26;
inline constexpr int TILE_ITEM_RECORD = 37;
inline constexpr int64_t TILE_TERRAIN_SECTION = 428032; // 512 groups of 4 + 32 * 26 bytes
inline constexpr int TILE_MULTI_BASE = 0x4000; // item ids from here on stand for multi-part structures

// Fills `record` (size bytes) with the record at position `indexInGroup` of tile group `group`: from
// its patch in verdata.mul when there is one, else from tiledata.mul at `fileOffset`. Throws
// CVornError with `seekError` when the source cannot be positioned there, `readError` when fewer
// than size bytes can be read.
void ReadTileRecord(uint32_t group, int indexInGroup, int64_t fileOffset, uint8_t* record, int size,
                    const char* seekError, const char* readError);

// A record's name: up to 20 bytes from `name`, ended by the first zero; `out` gets 21 bytes.
void CopyTileName(const uint8_t* name, char* out);
