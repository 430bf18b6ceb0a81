// The client's radar colour table, radarcol.mul: one 16-bit 5-5-5 colour per terrain tile id and,
// from entry 0x4000 on, per item tile id. Entries are read from the open file when needed.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint16_t RADARCOL_ITEM_BASE = 0x4000; // entry of item tile id i is 0x4000 + i

// Entry `index` of radarcol.mul; 0 (black) when it cannot be read.
uint16_t ReadRadarColor(uint16_t index);

// Reads many entries of the open radarcol.mul, as ReadRadarColor does, finding the file once.
class CRadarColorReader
{
public:
    CRadarColorReader();

    uint16_t Read(uint16_t index) const
    {
        if (m_pMapped == nullptr)
            return ReadRadarColor(index);
        if (index >= m_iEntries)
            return 0;
        const uint8_t* entry = m_pMapped + size_t(index) * 2;
        return uint16_t(entry[0] | (entry[1] << 8));
    }

private:
    const uint8_t* m_pMapped; // the mapped file, or null when it is not mapped
    uint32_t m_iEntries;      // whole entries in the file
};
