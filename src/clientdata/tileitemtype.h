// The tiledata.mul record of an item tile id, read on demand (nothing is cached), in either record
// layout of the file. Ids past the file's item records (from 0x4000 on in a classic file) stand for
// multi-part structures, which have no record: theirs is made up.
#pragma once

#include "clientdata/clientsource.h"
#include "clientdata/tiledatafile.h"

#include <cstdint>

class CTileItemType
{
public:
    static constexpr int SIZE = 37; // a classic record; a newer one has 64-bit flags and 41 bytes

    // Reads the record of item id i, or of its group's patch. For an id past the file's item
    // records (the classic 0x4000 when the file is not open or of no known size) makes one up
    // without reading, named "ship" up to 0x4017 and "structure" above. Throws CVornError when the
    // record cannot be read or tiledata.mul has a size of no known layout.
    void ReadInfo(int32_t i, const CClientSource& source = CClientSource::Program());

    uint64_t GetFlags() const;
    uint8_t GetWeight() const { return m_Record[m_iFlagsSize]; } // 255 in a made-up record
    uint8_t GetQuality() const { return m_Record[m_iFlagsSize + 1]; }
    uint32_t GetAnim() const;
    uint8_t GetHeight() const { return m_Record[m_iFlagsSize + 12]; }
    const char* GetName() const { return m_szName; }

    uint8_t m_Record[CTileDataLayout::MAX_ITEM_RECORD] = {}; // as read, in the file's layout
    int m_iFlagsSize = CTileDataLayout::CLASSIC_FLAGS;       // 4 or 8: where the fields after the flags lie
    char m_szName[TILE_NAME_SIZE + 1] = {}; // the name field, ended by a zero even when it fills 20 bytes
};
