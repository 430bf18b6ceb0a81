#include "world/cworldscriptpart.h"

#include <algorithm>

namespace {

thread_local CWorldScriptPart* t_current = nullptr;

} // namespace

CWorldScriptPart::CWorldScriptPart(int64_t begin, int64_t end) : m_begin(begin), m_end(end)
{
    // An object every 64 bytes is more than servers write; room not used takes no memory.
    size_t room = size_t(std::max<int64_t>(end - begin, 0) / 64);
    m_sectionEnds.reserve(room);
    m_placed.reserve(room);
}

// The objects of a part the load did not take go with it.
CWorldScriptPart::~CWorldScriptPart()
{
    for (CGObListRec* object : m_placed)
        delete object;
    m_containedList.DeleteAll();
}

CWorldScriptPart* CWorldScriptPart::Current()
{
    return t_current;
}

void CWorldScriptPart::SetCurrent(CWorldScriptPart* part)
{
    t_current = part;
}

void CWorldScriptPart::Log(int level, const char* text)
{
    m_logged.push_back({uint32_t(m_sectionEnds.size() - 1), level, text});
}

void CWorldScriptPart::ReleaseSections()
{
    std::vector<uint32_t>().swap(m_sectionEnds);
    std::vector<LoggedLine>().swap(m_logged);
}
