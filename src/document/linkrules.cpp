/*
 * Answers whether the world would accept a region's rectangles or a teleporter's ends, reading the
 * world without changing it. The region check walks the sectors under the bounding rectangle and
 * compares with the regions held there; the teleporter checks look at the cell alone, and for a
 * source also at which teleporter starts there.
 */
#include "document/linkrules.h"

#include "foundation/cpointmap.h"
#include "world/cgregion.h"
#include "world/cregionbase.h"
#include "world/cteleport.h"
#include "world/cworldmodel.h"

namespace {

QString PointText(const CPointMap& point)
{
    return QString::fromLatin1(point.FormatText());
}

} // namespace

QString RegionRectsRefusal(const CWorldModel& world, const CRegionBase* region, const CGRegion& rects)
{
    const CGRect& bounds = rects.GetRegionRect();
    if (!bounds.IsValid())
        return QStringLiteral("A region needs a rectangle of at least one cell.");
    // The sectors the region would be linked into, as linking walks them.
    for (int i = 0;; ++i) {
        const int index = bounds.GetSectorAt(i);
        if (index < 0)
            break;
        const CWorldSector& sector = world.GetSector(index);
        // The bounding rectangle of an L shape also covers sectors that none of its rectangles
        // touch; those are skipped.
        if (!rects.OverlapsRect(sector.GetRect()))
            continue;
        for (int j = 0; j < sector.GetRegionCount(); ++j) {
            // A new region (null) has no plane to compare yet, so the same rectangles on whatever
            // plane refuse it.
            const CRegionBase* held = sector.GetRegion(j);
            // Regions on different map planes never meet, as the linking has it.
            if (held != region && held->SameRects(rects) && (region == nullptr || held->SharesMapPlane(*region)))
                return QStringLiteral("Conflicting region: another region has exactly these rectangles (%1).")
                    .arg(QString::fromLatin1(bounds.FormatText()));
        }
    }
    return {};
}

QString TeleportSourceRefusal(const CWorldModel& world, const CTeleport* teleport, const CPointMap& source)
{
    if (!CTeleport::IsValidEnd(source))
        return QStringLiteral("Not a valid teleporter end: %1.").arg(PointText(source));
    // Finding the teleporter itself is no conflict, so keeping its source passes.
    const CTeleport* held = world.FindTeleport(source);
    if (held != nullptr && held != teleport)
        return QStringLiteral("Conflicting teleport: another teleporter starts at %1.").arg(PointText(source));
    return {};
}

QString TeleportDestRefusal(const CPointMap& dest)
{
    if (!CTeleport::IsValidEnd(dest))
        return QStringLiteral("Not a valid teleporter end: %1.").arg(PointText(dest));
    return {};
}
