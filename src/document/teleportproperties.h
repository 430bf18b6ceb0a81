// What the teleport edit dialog's OK sets on a teleporter: its name, source and destination.
#pragma once

#include "foundation/cpointmap.h"

#include <string>

class CTeleport;

struct CTeleportProperties
{
    std::string name;
    CPointMap source;
    CPointMap dest;

    static CTeleportProperties Take(const CTeleport& teleport);

    friend bool operator==(const CTeleportProperties&, const CTeleportProperties&) = default;
};
