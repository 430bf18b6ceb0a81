// One entry of verdata.mul's table: which block of which client file it replaces and where the
// replacement lies in verdata.mul.
#pragma once

#include "clientdata/mulbytes.h"

#include <cstdint>

class CUOVersionBlock
{
public:
    static constexpr int SIZE = 20;

    uint32_t m_dwFileID = 0;  // client file index whose block is replaced
    uint32_t m_dwBlockID = 0; // which block of that file
    uint32_t m_dwOffset = 0;  // of the patch data in verdata.mul
    uint32_t m_dwLength = 0;  // of the patch data
    uint16_t m_wExtra1 = 0;   // carried, not used
    uint16_t m_wExtra2 = 0;

    // Decodes the little-endian 20-byte entry.
    static CUOVersionBlock Decode(const uint8_t* bytes)
    {
        return CUOVersionBlock{GetMulU32(bytes),      GetMulU32(bytes + 4),  GetMulU32(bytes + 8),
                               GetMulU32(bytes + 12), GetMulU16(bytes + 16), GetMulU16(bytes + 18)};
    }

    // (file id * 2^26) | block id, in 32-bit arithmetic: the order of the index.
    static uint32_t MakeSortKey(uint32_t fileId, uint32_t blockId) { return blockId | (fileId << 26); }
    uint32_t GetSortKey() const { return MakeSortKey(m_dwFileID, m_dwBlockID); }
};
