// A named group of regions. Each member holds one count of it; the group is deleted with the
// count of its last member.
#pragma once

#include "foundation/cgoblistrec.h"
#include "foundation/cgstring.h"

class CRegionGroup : public CGObListRec
{
public:
    explicit CRegionGroup(const char* name) : m_sName(name) {}
    // Leaves the group list while the name is still there for its index.
    ~CRegionGroup() override { RemoveSelf(); }

    const CGString& GetName() const { return m_sName; }
    // Renames the group; all its regions are written with the new name.
    void SetName(const char* name);

    int GetMemberCount() const { return m_iMembers; }
    void AddMember() { ++m_iMembers; }
    // Answers the count left.
    int ReleaseMember() { return --m_iMembers; }

    // -1 while no joining member's class was recorded, -2 once recorded classes differ, else the
    // one class recorded.
    int GetClass() const { return m_iClass; }
    // Records the class of a region that joins the group.
    void RecordClass(int classIcon);

    // The group's entry in the region tree window; the tree alone sets and uses it.
    void* GetTreeItem() const { return m_pTreeItem; }
    void SetTreeItem(void* item) { m_pTreeItem = item; }

private:
    int m_iMembers = 1;
    CGString m_sName;
    void* m_pTreeItem = nullptr;
    int m_iClass = -1;
};
