// A character of the world script (section "WORLDCHAR").
#pragma once

#include "world/cobjbase.h"

class CChar : public CObjBase
{
public:
    explicit CChar(uint16_t id) : CObjBase(id) {}

    uint32_t GetItemBit() const override { return 0; }
};
