// One line of a duplicate report and the map point a double click on it goes to.
#pragma once

#include "foundation/cpointmap.h"

#include <string>
#include <vector>

struct CDupeLine
{
    std::string text;
    CPointMap point;
};

using CDupeLineList = std::vector<CDupeLine>;
