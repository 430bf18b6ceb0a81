// Storage for the world's many small records (teleporters, regions, world objects): slots from
// pools of equal-sized slabs instead of a general heap allocation each, so that loading and
// clearing a script of a hundred thousand records stays cheap. The classes route their new and
// delete here.
#pragma once

#include <cstddef>

class CRecordPool
{
public:
    static void* Allocate(size_t size);
    // `size` is the one the record was allocated with (the sized delete passes it).
    static void Free(void* record, size_t size);
    // Gives back the slabs that stayed empty since the previous call.
    static void Trim();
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
