// The list of region groups, newest at the head, with an index by name so that finding a group
// stays fast with many thousands of groups.
#pragma once

#include "foundation/cgoblist.h"
#include "world/cregiongroup.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CRegionGroupList : public CGObList
{
public:
    ~CRegionGroupList() override;

    CRegionGroup* GetHead() const { return static_cast<CRegionGroup*>(CGObList::GetHead()); }

    // The group of that name (without regard to case) nearest the head, or null.
    CRegionGroup* FindGroup(const char* name) const;

    void RemoveRec(CGObListRec* rec) override;
    void InsertAfter(CGObListRec* rec, CGObListRec* prev = nullptr) override;

    // Keeps the index right when a group of this list changes its name.
    void OnRenamed(CRegionGroup* group, const char* oldName);

private:
    // Hashes and compares names without regard to case, so lookups need no folded copy.
    struct CNameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const;
    };
    struct CNameEqual
    {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    void Unindex(CRegionGroup* group, const char* name);

    // Name -> groups of that name; names are normally unique, but a rename may make two alike.
    std::unordered_map<std::string, std::vector<CRegionGroup*>, CNameHash, CNameEqual> m_index;
};
