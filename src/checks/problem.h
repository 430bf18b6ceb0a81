// One thing wrong in a map script or a world script: how bad it is, what kind of thing, where on
// the map, and which record of the script it is about.
#pragma once

#include "foundation/cpointmap.h"

#include <string>

enum class ProblemSeverity
{
    Error,   // the server will misbehave: a player gets stuck, a region is lost
    Warning, // most likely a mistake
};

// What a problem is about, so that a window can go there and select it.
enum class ProblemSubject
{
    Region,
    Teleport,
    MoonGate,
    Location,
    WorldObject, // an item or character the world script load dropped: no object to select
};

struct CProblem
{
    ProblemSeverity severity = ProblemSeverity::Error;
    const char* kind = ""; // a short fixed name, e.g. "region-conflict"
    CPointMap where;       // invalid when the problem has no place
    std::string message;
    std::string section; // the record: "AREA Britain", "TELEPORTERS"
    int line = -1;       // its line in the script, from 1 (-1 when not known)
    ProblemSubject subject = ProblemSubject::Region;
    const void* object = nullptr; // the region, teleporter, moongate or location (null for a world object)

    // "error" or "warning".
    const char* GetSeverityText() const { return severity == ProblemSeverity::Error ? "error" : "warning"; }
    // "SEVERITY KIND at X,Y[,Z[,PLANE]]: message (section 'NAME', line N)".
    std::string FormatText() const;
};
