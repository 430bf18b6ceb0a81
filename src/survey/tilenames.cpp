/*
 * Looks names up on demand and remembers failures too, so neither is read twice.
 */
#include "survey/tilenames.h"

#include "clientdata/tileitemtype.h"
#include "foundation/cvornerror.h"

const char* CTileNames::GetItemName(uint16_t id)
{
    if (m_Slot.empty())
        m_Slot.assign(0x10000, UNKNOWN);
    if (m_Slot[id] == UNKNOWN) {
        CTileItemType tile;
        try {
            tile.ReadInfo(id, m_Source);
            // Appending to a deque leaves its existing strings in place, so pointers handed out
            // earlier stay valid.
            m_Names.emplace_back(tile.GetName());
            m_Slot[id] = int32_t(m_Names.size() - 1);
        } catch (const CVornError&) {
            m_Slot[id] = UNREADABLE;
        }
    }
    return m_Slot[id] >= 0 ? m_Names[size_t(m_Slot[id])].c_str() : nullptr;
}
