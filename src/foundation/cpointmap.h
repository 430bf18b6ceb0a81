// The point type that world objects, teleporters and the view use for map positions.
#pragma once

#include "foundation/cpointbase.h"

class CPointMap : public CPointBase
{
public:
    using CPointBase::CPointBase;
    constexpr CPointMap() = default;
    constexpr CPointMap(const CPointBase& point) : CPointBase(point) {}
};
