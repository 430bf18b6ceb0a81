// Whether blocks of one client file have a version patch, asked block after block: the answer for
// a block remembers the stretch of block numbers between two neighbouring entries of the patch
// index that the block fell into, and a later block in the same stretch is answered without a
// search. Nothing is kept that a change of the index could make wrong: each question checks that
// the remembered entries are still the neighbours they were (the index stays sorted).
#pragma once

#include "clientdata/uoversionblock.h"
#include "foundation/cgtypedarray.h"

#include <cstdint>

class CPatchFinder
{
public:
    explicit CPatchFinder(uint32_t fileId) : m_fileId(fileId) {}

    // Whether FindVerData finds a patch of block `blockId` in `index` (sorted, as FindVerData
    // needs it).
    bool HasPatch(uint32_t blockId, const CGTypedArray<CUOVersionBlock>& index);

private:
    uint32_t m_fileId;
    // The stretch: the keys strictly between those of entries m_iAbove - 1 and m_iAbove (the
    // index's ends where there is no such entry), in an index of m_iCount entries.
    int m_iCount = -1;
    int m_iAbove = 0;
    uint32_t m_keyBelow = 0;
    uint32_t m_keyAbove = 0;
};
