#include "world/cworldscriptpart.h"

#include <algorithm>

namespace {

thread_local CWorldScriptPart* t_current = nullptr;

} // namespace

CWorldScriptPart::CWorldScriptPart(int64_t begin, int64_t end)
    : m_begin(begin), m_end(end), m_countedTo(begin)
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

int CWorldScriptPart::LineOfHeader(int64_t position)
{
    // The header's own line end, its last byte, is not before it; no other line end lies in it.
    const char* from = reinterpret_cast<const char*>(m_data) + m_countedTo;
    const char* to = reinterpret_cast<const char*>(m_data) + position - 1;
    m_linesCounted += std::count(from, to, '\n');
    m_countedTo = position - 1;
    return int(m_linesCounted + 1);
}

void CWorldScriptPart::EndReading()
{
    const char* from = reinterpret_cast<const char*>(m_data) + m_countedTo;
    const char* to = reinterpret_cast<const char*>(m_data) + m_end;
    m_linesCounted += std::count(from, to, '\n');
    m_countedTo = m_end;
    m_data = nullptr;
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
