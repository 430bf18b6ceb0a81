// Byte arrays of any size: up to 2048 bytes from slab pools of power-of-two slots (16 to 2048),
// larger ones from the heap. The statics arrays of map blocks come from here, so loading and
// purging a world's worth of blocks needs no general heap allocation for them.
#pragma once

#include "clientdata/slabpool.h"

#include <cstddef>
#include <memory>

class CSizeClassPool
{
public:
    static constexpr size_t MAX_POOLED = 2048;

    CSizeClassPool();

    void* Allocate(size_t size);
    // `size` is the one the array was allocated with.
    void Free(void* data, size_t size);
    // CSlabPool::Trim of every class.
    void Trim();

private:
    static int ClassOf(size_t size);

    std::unique_ptr<CSlabPool> m_pools[8]; // slots of 16 << k bytes
};
