// An owning sorted array of point-keyed objects (derived from CPointSort), ordered by row, then
// column. Search keys are built with CPointSort::MakeSortKey.
#pragma once

#include "foundation/cgobsortarray.h"
#include "foundation/cpointsort.h"

#include <cstdint>

template <class TYPE = CPointSort*> class CObPointSortArray : public CGObSortArray<TYPE, int32_t>
{
public:
    // key - element's sort key in 32-bit wrap-around arithmetic.
    int KeyCompare(int32_t key, TYPE element) const override
    {
        return static_cast<int32_t>(static_cast<uint32_t>(key) -
                                    static_cast<uint32_t>(element->GetSortKey()));
    }
};
