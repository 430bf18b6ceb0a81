// What the Block Statics window shows for a point: the block's header, its 64 terrain cells and
// its statics as row texts, and which rows lie on the point's cell.
#pragma once

#include "foundation/cpointmap.h"

#include <string>
#include <vector>

struct CBlockStaticsRows
{
    std::string coordinates; // "%d, %d, %d": the point and its terrain height (0 without a block)
    bool hasBlock = false;   // without one, the rest below is empty and the window keeps its lists
    std::string header;      // "%xh, %xh": the block header's two 16-bit values
    std::vector<std::string> terrain; // cy 0 to 7 and within it cx 0 to 7
    int selectedTerrain = -1;         // the row of the point's cell
    std::vector<std::string> statics; // in stored order
    std::vector<bool> selectedStatics; // the rows on the point's cell
};

// The rows of the block under `point`, from the program's block cache and tile data; names that
// cannot be read leave their rows without the name part.
CBlockStaticsRows ReadBlockStatics(const CPointMap& point);
