// The duplicate report of the teleport list: teleporters that are copies of each other, the same
// name and the same destination from two source cells, one line per pair. (Two teleporters never
// share a source cell: a sector holds one per cell.)
#pragma once

#include "editors/dupeline.h"

class CWorldModel;

CDupeLineList FindTeleportDupes(const CWorldModel& world);
