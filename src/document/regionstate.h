// Everything a region is, taken when it is deleted so that undoing the deletion brings back the
// same region at the same place of the region list: it then saves exactly as before.
#pragma once

#include "foundation/cgstring.h"
#include "foundation/cpointmap.h"
#include "world/cgregion.h"

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class CRegionLabel;
class CWorldModel;

class CRegionState
{
public:
    static CRegionState Capture(const CRegionLabel& region, const CWorldModel& world);
    static void Delete(CWorldModel& world, CRegionLabel* region);

    // Why the region cannot come back (the linking rules), or empty.
    QString RecreateRefusal(const CWorldModel& world) const;
    // Makes the region anew through the world's operations and puts it back in its place of the
    // region list; null when the world refused it (nothing is left of it then).
    CRegionLabel* Recreate(CWorldModel& world) const;

private:
    uint32_t m_dwType = 0;
    CGString m_sName;
    CGString m_sDefName;
    uint32_t m_dwFlags = 0;
    CPointMap m_pt;
    int m_iClass = 0;
    CGRegion m_Rects;
    CGString m_sGroup; // empty: no group
    std::vector<std::pair<CGString, CGString>> m_ExtraKeys;
    int m_iListIndex = 0;
};
