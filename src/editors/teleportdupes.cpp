/*
 * Finds copies by gathering the teleporters of all sectors, sorting them so that equal ones stand
 * together, and writing a line for each pair within a run of equals. CopyKey serves both the sort
 * and the search for the end of a run, so the two agree on what a copy is. Each line's point is
 * the source of the pair's first teleporter.
 */
#include "editors/teleportdupes.h"

#include "foundation/cgstring.h"
#include "world/cteleport.h"
#include "world/cworldmodel.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// The source is left out of the key, because it is where copies differ.
auto CopyKey(const CTeleport* teleport)
{
    const CPointMap& dest = teleport->GetDest();
    return std::make_tuple(dest.map, dest.y, dest.x, dest.z, teleport->GetName().View());
}

} // namespace

CDupeLineList FindTeleportDupes(const CWorldModel& world)
{
    // Sector order, then the sector's order: the report reads like the list of the map.
    std::vector<const CTeleport*> teleports;
    for (int s = 0; s < SECTOR_QTY; ++s) {
        const CWorldSector& sector = world.GetSector(s);
        for (int i = 0; i < sector.m_Teleports.GetCount(); ++i)
            teleports.push_back(sector.m_Teleports[i]);
    }
    // Being stable, the sort keeps copies in the order they were gathered, which decides who comes
    // first in a pair.
    std::stable_sort(teleports.begin(), teleports.end(),
                     [](const CTeleport* a, const CTeleport* b) { return CopyKey(a) < CopyKey(b); });
    CDupeLineList report;
    for (size_t first = 0; first < teleports.size();) {
        size_t end = first + 1;
        while (end < teleports.size() && CopyKey(teleports[end]) == CopyKey(teleports[first]))
            ++end;
        // Three copies A, B and C give the lines A-B, A-C and B-C; a teleporter without a copy
        // gives none.
        for (size_t i = first; i < end; ++i) {
            for (size_t j = i + 1; j < end; ++j) {
                const CTeleport& a = *teleports[i];
                const CTeleport& b = *teleports[j];
                CGString text;
                text.Format("Dupe teleport '%s' (%s) with (%s) = (%s)", a.GetName().GetPtr(),
                            a.GetSource().FormatText(), b.GetSource().FormatText(), a.GetDest().FormatText());
                report.push_back(CDupeLine{text.Str(), a.GetSource()});
            }
        }
        first = end;
    }
    return report;
}
