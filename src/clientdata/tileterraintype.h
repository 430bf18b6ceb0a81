// The tiledata.mul record of a terrain tile id, read on demand (nothing is cached).
#pragma once

#include <cstdint>

class CTileTerrainType
{
public:
    static constexpr int SIZE = 26;

    // Reads the record of terrain id t (its low 16 bits), or of its group's patch. Throws CVornError
    // when the record cannot be read.
    void ReadInfo(uint32_t t);

    uint32_t GetFlags() const;
    uint16_t GetTexture() const;
    const char* GetName() const { return m_szName; }

    uint8_t m_Record[SIZE] = {}; // as read
    char m_szName[21] = {};      // the name field, ended by a zero even when it fills 20 bytes
};
