#include "world/crecordpool.h"

#include "clientdata/slabpool.h"

#include <cstddef>
#include <memory>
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
// Slots of the record's own size rounded up to 8 bytes, one pool for each such size: the records
// are few kinds by the million, and a slot rounded up to a power of two would waste up to half.
// No record needs more than the alignment of a pointer.
constexpr size_t STEP = 8;
constexpr size_t MAX_POOLED = 1024;

class CRecordSlabs
{
public:
    void* Allocate(size_t size)
    {
        if (size > MAX_POOLED)
            return ::operator new(size);
        std::unique_ptr<CSlabPool>& pool = m_pools[ClassOf(size)];
        if (pool == nullptr)
            pool = std::make_unique<CSlabPool>(ClassOf(size) * STEP + STEP, STEP);
        return pool->Allocate();
    }
    void Free(void* record, size_t size)
    {
        if (size > MAX_POOLED)
            ::operator delete(record);
        else
            m_pools[ClassOf(size)]->Free(record);
    }
    void Trim()
    {
        for (auto& pool : m_pools) {
            if (pool != nullptr)
                pool->Trim();
        }
    }

private:
    static size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / STEP; }

    std::unique_ptr<CSlabPool> m_pools[MAX_POOLED / STEP];
};

// Never destroyed: records still alive at exit give their slots back to it.
CRecordSlabs& Pool()
{
    static CRecordSlabs* pool = new CRecordSlabs;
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
