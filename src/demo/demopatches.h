// The version patches of the demo world (verdata.mul): map blocks that turn a meadow near the capital
// into a pond, a statics block that raises a stone circle beside it, and a tile data group that
// renames some items. Each shows only when the program reads the patches.
#pragma once

#include "demo/demotowns.h"
#include "demo/demoworld.h"
#include "clientdata/mulwriter.h"

#include <vector>

class CDemoPatches
{
public:
    // Picks the meadow beside the first town and clears it in the world (the patches fill it).
    CDemoPatches(CDemoWorld& world, const CDemoTown& town);

    // The patches, in no particular order (the reader sorts them). Call after ChooseTerrainIds.
    std::vector<CMulPatch> Make(const CMulTileData& tiles) const;

    CDemoPoint PondCentre() const { return {m_blockX * 8 + 8, m_blockY * 8 + 8, m_z}; }
    CDemoPoint CircleCentre() const { return {m_blockX * 8 + 20, m_blockY * 8 + 4, m_z}; }
    // The item group renamed by the tile data patch (counted over both sections).
    static int RenamedGroup();

private:
    CDemoWorld& m_world;
    int m_blockX = 0; // north-west block of the 2 x 2 pond; the circle is the block 2 east of it
    int m_blockY = 0;
    int m_z = 0;
};
