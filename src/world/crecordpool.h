// Storage for the world's many small records (teleporters, regions, world objects): slots from
// pools of equal-sized slabs instead of a general heap allocation each, so that loading and
// clearing a script of a hundred thousand records stays cheap. The classes route their new and
// delete here.
#pragma once

#include <cstddef>
#include <memory>

class CRecordPool
{
public:
    static void* Allocate(size_t size);
    // `size` is the one the record was allocated with (the sized delete passes it).
    static void Free(void* record, size_t size);
    // Gives back the slabs that stayed empty since the previous call.
    static void Trim();

    // The storage of a thread that makes records while other threads do: while a thread is inside
    // one, its records come from it and go back to it. Its slots are carved from the slabs the
    // shared storage keeps empty before any new one is made; the shared storage must not be used
    // otherwise while any thread is inside an arena.
    class CArena
    {
    public:
        CArena();
        ~CArena();
        CArena(const CArena&) = delete;
        CArena& operator=(const CArena&) = delete;

        // The calling thread's records come from here until Leave (on the same thread).
        void Enter();
        void Leave();
        // Hands every slab to the shared storage, which from now on takes back the records made
        // here, wherever they are freed. Only while no thread makes or frees records elsewhere.
        void GiveToShared();

    private:
        class CSlabs;
        std::unique_ptr<CSlabs> m_slabs;
    };
};

// Operators for a record class.
#define TM_POOLED_RECORD                                                                                     \
    static void* operator new(size_t size)                                                                   \
    {                                                                                                        \
        return CRecordPool::Allocate(size);                                                                  \
    }                                                                                                        \
    static void operator delete(void* record, size_t size)                                                   \
    {                                                                                                        \
        CRecordPool::Free(record, size);                                                                     \
    }
