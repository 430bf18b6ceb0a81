// The map blocks cached for one sector of the world: at most 64 blocks, owned, in ascending order
// of their positions' sort keys (row, then column). The world's sector record refers to its array.
#pragma once

#include "clientdata/vornmapblock.h"
#include "foundation/cobpointsortarray.h"

#include <cstdint>

class CMapBlockArray : public CObPointSortArray<CVornMapBlock*>
{
public:
    // Destroys, keeping the others in order, every block not used for at least `age` milliseconds at
    // tick `now` (a signed 32-bit difference); an age below 1 destroys all.
    void PurgeOlder(uint32_t now, int32_t age);
};
