// A character of the world script (section "WORLDCHAR").
#pragma once

#include "world/cobjbase.h"

class CChar : public CObjBase
{
public:
    explicit CChar(uint16_t id) : CObjBase(id, 0) {}
};
