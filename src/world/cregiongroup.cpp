/*
 * Renaming a group refiles it in the list that holds it, and recorded member classes settle into
 * one shared or mixed value.
 */
#include "world/cregiongroup.h"

#include "world/cregiongrouplist.h"

void CRegionGroup::SetName(const char* name)
{
    // Copied before the assignment, because the list must still find the entry filed under the old
    // name.
    CGString oldName = m_sName;
    m_sName = name;
    if (auto* list = dynamic_cast<CRegionGroupList*>(GetParent()))
        list->OnRenamed(this, oldName);
}

void CRegionGroup::RecordClass(int classIcon)
{
    if (m_iClass == -1)
        m_iClass = classIcon;
    else if (m_iClass != -2 && m_iClass != classIcon)
        m_iClass = -2;
}
