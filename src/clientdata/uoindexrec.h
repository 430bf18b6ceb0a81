// The 12-byte entry of a client index file, and the form in which a version patch is reported.
#pragma once

#include "clientdata/mulbytes.h"

#include <cstdint>

class CUOIndexRec
{
public:
    static constexpr uint32_t NO_DATA = 0xFFFFFFFF;      // offset of an entry without data
    static constexpr uint32_t VERDATA_MARK = 0x80000000; // length bit: the data lies in verdata.mul
    static constexpr int SIZE = 12;

    uint32_t m_dwOffset = NO_DATA;
    uint32_t m_dwLength = 0;
    uint32_t m_dwExtra = 0;

    // Decodes the little-endian entry of an index file.
    static CUOIndexRec Decode(const uint8_t* bytes)
    {
        return CUOIndexRec{GetMulU32(bytes), GetMulU32(bytes + 4), GetMulU32(bytes + 8)};
    }

    bool HasData() const { return m_dwOffset != NO_DATA && m_dwLength != 0; }
    bool IsVerData() const { return (m_dwLength & VERDATA_MARK) != 0; }
    uint32_t GetDataLength() const { return m_dwLength & ~VERDATA_MARK; }
};
