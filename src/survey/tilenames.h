// The names of item tile ids, read from a source's tiledata.mul once per id: a search lists the
// same few ids many times over.
#pragma once

#include "clientdata/clientsource.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CTileNames
{
public:
    explicit CTileNames(const CClientSource& source) : m_Source(source) {}

    // The name of item id `id`, or null when its record cannot be read. Valid while this lives.
    const char* GetItemName(uint16_t id);
    // Whether GetItemName has read the id already.
    bool IsKnown(uint16_t id) const { return id < m_Slot.size() && m_Slot[id] != UNKNOWN; }

private:
    // Slot of each id: its name's index in m_Names, or one of these.
    enum : int32_t { UNKNOWN = -1, UNREADABLE = -2 };

    const CClientSource& m_Source;
    std::vector<int32_t> m_Slot;
    std::deque<std::string> m_Names; // only the names read: a search lists few ids
};

