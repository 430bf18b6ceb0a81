#include "world/cregionlabel.h"

#include "foundation/textutil.h"
#include "script/cscript.h"
#include "world/cmapscriptwriter.h"
#include "world/cworldmodel.h"

CRegionLabel::CRegionLabel(uint32_t type, const char* name) : CRegionWorld(type, name) {}

CRegionLabel::~CRegionLabel()
{
    ReleaseGroup();
}

void CRegionLabel::ReleaseGroup()
{
    CRegionGroup* group = m_pGroup;
    m_pGroup = nullptr;
    if (group != nullptr && group->ReleaseMember() <= 0) {
        g_World.NotifyGroupDeleting(*group);
        delete group;
    }
}

void CRegionLabel::SetGroup(const char* name)
{
    if (name == nullptr || *name == '\0') {
        ReleaseGroup();
        return;
    }
    if (m_pGroup != nullptr && CompareNoCase(m_pGroup->GetName(), name) == 0)
        return;
    ReleaseGroup();
    CRegionGroupList& groups = g_World.m_GroupList;
    CRegionGroup* group = groups.FindGroup(name);
    if (group != nullptr) {
        group->RecordClass(GetClass());
        group->AddMember();
    } else {
        group = new CRegionGroup(name);
        groups.InsertAfter(group, nullptr);
    }
    m_pGroup = group;
}

bool CRegionLabel::LoadKey(CScript& script)
{
    const char* key = script.GetKey();
    // The first letter spares most keys the lookups that cannot match them.
    char first = static_cast<char>(key[0] | 0x20);
    if (first == 'g' && CompareNoCase(key, "GROUP") == 0) {
        SetGroup(script.GetArgs());
        return true;
    }
    if (first == 'd' && FindDefKeyHead(key) == 0) {
        SetDefName(script.GetArgs());
        return true;
    }
    int index = FindRegionKey(key);
    if (index >= 0)
        return LoadRegionKey(index, script);
    m_ExtraKeys.SetKeyValue(key, script.GetArgs());
    return false;
}

void CRegionLabel::WriteToScript(CMapScriptWriter& writer) const
{
    CRegionWorld::WriteToScript(writer);
    if (m_pGroup != nullptr)
        writer.WriteKeyLine("GROUP", m_pGroup->GetName().View());
    // The table is sorted by name: from the last entry down gives descending order.
    for (int i = m_ExtraKeys.GetCount() - 1; i >= 0; --i)
        writer.WriteKeyLine(m_ExtraKeys[i]->GetName(), m_ExtraKeys[i]->GetValStr());
}
