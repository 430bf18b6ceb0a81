// An item of the world script (section "WORLDITEM").
#pragma once

#include "world/cobjbase.h"

class CItem : public CObjBase
{
public:
    explicit CItem(uint16_t id) : CObjBase(id, UID_ITEM) {}

    // "CONT": the item lies in a container; it joins the world's contained objects, which the
    // load drops at its end.
    bool LoadKey(CScript& script) override;
};
