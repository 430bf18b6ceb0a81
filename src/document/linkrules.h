// The linking rules of the world, asked before an edit instead of after it: a step they refuse is
// never started, so it cannot be left half done. Each answers the message of the refusal, or an
// empty text when the world allows the change.
#pragma once

#include <QString>

class CGRegion;
class CPointMap;
class CRegionBase;
class CTeleport;
class CWorldModel;

// The region (null for a new one) with these rectangles: they need a usable bounding rectangle,
// and no sector may hold another region with exactly the same rectangles.
QString RegionRectsRefusal(const CWorldModel& world, const CRegionBase* region, const CGRegion& rects);

// The teleporter (null for a new one) starting at this cell: a valid end, and no other
// teleporter starting there.
QString TeleportSourceRefusal(const CWorldModel& world, const CTeleport* teleport, const CPointMap& source);

// A teleporter's destination: a valid end.
QString TeleportDestRefusal(const CPointMap& dest);
