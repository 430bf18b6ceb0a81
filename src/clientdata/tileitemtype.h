// The tiledata.mul record of an item tile id, read on demand (nothing is cached). Ids from 0x4000
// on stand for multi-part structures, which have no record: theirs is made up.
#pragma once

#include <cstdint>

class CTileItemType
{
public:
    static constexpr int SIZE = 37;

    // Reads the record of item id i, or of its group's patch; for i >= 0x4000 makes one up, named
    // "ship" up to 0x4017 and "structure" above, without reading. Throws CVornError when the record
    // cannot be read.
    void ReadInfo(int32_t i);

    uint32_t GetFlags() const;                        // offset 0
    uint8_t GetWeight() const { return m_Record[4]; } // 255 in a made-up record
    uint8_t GetQuality() const { return m_Record[5]; }
    uint32_t GetAnim() const; // offset 10
    uint8_t GetHeight() const { return m_Record[16]; }
    const char* GetName() const { return m_szName; }

    uint8_t m_Record[SIZE] = {}; // as read
    char m_szName[21] = {};      // the name field, ended by a zero even when it fills 20 bytes
};
