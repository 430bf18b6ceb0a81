// Storage for the texts of the records of one map script load: filled from start to end while the
// script is read and given back whole when the script is cleared, so that a load of records by the
// ten thousand costs a few large blocks instead of a heap allocation or more for each record. A
// store is filled by one thread at a time; texts read on a thread go to the store made current
// there (none: to the heap).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class CRecordStore
{
public:
    // `expected` bytes are set aside at once (only what is used takes memory).
    explicit CRecordStore(size_t expected);
    ~CRecordStore();
    CRecordStore(const CRecordStore&) = delete;
    CRecordStore& operator=(const CRecordStore&) = delete;

    // Room for `bytes` at a multiple of `alignment` (a power of two up to 16).
    void* Allocate(size_t bytes, size_t alignment);

    // The store of the calling thread, or null.
    static CRecordStore* GetCurrent();
    // Makes the store the calling thread's for as long as it lives.
    class CUse
    {
    public:
        explicit CUse(CRecordStore* store);
        ~CUse();
        CUse(const CUse&) = delete;
        CUse& operator=(const CUse&) = delete;

    private:
        CRecordStore* m_previous;
    };

    // An allocator for std::allocate_shared of records kept in the store: nothing is freed.
    template <class T> struct CAllocator
    {
        using value_type = T;
        CRecordStore* store;
        explicit CAllocator(CRecordStore* s) : store(s) {}
        template <class U> CAllocator(const CAllocator<U>& other) : store(other.store) {}
        T* allocate(size_t count) { return static_cast<T*>(store->Allocate(count * sizeof(T), alignof(T))); }
        void deallocate(T*, size_t) {}
        template <class U> bool operator==(const CAllocator<U>& other) const { return store == other.store; }
    };

private:
    struct CBlock
    {
        char* data;
        size_t size;
    };
    void AddBlock(size_t size);

    std::vector<CBlock> m_blocks;
    size_t m_used = 0; // in the last block
};
