#include "world/crecordpool.h"

#include "clientdata/slabpool.h"

#include <cstddef>
#include <iterator>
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
    // `lender`: the storage whose empty slabs this one fills before it makes new ones.
    explicit CRecordSlabs(CRecordSlabs* lender = nullptr) : m_lender(lender) {}

    void* Allocate(size_t size)
    {
        if (size > MAX_POOLED)
            return ::operator new(size);
        std::unique_ptr<CSlabPool>& pool = m_pools[ClassOf(size)];
        if (pool == nullptr) {
            pool = std::make_unique<CSlabPool>(ClassOf(size) * STEP + STEP, STEP, true);
            if (m_lender != nullptr)
                pool->BorrowFrom(m_lender->m_pools[ClassOf(size)].get());
        }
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
    void Adopt(CRecordSlabs& other)
    {
        for (size_t i = 0; i < std::size(m_pools); ++i) {
            if (other.m_pools[i] == nullptr)
                continue;
            if (m_pools[i] == nullptr)
                m_pools[i] = std::make_unique<CSlabPool>(i * STEP + STEP, STEP, true);
            m_pools[i]->Adopt(*other.m_pools[i]);
        }
    }

private:
    static size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / STEP; }

    CRecordSlabs* m_lender;
    std::unique_ptr<CSlabPool> m_pools[MAX_POOLED / STEP];
};

// Never destroyed: records still alive at exit give their slots back to it.
CRecordSlabs& SharedPool()
{
    static CRecordSlabs* pool = new CRecordSlabs;
    return *pool;
}

// The arena the thread is inside, if any.
thread_local CRecordSlabs* t_arena = nullptr;

CRecordSlabs& Pool()
{
    return t_arena != nullptr ? *t_arena : SharedPool();
}
#else
class CRecordSlabs
{
};
#endif

} // namespace

class CRecordPool::CArena::CSlabs : public CRecordSlabs
{
public:
#ifndef TM_RECORDS_ON_HEAP
    CSlabs() : CRecordSlabs(&SharedPool()) {}
#endif
};

CRecordPool::CArena::CArena() : m_slabs(std::make_unique<CSlabs>()) {}

// Slabs not handed over stay with the records still in them.
CRecordPool::CArena::~CArena() = default;

void CRecordPool::CArena::Enter()
{
#ifndef TM_RECORDS_ON_HEAP
    t_arena = m_slabs.get();
#endif
}

void CRecordPool::CArena::Leave()
{
#ifndef TM_RECORDS_ON_HEAP
    t_arena = nullptr;
#endif
}

void CRecordPool::CArena::GiveToShared()
{
#ifndef TM_RECORDS_ON_HEAP
    SharedPool().Adopt(*m_slabs);
#endif
}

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
