#include "render/regionorder.h"

#include "world/cregionlabel.h"
#include "world/cworldmodel.h"

#include <algorithm>

CRegionOrder::CRegionOrder(CWorldModel& world) : m_world(world)
{
    m_world.AddObserver(this);
}

CRegionOrder::~CRegionOrder()
{
    m_world.RemoveObserver(this);
}

bool CRegionOrder::IsCurrent() const
{
    return !m_bStale && m_iCount == m_world.m_RegionList.GetCount() && m_pHead == m_world.m_RegionList.GetHead() &&
           m_pTail == m_world.m_RegionList.GetTail();
}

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
    m_Position.clear();
    m_Regions.clear();
    m_Strays.clear();
    for (CRegionLabel* region = m_world.GetRegionHead(); region != nullptr; region = region->GetNext()) {
        int position = int(m_Regions.size());
        m_Position.emplace(region, position);
        m_Regions.push_back(region);
        if (IsStray(*region))
            m_Strays.push_back(position);
    }
    m_iCount = m_world.m_RegionList.GetCount();
    m_pHead = m_world.m_RegionList.GetHead();
    m_pTail = m_world.m_RegionList.GetTail();
    m_bStale = false;
}

void CRegionOrder::FindOverlapping(const CGRect& rect, std::vector<CRegionBase*>& regions)
{
    regions.clear();
    if (!IsCurrent())
        Rebuild();
    m_Found.clear();
    int index;
    for (int i = 0; (index = rect.GetSectorAt(i)) >= 0; ++i) {
        const CWorldSector& sector = m_world.GetSector(index);
        for (int k = 0; k < sector.GetRegionCount(); ++k) {
            CRegionBase* region = sector.GetRegion(k);
            if (!region->OverlapsRect(rect))
                continue;
            auto found = m_Position.find(region);
            if (found != m_Position.end())
                m_Found.push_back(found->second);
        }
    }
    for (int position : m_Strays) {
        if (m_Regions[position]->OverlapsRect(rect))
            m_Found.push_back(position);
    }
    std::sort(m_Found.begin(), m_Found.end());
    m_Found.erase(std::unique(m_Found.begin(), m_Found.end()), m_Found.end());
    for (int position : m_Found)
        regions.push_back(m_Regions[position]);
}
