/*
 * Saves a region by value before deletion and rebuilds it later as a new object. Recreate first
 * gets some region from the world, then swaps in the full rectangle set, sets the remaining
 * properties, restores the list position and sends the change notice last. Capture must run before
 * Delete, since it reads the living region and its place in the list.
 */
#include "document/regionstate.h"

#include "document/linkrules.h"
#include "document/regionrects.h"
#include "foundation/mapconst.h"
#include "world/cworldmodel.h"

CRegionState CRegionState::Capture(const CRegionLabel& region, const CWorldModel& world)
{
    CRegionState state;
    state.m_dwType = region.GetType();
    state.m_sName = region.GetName();
    state.m_sDefName = region.GetDefName();
    state.m_dwFlags = region.GetFlags();
    state.m_pt = region.GetPoint();
    state.m_iClass = region.GetClass();
    // Copies only the CGRegion part, the rectangles, out of the region.
    state.m_Rects = region;
    if (const CRegionGroup* group = region.GetGroup())
        state.m_sGroup = group->GetName();
    const CVarDefArray& keys = region.GetExtraKeys();
    for (int i = 0; i < keys.GetCount(); ++i)
        state.m_ExtraKeys.emplace_back(CGString(keys[i]->GetName()), CGString(keys[i]->GetValStr()));
    // Counts the regions ahead of it: the first in the list gets 0, the third gets 2.
    for (const CGObListRec* rec = world.m_RegionList.GetHead(); rec != nullptr && rec != &region; rec = rec->GetNext())
        ++state.m_iListIndex;
    return state;
}

void CRegionState::Delete(CWorldModel& world, CRegionLabel* region)
{
    world.DeleteRegion(region);
}

QString CRegionState::RecreateRefusal(const CWorldModel& world) const
{
    // Null, as the region does not exist yet; a region on another plane with the same rectangles
    // refuses it too.
    return RegionRectsRefusal(world, nullptr, m_Rects);
}

CRegionLabel* CRegionState::Recreate(CWorldModel& world) const
{
    // The world makes regions of one rectangle: start from one that no region has alone, then
    // give the region all of its rectangles.
    CRegionLabel* region = nullptr;
    for (int i = 0; i < m_Rects.GetRectCount() && region == nullptr; ++i) {
        const CGRect& rect = m_Rects.GetRect(i);
        region = world.CreateNewRegion(m_dwType, CPointMap(rect.left, rect.top), CPointMap(rect.right, rect.bottom));
    }
    // Each of its rectangles is another region's only one: start from a single cell of the map's
    // last row that no region holds alone.
    for (int x = MAP_SIZE_X - 1; x >= 0 && region == nullptr; --x)
        region = world.CreateNewRegion(m_dwType, CPointMap(x, MAP_SIZE_Y - 1), CPointMap(x + 1, MAP_SIZE_Y));
    if (region == nullptr)
        return nullptr;
    // A refusal gives the region its starting rectangle back, so the temporary region has to be
    // deleted.
    if (!ReplaceRegionRects(*region, m_Rects)) {
        world.DeleteRegion(region);
        return nullptr;
    }
    region->SetType(m_dwType);
    region->SetName(m_sName);
    region->SetDefName(m_sDefName);
    region->SetFlags(m_dwFlags);
    region->SetPoint(m_pt);
    region->SetClass(m_iClass);
    region->SetGroup(m_sGroup);
    for (const auto& [name, value] : m_ExtraKeys)
        region->GetExtraKeys().SetKeyValue(name, value);
    // Index 3 looks up the record at 2. If that is the region itself, it is not inserted after
    // itself.
    CGObListRec* before = m_iListIndex > 0 ? world.m_RegionList.GetAt(m_iListIndex - 1) : nullptr;
    if (before != region)
        world.m_RegionList.InsertAfter(region, before);
    world.NotifyRegionChanged(*region);
    return region;
}
