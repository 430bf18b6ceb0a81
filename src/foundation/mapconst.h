// World geometry shared by every subsystem: the map, its sectors and its blocks.
#pragma once

inline constexpr int MAP_SIZE_X = 6144; // cells along x; valid x is 0 to 6143
inline constexpr int MAP_SIZE_Y = 4096; // cells along y; valid y is 0 to 4095
inline constexpr int MAP_SIZE_Z = 127;  // a valid z lies strictly between -127 and 127

inline constexpr int SECTOR_SIZE = 64;                       // a sector is 64 by 64 cells
inline constexpr int SECTOR_COLS = MAP_SIZE_X / SECTOR_SIZE; // 96
inline constexpr int SECTOR_ROWS = MAP_SIZE_Y / SECTOR_SIZE; // 64
inline constexpr int SECTOR_QTY = SECTOR_COLS * SECTOR_ROWS; // 6144; index row * 96 + column

inline constexpr int BLOCK_SIZE = 8;                       // a block is 8 by 8 cells
inline constexpr int BLOCK_COLS = MAP_SIZE_X / BLOCK_SIZE; // 768
inline constexpr int BLOCK_ROWS = MAP_SIZE_Y / BLOCK_SIZE; // 512; block number bx * 512 + by
