// The client's radar colour table, radarcol.mul: one 16-bit 5-5-5 colour per terrain tile id and,
// from entry 0x4000 on, per item tile id. Entries are read from the open file when needed.
#pragma once

#include "clientdata/mulbytes.h"

#include <cstddef>
#include <cstdint>

class CGFile;

// The entry of item tile id i is 0x4000 + i, past 0xFFFF for ids from 0xC000 on (a newer client's
// table has that many entries).
inline constexpr uint32_t RADARCOL_ITEM_BASE = 0x4000;

// Entry `index` of radarcol.mul; 0 (black) when it cannot be read (past the end of the file).
uint16_t ReadRadarColor(uint32_t index);
// The same from the radarcol.mul `file`.
uint16_t ReadRadarColor(const CGFile& file, uint32_t index);

// Reads many entries of the open radarcol.mul, as ReadRadarColor does, finding the file once.
class CRadarColorReader
{
public:
    CRadarColorReader();
    // Reads another radarcol.mul (a worker thread's own), which must stay open while it reads.
    explicit CRadarColorReader(const CGFile& file);

    uint16_t Read(uint32_t index) const
    {
        if (index < m_iEntries)
            return GetMulU16(m_pMapped + size_t(index) * 2);
        return m_pMapped != nullptr ? 0 : ReadRadarColor(*m_pFile, index);
    }

private:
    const CGFile* m_pFile;
    const uint8_t* m_pMapped; // the mapped file, or null when it is not mapped
    uint64_t m_iEntries;      // whole entries in the mapped file; 0 when it is not mapped
};
