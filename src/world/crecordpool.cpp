#include "world/crecordpool.h"

#include "clientdata/sizeclasspool.h"

namespace {

// Never destroyed: records still alive at exit give their slots back to it.
CSizeClassPool& Pool()
{
    static CSizeClassPool* pool = new CSizeClassPool;
    return *pool;
}

} // namespace

void* CRecordPool::Allocate(size_t size)
{
    return Pool().Allocate(size);
}

void CRecordPool::Free(void* record, size_t size)
{
    Pool().Free(record, size);
}

void CRecordPool::Trim()
{
    Pool().Trim();
}
