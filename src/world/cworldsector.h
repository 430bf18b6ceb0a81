// One 64 x 64 cell sector of the world: the map blocks cached for it, the teleporters whose
// source lies in it, the regions that overlap it (in lookup order) and the world objects on it.
#pragma once

#include "clientdata/mapblockarray.h"
#include "foundation/cgptrtypearray.h"
#include "foundation/cgrect.h"
#include "foundation/cobpointsortarray.h"
#include "world/cteleport.h"
#include "world/cworldobjlists.h"

#include <cstdint>

class CRegionBase;

class CWorldSector
{
public:
    CWorldSector() = default;
    CWorldSector(const CWorldSector&) = delete;
    CWorldSector& operator=(const CWorldSector&) = delete;

    void SetIndex(int index) { m_iIndex = index; }
    int GetIndex() const { return m_iIndex; }
    // Cells x = column * 64 to + 64 and y = row * 64 to + 64 (right and bottom exclusive).
    CGRect GetRect() const;

    // The map block cache of this sector, kept by the client data library.
    CMapBlockArray& GetMapBlocks() const;

    // Puts the region in front of the first region of the array that overlaps it without lying
    // inside it, else at the end. Refuses (logged) a region already here ("region already
    // linked!") and one with exactly the rectangles of an overlapping one on its map plane
    // ("Conflicting region! 'name' RECT=... with 'other'").
    bool LinkRegion(CRegionBase* region);
    // The placement alone, for a region known to be in no sector and to have no twin in any.
    void PlaceRegion(CRegionBase* region);
    // True when the region was here; the others keep their order.
    bool UnlinkRegion(CRegionBase* region);
    // Drops every region reference (the regions are not deleted); the storage stays for the next load.
    void UnlinkAllRegions() { m_Regions.RemoveAllKeepStorage(); }
    // The first region in lookup order of the type (an exact type when the mask has any of its low
    // 28 bits, otherwise any common bit), on the point's map plane (255 matches every plane), that
    // contains the point.
    CRegionBase* FindRegion(const CPointBase& point, uint32_t typeMask) const;
    int GetRegionCount() const { return m_Regions.GetCount(); }
    CRegionBase* GetRegion(int index) const { return m_Regions[index]; }

    // Takes ownership; refuses (logged "Conflicting teleport %s!") a second teleporter on the same
    // source x and y.
    bool LinkTeleport(CTeleport* teleport);
    CTeleport* FindTeleport(const CPointBase& point) const;

    CObPointSortArray<CTeleport*> m_Teleports; // sorted by source row, then column
    CCharsActiveList m_Chars;                  // world-script characters on the sector
    CCharsDisconnectList m_CharsDisconnect;    // never filled by this system
    CItemsList m_Items;                        // world-script items on the sector
    CItemsList m_ItemsInactive;                // never filled by this system

private:
    int m_iIndex = 0;
    CGPtrTypeArray<CRegionBase*> m_Regions; // not owned
};
