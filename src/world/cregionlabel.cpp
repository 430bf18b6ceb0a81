/*
 * Sorts each key line of a region into the group, the def name, a keyword part or the extra keys,
 * and writes the region back out. When a section is read, TakeSectionText comes first, then
 * TakeKeyLine for each line, which marks the line in the text with the part it sets, and
 * EndReading last, which takes a snapshot of the values. WriteToScript later hands the work to
 * that text; a region without one is written part by part. Group membership is counted, and groups
 * are found or made in the world's group list.
 */
#include "world/cregionlabel.h"

#include "foundation/textutil.h"
#include "script/cscript.h"
#include "world/cmapscriptwriter.h"
#include "world/cworldmodel.h"


CRegionLabel::CRegionLabel(uint32_t type, const char* name) : CRegionWorld(type, name) {}

CRegionLabel::~CRegionLabel()
{
    // The last member's end deletes its group, so g_World must still be usable when a region is
    // destroyed.
    ReleaseGroup();
}

CVarDefArray& CRegionLabel::GetExtraKeys()
{
    if (!m_pExtraKeys)
        m_pExtraKeys = std::make_unique<CVarDefArray>();
    return *m_pExtraKeys;
}

// Reading a region that has no extra keys answers one shared empty table, so that a mere look
// allocates nothing.
const CVarDefArray& CRegionLabel::GetExtraKeys() const
{
    static const CVarDefArray s_none;
    return m_pExtraKeys ? *m_pExtraKeys : s_none;
}

void CRegionLabel::ReleaseGroup()
{
    CRegionGroup* group = m_pGroup;
    m_pGroup = nullptr;
    if (group != nullptr && group->ReleaseMember() <= 0) {
        // Told before the delete, while the group can still be read; the group's destructor then
        // takes it out of the list.
        g_World.NotifyGroupDeleting(*group);
        delete group;
    }
}

void CRegionLabel::SetGroup(const char* name)
{
    JoinGroupAsRead(name, GetClass());
}

void CRegionLabel::JoinGroupAsRead(const char* name, int classThen)
{
    CGString clean = CMapScriptWriter::CleanText(name ? name : "");
    if (clean.IsEmpty()) {
        ReleaseGroup();
        return;
    }
    // Without this, a sole member naming its own group again would delete the group and make a new
    // one. A change of letter case alone therefore leaves the group's name as it is.
    if (m_pGroup != nullptr && CompareNoCase(m_pGroup->GetName(), clean) == 0)
        return;
    ReleaseGroup();
    CRegionGroupList& groups = g_World.m_GroupList;
    CRegionGroup* group = groups.FindGroup(clean);
    if (group != nullptr) {
        group->RecordClass(classThen);
        group->AddMember();
    } else {
        // A new group starts with a count of one, which is this region's, so AddMember is not
        // called. Its class is not recorded either: GetClass stays -1 until another region joins.
        group = new CRegionGroup(clean);
        groups.InsertAfter(group, nullptr);
    }
    m_pGroup = group;
}

bool CRegionLabel::LoadKey(CScript& script)
{
    int part;
    return LoadKeyOfPart(script, part);
}

// Sets `part` on every path, also when it returns false, since TakeKeyLine marks the line with it
// either way.
bool CRegionLabel::LoadKeyOfPart(CScript& script, int& part)
{
    const char* key = script.GetKey();
    // The first letter spares most keys the lookups that cannot match them.
    char first = static_cast<char>(key[0] | 0x20);
    if (first == 'g' && CompareNoCase(key, "GROUP") == 0) {
        part = RP_GROUP;
        // Joining would touch the world's group list, which a region read apart must not do. Only
        // the class at this line is noted, as a later CLASS line may change it before the region
        // joins.
        if (CReadApart* apart = CReadApart::Current())
            apart->LeaveGroupLine(GetClass());
        else
            SetGroup(script.GetArgs());
        return true;
    }
    if (first == 'd' && FindDefKeyHead(key) == 0) {
        part = RP_DEFNAME;
        SetDefName(script.GetArgs());
        return true;
    }
    int index = FindRegionKey(key);
    part = GetKeywordPart(index);
    if (part != RP_EXTRA)
        return LoadRegionKey(index, script);
    // Held with exactly the text read (the weather keys among them). A key without a value is not
    // held (its line is still written back as read).
    const char* args = script.GetArgs();
    if (*args == '\0')
        GetExtraKeys().SetKeyValue(key, args);
    else
        GetExtraKeys().SetKeyText(key, args);
    // False tells that the key was not interpreted, even though its text may now be held.
    return false;
}

bool CRegionLabel::IsTriggerKey(const char* key)
{
    return CompareNoCase(key, "ON") == 0;
}

void CRegionLabel::TakeSectionText(std::shared_ptr<CRegionText> text, int serial)
{
    m_pText = std::move(text);
    // The text is used at once, so it must not be null; TakeKeyLine relies on it too.
    m_pText->GetText().SetSerial(serial);
}

void CRegionLabel::TakeKeyLine(CScript& keyLine, int index)
{
    int part;
    bool taken = LoadKeyOfPart(keyLine, part);
    // A RECT the region could not take stays as it was read.
    m_pText->GetText().SetLinePart(index, part == RP_RECT && !taken ? RP_KEPT : part);
}

void CRegionLabel::EndReading(const std::string_view* groupName)
{
    if (m_pText)
        m_pText->Snapshot(*this, groupName);
}

bool CRegionLabel::GetExtraValue(std::string_view key, CGString& value) const
{
    // A view need not end in a null character, so the lookup gets a copy that does.
    CGString name(key);
    const CVarDefArray& keys = GetExtraKeys();
    int index = keys.FindExact(name.GetPtr());
    if (index < 0)
        return false;
    value = keys[index]->GetValStr();
    return true;
}

void CRegionLabel::WritePart(int part, CMapScriptWriter& writer) const
{
    if (part == RP_GROUP) {
        if (m_pGroup != nullptr)
            writer.WriteKeyLine("GROUP", m_pGroup->GetName().View());
    } else {
        CRegionWorld::WritePart(part, writer);
    }
}

void CRegionLabel::AppendPartValue(int part, CGString& value) const
{
    if (part != RP_GROUP)
        CRegionWorld::AppendPartValue(part, value);
    else if (m_pGroup != nullptr)
        value += m_pGroup->GetName();
}

void CRegionLabel::WriteToScript(CMapScriptWriter& writer) const
{
    // The text writes the group and the extra keys as well, so nothing may follow it here.
    if (m_pText) {
        m_pText->Write(*this, writer);
        return;
    }
    CRegionWorld::WriteToScript(writer);
    WritePart(RP_GROUP, writer);
    // The table is sorted by name: from the last entry down gives descending order.
    const CVarDefArray& keys = GetExtraKeys();
    for (int i = keys.GetCount() - 1; i >= 0; --i)
        writer.WriteKeyLine(keys[i]->GetName(), keys[i]->GetValStr());
}
