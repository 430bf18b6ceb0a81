// What the world script load tells of an item or character it did not keep: one whose position is
// off the map (or was never given), and an item inside a container that names no object of the
// script. The object itself is gone; the checks report it from this record.
#pragma once

#include "foundation/cpointmap.h"

#include <cstdint>
#include <string>

struct CDroppedObject
{
    enum Reason : uint8_t
    {
        OFF_MAP,           // its P is no place on the map
        CONTAINER_MISSING, // its CONT names no item or character read
    };

    Reason reason = OFF_MAP;
    bool isChar = false;    // a "WORLDCHAR" section, else "WORLDITEM"
    uint16_t id = 0;        // the section argument: the object id
    uint32_t uid = 0;       // its unique id as set by its keys (0xFFFFFFFF when never set)
    uint32_t container = 0; // CONTAINER_MISSING: the serial its CONT names
    CPointMap point;        // its P as read (for an item in a container, its place inside it)
    std::string name;       // its NAME
    int line = -1;          // the line of its section header, from 1
};
