/*
 * Keeps the name index in step with the linked list of groups: insertion, removal and renaming
 * each update both the list's own order and the vector of groups filed under a name. Lookups go
 * through the index without regard to case and fall back to list order only when several groups
 * share a name. The index holds plain pointers, so a group has to leave it, under the name it was
 * filed with, before it is deleted.
 */
#include "world/cregiongrouplist.h"

#include "foundation/textutil.h"

#include <algorithm>

CRegionGroupList::~CRegionGroupList()
{
    // The base deletes the groups after this part is gone; the index must not be reached then.
    DeleteAll();
}

namespace {

char FoldChar(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

} // namespace

// FNV-1a over the folded bytes. Folding has to match CNameEqual: were "Docks" and "DOCKS" to hash
// apart, the map could miss a name it holds.
size_t CRegionGroupList::CNameHash::operator()(std::string_view name) const
{
    size_t hash = 14695981039346656037ull;
    for (char ch : name)
        hash = (hash ^ static_cast<unsigned char>(FoldChar(ch))) * 1099511628211ull;
    return hash;
}

bool CRegionGroupList::CNameEqual::operator()(std::string_view a, std::string_view b) const
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldChar(a[i]) != FoldChar(b[i]))
            return false;
    }
    return true;
}

CRegionGroup* CRegionGroupList::FindGroup(const char* name) const
{
    // Regions of one group mostly follow each other, and the newest group is at the head.
    if (auto* head = GetHead();
        head != nullptr && name != nullptr && CompareNoCase(head->GetName(), name) == 0)
        return head;
    auto found = m_index.find(std::string_view(name ? name : ""));
    if (found == m_index.end() || found->second.empty())
        return nullptr;
    const std::vector<CRegionGroup*>& groups = found->second;
    if (groups.size() == 1)
        return groups.front();
    // The vector is in the order of indexing, not of the list: a group renamed to a taken name
    // goes to its back even when it stands nearer the head. Walking the list gives the nearest
    // one.
    for (CGObListRec* rec = CGObList::GetHead(); rec != nullptr; rec = rec->GetNext()) {
        auto* group = static_cast<CRegionGroup*>(rec);
        if (std::find(groups.begin(), groups.end(), group) != groups.end())
            return group;
    }
    return nullptr;
}

void CRegionGroupList::Unindex(CRegionGroup* group, const char* name)
{
    auto found = m_index.find(std::string_view(name ? name : ""));
    if (found == m_index.end())
        return;
    std::vector<CRegionGroup*>& groups = found->second;
    groups.erase(std::remove(groups.begin(), groups.end(), group), groups.end());
    if (groups.empty())
        m_index.erase(found);
}

void CRegionGroupList::RemoveRec(CGObListRec* rec)
{
    if (rec == nullptr || rec->GetParent() != this)
        return;
    auto* group = static_cast<CRegionGroup*>(rec);
    // Unindexed while the group still has its name; a record of another list was turned away
    // above.
    Unindex(group, group->GetName());
    CGObList::RemoveRec(rec);
}

void CRegionGroupList::InsertAfter(CGObListRec* rec, CGObListRec* prev)
{
    if (rec == nullptr || rec == prev)
        return;
    CGObList::InsertAfter(rec, prev);
    auto* group = static_cast<CRegionGroup*>(rec);
    m_index[group->GetName().Str()].push_back(group);
}

void CRegionGroupList::OnRenamed(CRegionGroup* group, const char* oldName)
{
    // The group already carries its new name here, so the old entry can only be found through
    // oldName.
    Unindex(group, oldName);
    m_index[group->GetName().Str()].push_back(group);
}
