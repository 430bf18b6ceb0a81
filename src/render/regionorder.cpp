/*
 * Answers which regions overlap a rectangle, in the order of the world's region list. It works on
 * a copy of the regions and an index from sectors to list positions, both rebuilt by the first
 * search after a change. Regions that the sectors do not fully list are kept apart as strays and
 * tested in every search.
 */
#include "render/regionorder.h"

#include "foundation/mapconst.h"
#include "world/cregionlabel.h"
#include "world/cworldmodel.h"

#include <bit>
#include <cstring>

CRegionOrder::CRegionOrder(CWorldModel& world) : m_world(world)
{
    m_world.AddObserver(this);
}

// Deregisters from the world, which must therefore outlive this object.
CRegionOrder::~CRegionOrder()
{
    m_world.RemoveObserver(this);
}

// The count and both ends of the list are compared besides the stale flag; a change in the middle
// that keeps the count shows only through the flag.
bool CRegionOrder::IsCurrent() const
{
    return !m_bStale && m_iCount == m_world.m_RegionList.GetCount() && m_pHead == m_world.m_RegionList.GetHead() &&
           m_pTail == m_world.m_RegionList.GetTail();
}

// A region is a stray when a sector that one of its rectangles overlaps does not hold it, since a
// search through that sector would miss it.
bool CRegionOrder::IsStray(const CRegionBase& region) const
{
    for (int j = 0; j < region.GetRectCount(); ++j) {
        const CGRect& rect = region.GetRect(j);
        int index;
        for (int i = 0; (index = rect.GetSectorAt(i)) >= 0; ++i) {
            const CWorldSector& sector = m_world.GetSector(index);
            if (!sector.GetRect().Overlaps(rect))
                continue;
            bool held = false;
            for (int k = 0; k < sector.GetRegionCount() && !held; ++k)
                held = sector.GetRegion(k) == &region;
            if (!held)
                return true;
        }
    }
    return false;
}

void CRegionOrder::Rebuild()
{
    std::unordered_map<const CRegionBase*, int> positions;
    m_Shapes.clear();
    m_Names.clear();
    m_Strays.clear();
    for (CRegionLabel* region = m_world.GetRegionHead(); region != nullptr; region = region->GetNext()) {
        int position = int(m_Shapes.size());
        positions.emplace(region, position);
        CRegionShape& shape = m_Shapes.emplace_back();
        shape.region = region;
        shape.rects = *region;
        // An offset and not a pointer, because m_Names may move in memory as later names are
        // added.
        shape.name = uint32_t(m_Names.size());
        shape.regionClass = region->GetClass();
        shape.point = region->GetPoint();
        const char* name = region->GetName();
        m_Names.insert(m_Names.end(), name, name + std::strlen(name) + 1);
        if (IsStray(*region))
            m_Strays.push_back(position);
    }
    // Sector i owns the positions from m_SectorStart[i] up to m_SectorStart[i + 1], hence the
    // extra entry. If sector 0 holds two regions and sector 1 none, the starts are 0, 2, 2.
    m_SectorStart.assign(size_t(SECTOR_QTY) + 1, 0);
    m_SectorPositions.clear();
    for (int index = 0; index < SECTOR_QTY; ++index) {
        const CWorldSector& sector = m_world.GetSector(index);
        for (int k = 0; k < sector.GetRegionCount(); ++k) {
            auto found = positions.find(sector.GetRegion(k));
            if (found != positions.end())
                m_SectorPositions.push_back(found->second);
        }
        m_SectorStart[size_t(index) + 1] = int(m_SectorPositions.size());
    }
    // One bit for each region, rounded up to whole words: 65 regions take 2.
    m_Found.assign((m_Shapes.size() + 63) / 64, 0);
    m_iCount = m_world.m_RegionList.GetCount();
    m_pHead = m_world.m_RegionList.GetHead();
    m_pTail = m_world.m_RegionList.GetTail();
    m_bStale = false;
}

void CRegionOrder::MarkIfOverlapping(int position, const CGRect& rect)
{
    // Position 70 is bit 6 of word 1. Setting a bit twice changes nothing, so a region held by
    // several sectors is still found once.
    if (m_Shapes[size_t(position)].rects.OverlapsRect(rect))
        m_Found[size_t(position) / 64] |= uint64_t(1) << (position % 64);
}

void CRegionOrder::FindOverlapping(const CGRect& rect, const std::vector<int>& sectors,
                                   std::vector<const CRegionShape*>& regions)
{
    // The pointers handed out lead into m_Shapes and last only until the next rebuild.
    regions.clear();
    if (!IsCurrent())
        Rebuild();
    for (int index : sectors) {
        for (int k = m_SectorStart[size_t(index)]; k < m_SectorStart[size_t(index) + 1]; ++k)
            MarkIfOverlapping(m_SectorPositions[size_t(k)], rect);
    }
    for (int position : m_Strays)
        MarkIfOverlapping(position, rect);
    // The positions found, in order, each once; the bits are cleared for the next call.
    for (size_t word = 0; word < m_Found.size(); ++word) {
        for (uint64_t bits = m_Found[word]; bits != 0; bits &= bits - 1)
            regions.push_back(&m_Shapes[word * 64 + size_t(std::countr_zero(bits))]);
        m_Found[word] = 0;
    }
}
