// The names of item tile ids, read from a source's tiledata.mul once per id: a search lists the
// same few ids many times over.
#pragma once

#include "clientdata/clientsource.h"

#include <cstdint>
#include <string>
#include <vector>

class CTileNames
{
public:
    explicit CTileNames(const CClientSource& source) : m_Source(source) {}

    // The name of item id `id`, or null when its record cannot be read. Valid while this lives.
    const char* GetItemName(uint16_t id);
    // Whether GetItemName has read the id already.
    bool IsKnown(uint16_t id) const { return id < m_State.size() && m_State[id] != UNKNOWN; }

private:
    enum : uint8_t { UNKNOWN, NAMED, UNREADABLE };

    const CClientSource& m_Source;
    std::vector<uint8_t> m_State;
    std::vector<std::string> m_Names;
};
