// The regions a part of the map shows, found through the sectors it touches and put in the order
// of the region list, without walking the list on every repaint. The position of each region in
// the list is kept and made again only after the world tells of a region change (or the list's
// length or ends are not what they were).
#pragma once

#include "foundation/cgrect.h"
#include "world/cworldobserver.h"

#include <unordered_map>
#include <vector>

class CRegionBase;
class CWorldModel;

class CRegionOrder : public CWorldObserver
{
public:
    // Registers with the world for as long as it lives.
    explicit CRegionOrder(CWorldModel& world);
    ~CRegionOrder() override;
    CRegionOrder(const CRegionOrder&) = delete;
    CRegionOrder& operator=(const CRegionOrder&) = delete;

    // Every region whose rectangles overlap the map rectangle, in region list order.
    void FindOverlapping(const CGRect& rect, std::vector<CRegionBase*>& regions);

    void OnMapScriptClearing() override { m_bStale = true; }
    void OnMapScriptLoaded(bool) override { m_bStale = true; }
    void OnRegionCreated(CRegionLabel&) override { m_bStale = true; }
    void OnRegionDeleting(CRegionLabel&) override { m_bStale = true; }
    void OnRegionChanged(CRegionLabel&) override { m_bStale = true; }

private:
    bool IsCurrent() const;
    void Rebuild();
    // Whether a sector that a rectangle of the region overlaps does not hold it: such a region (one
    // whose rectangle was moved since it was linked, or one never linked) is looked at on every
    // repaint instead.
    bool IsStray(const CRegionBase& region) const;

    CWorldModel& m_world;
    bool m_bStale = true;
    // What the list looked like when the positions were taken.
    int m_iCount = -1;
    const void* m_pHead = nullptr;
    const void* m_pTail = nullptr;
    std::unordered_map<const CRegionBase*, int> m_Position;
    std::vector<CRegionBase*> m_Regions; // by position
    std::vector<int> m_Strays;           // positions
    std::vector<int> m_Found;            // scratch
};
