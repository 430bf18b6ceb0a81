// Little-endian values of the client files, decoded by shifts.
#pragma once

#include <cstdint>

// Bytes are combined one at a time, so the pointer needs no alignment; the caller must provide 2,
// 4 or 8 readable bytes.
inline uint16_t GetMulU16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

inline uint32_t GetMulU32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
           (uint32_t(bytes[3]) << 24);
}

inline uint64_t GetMulU64(const uint8_t* bytes)
{
    return uint64_t(GetMulU32(bytes)) | (uint64_t(GetMulU32(bytes + 4)) << 32);
}
