// The regions a part of the map shows, found through the sectors it touches and put in the order
// of the region list, without walking the list on every repaint. What a repaint draws of each
// region (its rectangles, name, class and point) is kept beside the others in list order, with the
// positions of the regions of each sector, so that a repaint reads a few arrays instead of the
// regions themselves. All of it is made again only after the world tells of a region change (or the
// list's length or ends are not what they were).
#pragma once

#include "foundation/cgrect.h"
#include "foundation/cpointmap.h"
#include "world/cgregion.h"
#include "world/cworldobserver.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CRegionBase;
class CWorldModel;

// A region as a repaint draws it, kept when the positions were taken.
struct CRegionShape
{
    const CRegionBase* region = nullptr;
    CGRegion rects;
    uint32_t name = 0; // in the order's name store
    int regionClass = 0;
    CPointMap point;
};

class CRegionOrder : public CWorldObserver
{
public:
    // Registers with the world for as long as it lives.
    explicit CRegionOrder(CWorldModel& world);
    ~CRegionOrder() override;
    CRegionOrder(const CRegionOrder&) = delete;
    CRegionOrder& operator=(const CRegionOrder&) = delete;

    // Every region whose rectangles overlap the map rectangle, in region list order, given the
    // sectors the rectangle touches (as its GetSectorAt names them). The shapes stay until the next
    // call.
    void FindOverlapping(const CGRect& rect, const std::vector<int>& sectors,
                         std::vector<const CRegionShape*>& regions);
    // The name of a region found, as it was when the positions were taken.
    const char* GetName(const CRegionShape& shape) const { return m_Names.data() + shape.name; }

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
    void MarkIfOverlapping(int position, const CGRect& rect);

    CWorldModel& m_world;
    bool m_bStale = true;
    // What the list looked like when the positions were taken.
    int m_iCount = -1;
    const void* m_pHead = nullptr;
    const void* m_pTail = nullptr;
    std::vector<CRegionShape> m_Shapes; // by position
    std::vector<char> m_Names;          // each name followed by a 0
    std::vector<int> m_SectorStart;     // of each sector's positions, and the end of the last
    std::vector<int> m_SectorPositions; // of the regions each sector holds, sector by sector
    std::vector<int> m_Strays;          // positions
    std::vector<uint64_t> m_Found;      // scratch: a bit for each position
};
