// The region class every region of the system is made as: a region with an optional group, the
// keys of its section that no keyword table lists (written back as they were read), and its entry
// in the region tree window.
#pragma once

#include "script/cvardefarray.h"
#include "world/crecordpool.h"
#include "world/cregiongroup.h"
#include "world/cregionworld.h"

class CRegionLabel : public CRegionWorld
{
public:
    CRegionLabel(uint32_t type, const char* name = nullptr);
    ~CRegionLabel() override;
    TM_POOLED_RECORD

    CRegionLabel* GetNext() const { return static_cast<CRegionLabel*>(CGObListRec::GetNext()); }
    CRegionLabel* GetPrev() const { return static_cast<CRegionLabel*>(CGObListRec::GetPrev()); }

    // Joins the group of that name (made when there is none), leaving the old one; an absent or
    // empty name leaves the group. A group left without members is deleted.
    void SetGroup(const char* name);
    CRegionGroup* GetGroup() const { return m_pGroup; }

    // The keys of the section that the region does not interpret ("EVENTS", "TAG.x", ...).
    CVarDefArray& GetExtraKeys() { return m_ExtraKeys; }
    const CVarDefArray& GetExtraKeys() const { return m_ExtraKeys; }

    // The region's entry in the region tree window; the tree alone sets and uses it.
    void* GetTreeItem() const { return m_pTreeItem; }
    void SetTreeItem(void* item) { m_pTreeItem = item; }

    bool LoadKey(CScript& script) override;
    void WriteToScript(CMapScriptWriter& writer) const override;

private:
    void ReleaseGroup();

    CRegionGroup* m_pGroup = nullptr;
    CVarDefArray m_ExtraKeys;
    void* m_pTreeItem = nullptr;
};
