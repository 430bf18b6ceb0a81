/*
 * Adds a definition name to what the base region matches, answers, loads and writes. Each override
 * handles that one key or part itself and leaves the others to CRegionBase.
 */
#include "world/cregionworld.h"

#include "foundation/textutil.h"
#include "script/cscript.h"
#include "world/cmapscriptwriter.h"

namespace {

// Must stay in alphabetical order for the sorted search; the callers test for index 0, so a key
// sorted before "DEFNAME" would break them.
const char* const s_DefKeys[] = {"DEFNAME", "EVENTS", "RESOURCES", "TAG"};

} // namespace

int CRegionWorld::FindDefKeyHead(const char* key)
{
    return FindKeywordHeadSorted(key, s_DefKeys, 4);
}

bool CRegionWorld::MatchesName(const char* text) const
{
    return CRegionBase::MatchesName(text) || (text != nullptr && CompareNoCase(m_sDefName, text) == 0);
}

bool CRegionWorld::GetKeyValue(const char* key, CGString& value, CScriptObj* source)
{
    if (FindDefKeyHead(key) == 0) {
        value = m_sDefName;
        return true;
    }
    return CRegionBase::GetKeyValue(key, value, source);
}

bool CRegionWorld::LoadKey(CScript& script)
{
    if (FindDefKeyHead(script.GetKey()) == 0) {
        m_sDefName = script.GetArgs();
        return true;
    }
    return CRegionBase::LoadKey(script);
}

void CRegionWorld::SetDefName(const char* name)
{
    // Null clears the name, and an empty name gets no line in WritePart.
    m_sDefName = CMapScriptWriter::CleanText(name ? name : "");
}

void CRegionWorld::WriteToScript(CMapScriptWriter& writer) const
{
    CRegionBase::WriteToScript(writer);
    WritePart(RP_DEFNAME, writer);
}

void CRegionWorld::WritePart(int part, CMapScriptWriter& writer) const
{
    if (part != RP_DEFNAME)
        CRegionBase::WritePart(part, writer);
    else if (!m_sDefName.IsEmpty())
        writer.WriteKeyLine("DEFNAME", m_sDefName.View());
}

void CRegionWorld::AppendPartValue(int part, CGString& value) const
{
    // Appended, not assigned: a caller may gather several parts in one text.
    if (part == RP_DEFNAME)
        value += m_sDefName;
    else
        CRegionBase::AppendPartValue(part, value);
}
