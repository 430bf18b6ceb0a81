#include "world/crecordpool.h"

#include "clientdata/sizeclasspool.h"

#include <new>

// Under AddressSanitizer every record is a heap allocation of its own, so that a use of a freed
// region, teleporter or object is caught; a slot recycled by the pool would hide it.
#if defined(__SANITIZE_ADDRESS__)
#define TM_RECORDS_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TM_RECORDS_ON_HEAP 1
#endif
#endif

namespace {

#ifndef TM_RECORDS_ON_HEAP
// Never destroyed: records still alive at exit give their slots back to it.
CSizeClassPool& Pool()
{
    static CSizeClassPool* pool = new CSizeClassPool;
    return *pool;
}
#endif

} // namespace

void* CRecordPool::Allocate(size_t size)
{
#ifdef TM_RECORDS_ON_HEAP
    return ::operator new(size);
#else
    return Pool().Allocate(size);
#endif
}

void CRecordPool::Free(void* record, size_t size)
{
#ifdef TM_RECORDS_ON_HEAP
    (void)size;
    ::operator delete(record);
#else
    Pool().Free(record, size);
#endif
}

void CRecordPool::Trim()
{
#ifndef TM_RECORDS_ON_HEAP
    Pool().Trim();
#endif
}
