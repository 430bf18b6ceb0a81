// An item of the world script (section "WORLDITEM").
#pragma once

#include "world/cobjbase.h"

class CItem : public CObjBase
{
public:
    explicit CItem(uint16_t id) : CObjBase(id) {}

    uint32_t GetItemBit() const override { return UID_ITEM; }

    // "CONT": the item lies in a container; it joins the world's contained objects, which the
    // load drops at its end.
    bool LoadKey(CScript& script) override;

    // The serial its "CONT" names, when that is a plain number; UID_UNSET otherwise.
    uint32_t GetContainer() const { return m_dwContainer; }

private:
    uint32_t m_dwContainer = UID_UNSET;
};
