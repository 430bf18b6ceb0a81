/*
 * Finds the region or teleporter at a cell of one sector, from two arrays kept in order as entries
 * are linked. A region lookup takes the first match, so the place PlaceRegion picks decides which
 * of several overlapping regions wins. Teleporters are sorted by a key made from the source x and
 * y, which lets a lookup search instead of scanning.
 */
#include "world/cworldsector.h"

#include "clientdata/mapblockcache.h"
#include "foundation/ceventlog.h"
#include "foundation/mapconst.h"
#include "world/cregionbase.h"

CGRect CWorldSector::GetRect() const
{
    // Sectors are numbered along rows: index SECTOR_COLS + 2 is column 2 of row 1, so left is 128
    // and top is 64.
    int left = (m_iIndex % SECTOR_COLS) * SECTOR_SIZE;
    int top = (m_iIndex / SECTOR_COLS) * SECTOR_SIZE;
    return CGRect(left, top, left + SECTOR_SIZE, top + SECTOR_SIZE);
}

CMapBlockArray& CWorldSector::GetMapBlocks() const
{
    return g_MapBlockCache.GetSectorBlocks(m_iIndex);
}

bool CWorldSector::LinkRegion(CRegionBase* region)
{
    // The whole array, not only up to the region's place, so that no sector ever holds two regions
    // with the same rectangles on a shared map plane, whatever order they were linked in.
    for (CRegionBase* held : m_Regions) {
        if (held == region) {
            g_pLog->LogError("region already linked!\n");
            return false;
        }
        if (held->SameRects(*region) && held->SharesMapPlane(*region)) {
            g_pLog->LogError("Conflicting region! '%s' RECT=%s with '%s'\n", region->GetName(),
                             region->GetRect(0).FormatText(), held->GetName());
            return false;
        }
    }
    PlaceRegion(region);
    return true;
}

void CWorldSector::PlaceRegion(CRegionBase* region)
{
    for (int i = 0; i < m_Regions.GetCount(); ++i) {
        CRegionBase* held = m_Regions[i];
        // A region inside a held one goes in front and is found first; one that contains the held
        // region moves on past it, or it would hide it from lookups.
        if (held->OverlapsRegion(*region) && !region->ContainsRegion(*held)) {
            m_Regions.InsertAt(i, region);
            return;
        }
    }
    m_Regions.Add(region);
}

bool CWorldSector::UnlinkRegion(CRegionBase* region)
{
    return m_Regions.RemovePtr(region);
}

CRegionBase* CWorldSector::FindRegion(const CPointBase& point, uint32_t typeMask) const
{
    // REGTYPE_ANY (0xA0000000) has no low bits, so it takes areas (0x80000000) and rooms
    // (0x20000000) alike.
    bool exactType = (typeMask & 0x0FFFFFFF) != 0;
    for (CRegionBase* region : m_Regions) {
        uint32_t type = region->GetType();
        if (exactType ? type != typeMask : (type & typeMask) == 0)
            continue;
        uint8_t plane = region->GetPoint().map;
        if (plane != 255 && point.map != 255 && plane != point.map)
            continue;
        if (region->ContainsPoint(point))
            return region;
    }
    return nullptr;
}

bool CWorldSector::LinkTeleport(CTeleport* teleport)
{
    int32_t key = teleport->GetSortKey();
    int count = m_Teleports.GetCount();
    // Scripts list teleporters in this order, so most go to the end; the search would put them there.
    if (count == 0 || m_Teleports.KeyCompare(key, m_Teleports[count - 1]) > 0) {
        m_Teleports.Add(teleport);
        return true;
    }
    int compare;
    int index = m_Teleports.FindNearest(key, compare);
    if (compare == 0) {
        g_pLog->LogError("Conflicting teleport %s!\n", teleport->FormatText());
        return false;
    }
    // A positive compare means the key sorts after the nearest entry, so the new one goes behind
    // it.
    m_Teleports.InsertAt(compare > 0 ? index + 1 : index, teleport);
    return true;
}

CTeleport* CWorldSector::FindTeleport(const CPointBase& point) const
{
    int index = m_Teleports.FindExact(CPointSort::MakeSortKey(point.x, point.y));
    return index >= 0 ? m_Teleports[index] : nullptr;
}
