// The region class every region of the system is made as: a region with an optional group, the
// keys of its section that no keyword table lists (written back as they were read), and its entry
// in the region tree window. A region read from a script keeps the text of its section: a save
// writes every line as read while the part of the region it sets is unchanged, so comments, key
// order, repeated keys and lines the region could not take (a RECT that is not four numbers, the
// trigger part from the key "ON" on) come back as they were.
#pragma once

#include "script/cvardefarray.h"

#include <memory>
#include "world/crecordpool.h"
#include "world/cregiongroup.h"
#include "world/cregiontext.h"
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
    // empty name leaves the group. A group left without members is deleted. Text that would not
    // read back as written (a line break, "//") is cleaned.
    void SetGroup(const char* name);
    // SetGroup for a GROUP line of a region read apart (CReadApart), with the region's class
    // when the line was taken.
    void JoinGroupAsRead(const char* name, int classThen);
    CRegionGroup* GetGroup() const { return m_pGroup; }

    // The keys of the section that the region does not interpret ("EVENTS", "TAG.x", ...).
    CVarDefArray& GetExtraKeys();
    const CVarDefArray& GetExtraKeys() const;

    // The region's entry in the region tree window; the tree alone sets and uses it.
    void* GetTreeItem() const { return m_pTreeItem; }
    void SetTreeItem(void* item) { m_pTreeItem = item; }

    bool LoadKey(CScript& script) override;
    void WriteToScript(CMapScriptWriter& writer) const override;

    // The key that ends a region's keys: it and every line after it in the section are kept as
    // read, not taken.
    static bool IsTriggerKey(const char* key);
    // Takes the text of its section, read already (on another thread, perhaps); `serial` is the
    // section's place in the script. Then each key line before the trigger part goes to
    // TakeKeyLine (the script answering its key and arguments) with its index in the text, in
    // read order.
    void TakeSectionText(std::shared_ptr<CRegionText> text, int serial);
    void TakeKeyLine(CScript& keyLine, int index);
    // After linking: what the region holds now is what its text says. `groupName`, when given,
    // stands for the name of the group the region is to be in: a region read apart (CReadApart)
    // is told before it joins.
    void EndReading(const std::string_view* groupName = nullptr);
    // The text of the section the region was read from; none for a region made by the program.
    const std::shared_ptr<CRegionText>& GetReadText() const { return m_pText; }

protected:
    void WritePart(int part, CMapScriptWriter& writer) const override;
    void AppendPartValue(int part, CGString& value) const override;

private:
    friend class CRegionText;

    void ReleaseGroup();
    // LoadKey, telling which part of the region the key sets.
    bool LoadKeyOfPart(CScript& script, int& part);
    // The value text of an extra key, or false when the region does not hold it.
    bool GetExtraValue(std::string_view key, CGString& value) const;

    CRegionGroup* m_pGroup = nullptr;
    std::unique_ptr<CVarDefArray> m_pExtraKeys; // made with the first key: most regions hold none
    void* m_pTreeItem = nullptr;
    std::shared_ptr<CRegionText> m_pText;
};
