// The tiledata.mul record of a terrain tile id, read on demand (nothing is cached), in either
// record layout of the file.
#pragma once

#include "clientdata/clientsource.h"
#include "clientdata/tiledatafile.h"

#include <cstdint>

class CTileTerrainType
{
public:
    static constexpr int SIZE = 26; // a classic record; a newer one has 64-bit flags and 30 bytes

    // Reads the record of terrain id t (its low 16 bits), or of its group's patch. Throws CVornError
    // when the record cannot be read or tiledata.mul has a size of no known layout.
    void ReadInfo(uint32_t t, const CClientSource& source = CClientSource::Program());

    uint64_t GetFlags() const;
    uint16_t GetTexture() const;
    const char* GetName() const { return m_szName; }

    uint8_t m_Record[CTileDataLayout::MAX_TERRAIN_RECORD] = {}; // as read, in the file's layout
    int m_iFlagsSize = CTileDataLayout::CLASSIC_FLAGS; // 4 or 8: where the fields after the flags lie
    char m_szName[TILE_NAME_SIZE + 1] = {}; // the name field, ended by a zero even when it fills 20 bytes
};
