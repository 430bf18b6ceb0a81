// A map point that can live in a sorted owning array keyed by its position (row, then column).
#pragma once

#include "foundation/cpointmap.h"

#include <cstdint>

class CPointSort : public CPointMap
{
public:
    using CPointMap::CPointMap;
    CPointSort() = default;
    CPointSort(const CPointBase& point) : CPointMap(point) {}
    CPointSort(const CPointSort&) = default;
    CPointSort& operator=(const CPointSort&) = default;
    virtual ~CPointSort() = default;

    // (y as unsigned 16-bit) * 65536 + (x as unsigned 16-bit).
    static int32_t MakeSortKey(int px, int py)
    {
        return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(py)) << 16) |
                                    static_cast<uint16_t>(px));
    }
    int32_t GetSortKey() const { return MakeSortKey(x, y); }
};
