// Keeps a file that another program shortens from killing the process. Touching a page of a
// memory-mapped file that now lies past the file's end raises SIGBUS; for the mappings registered
// here the signal handler puts zero-filled memory in place of the lost pages and marks the mapping,
// so the read finishes, and the file's readers then go through the system's read call, which reports
// the new end as a short read. Faults anywhere else go to the handler that was there before.
#pragma once

#include <atomic>
#include <cstddef>

class CMappedFileGuard
{
public:
    static constexpr int NO_SLOT = -1;
    static constexpr int SLOT_QTY = 64;

    // Registers a read-only mapping; answers its slot, or NO_SLOT when the table is full or the
    // handler cannot be installed (the mapping must then not be read).
    static int Register(const void* base, size_t size);
    // Forgets a slot before its mapping is unmapped; NO_SLOT is ignored.
    static void Unregister(int slot);
    // The slot's flag, set once a read of its mapping met a page the file has lost; readers ask it
    // on every read. Null for NO_SLOT.
    static const std::atomic<bool>* GetFaultFlag(int slot);
};
