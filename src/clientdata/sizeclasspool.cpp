/*
 * Routes each request by size to one of eight slab pools or the heap; Free repeats the same choice
 * from the size.
 */
#include "clientdata/sizeclasspool.h"

#include <bit>

CSizeClassPool::CSizeClassPool()
{
    for (int k = 0; k < 8; ++k)
        m_pools[k] = std::make_unique<CSlabPool>(size_t(16) << k);
}

void CSizeClassPool::Trim()
{
    for (auto& pool : m_pools)
        pool->Trim();
}

// Using size - 1 keeps exact powers in their own class: 32 gives 5 - 4 = 1, 33 gives 2.
int CSizeClassPool::ClassOf(size_t size)
{
    // The smallest k with 16 << k >= size.
    return size <= 16 ? 0 : int(std::bit_width(size - 1)) - 4;
}

void* CSizeClassPool::Allocate(size_t size)
{
    if (size > MAX_POOLED)
        return ::operator new(size);
    return m_pools[ClassOf(size)]->Allocate();
}

void CSizeClassPool::Free(void* data, size_t size)
{
    if (data == nullptr)
        return;
    if (size > MAX_POOLED)
        ::operator delete(data);
    else
        m_pools[ClassOf(size)]->Free(data);
}
