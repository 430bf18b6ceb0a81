#include "survey/tilenames.h"

#include "clientdata/tileitemtype.h"
#include "foundation/cvornerror.h"

const char* CTileNames::GetItemName(uint16_t id)
{
    if (m_State.empty()) {
        m_State.assign(0x10000, UNKNOWN);
        m_Names.resize(0x10000);
    }
    if (m_State[id] == UNKNOWN) {
        CTileItemType tile;
        try {
            tile.ReadInfo(id, m_Source);
            m_Names[id] = tile.GetName();
            m_State[id] = NAMED;
        } catch (const CVornError&) {
            m_State[id] = UNREADABLE;
        }
    }
    return m_State[id] == NAMED ? m_Names[id].c_str() : nullptr;
}
