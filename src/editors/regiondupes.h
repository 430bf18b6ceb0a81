// The duplicate report of the region tree: every pair of regions of the region list with the same
// rectangles, or sharing an equal rectangle. The earlier region of a pair is named first; lines
// come ordered by the later region, then by the earlier one.
#pragma once

#include "editors/dupeline.h"

class CWorldModel;

CDupeLineList FindRegionDupes(const CWorldModel& world);
