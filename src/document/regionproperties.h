// What the region dialog's OK sets on a region: name, group, definition name, point, flags, class
// and the region's own keys. Taken from a region and applied to it as one state, so that an edit
// holds the state before and after it.
#pragma once

#include "document/extrakey.h"
#include "foundation/cpointmap.h"

#include <cstdint>
#include <string>

class CRegionLabel;

struct CRegionProperties
{
    std::string name;
    std::string group; // empty: no group
    std::string defName;
    CPointMap point;
    uint32_t flags = 0;
    int classIcon = 0;
    CExtraKeyList extraKeys;

    static CRegionProperties Take(const CRegionLabel& region);
    // Sets every field; the class goes first, so that a group joined records the new class.
    void ApplyTo(CRegionLabel& region) const;

    // The region's own keys in the order held, and setting them all at once (the old ones go).
    static CExtraKeyList TakeExtraKeys(const CRegionLabel& region);
    static void SetExtraKeys(CRegionLabel& region, const CExtraKeyList& keys);

    friend bool operator==(const CRegionProperties&, const CRegionProperties&) = default;
};
