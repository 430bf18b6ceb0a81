#include "world/crecordstore.h"

#ifdef _WIN32
#define NOMINMAX // std::max, not the macro
#include <windows.h>
#else
#include <sys/mman.h>
#endif

// Under AddressSanitizer the leak checker is told to look into the blocks for pointers to the heap:
// a record's text or name beyond its own bytes lives there, and the records of a script still
// loaded at exit are not freed one by one.
#if defined(__SANITIZE_ADDRESS__)
#define TM_CHECK_LEAKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TM_CHECK_LEAKS 1
#endif
#endif
#ifdef TM_CHECK_LEAKS
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

constexpr size_t MIN_BLOCK = size_t(1) << 20;
constexpr size_t HUGE_PAGE = size_t(1) << 21;

thread_local CRecordStore* s_current = nullptr;

// Mapped rather than taken from the heap: a block is given back whole, and its pages are made only
// as they are filled. Where the system has huge pages, a block of a few of them is asked to be made
// of them, so that filling it takes a fault for each huge page rather than one for each page: the
// threads reading a script at once would otherwise spend more time in faults than in reading.
// Null when there is no room.
void* MapBlock(size_t size)
{
#ifdef _WIN32
    return ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
#else
    int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
#ifdef MADV_HUGEPAGE
    if (size % HUGE_PAGE == 0) {
        // A huge page more, then the parts before and after the aligned block are unmapped.
        void* mapped = ::mmap(nullptr, size + HUGE_PAGE, PROT_READ | PROT_WRITE, flags, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        auto start = reinterpret_cast<uintptr_t>(mapped);
        uintptr_t aligned = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
        if (aligned > start)
            ::munmap(mapped, aligned - start);
        if (aligned + size < start + size + HUGE_PAGE)
            ::munmap(reinterpret_cast<void*>(aligned + size), start + HUGE_PAGE - aligned);
        ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(aligned);
    }
#endif
    void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, flags, -1, 0);
    return mapped == MAP_FAILED ? nullptr : mapped;
#endif
}

void UnmapBlock(void* block, size_t size)
{
#ifdef _WIN32
    (void)size;
    ::VirtualFree(block, 0, MEM_RELEASE);
#else
    ::munmap(block, size);
#endif
}

} // namespace

CRecordStore::CRecordStore(size_t expected)
{
    AddBlock(std::max(expected, MIN_BLOCK));
}

CRecordStore::~CRecordStore()
{
    for (const CBlock& block : m_blocks) {
#ifdef TM_CHECK_LEAKS
        __lsan_unregister_root_region(block.data, block.size);
#endif
        UnmapBlock(block.data, block.size);
    }
}

void CRecordStore::AddBlock(size_t size)
{
    // Whole huge pages from a few of them on.
    size_t page = size >= 2 * HUGE_PAGE ? HUGE_PAGE : 4096;
    size = (size + page - 1) & ~(page - 1);
    void* mapped = MapBlock(size);
    if (mapped == nullptr)
        throw std::bad_alloc();
    m_blocks.push_back({static_cast<char*>(mapped), size});
#ifdef TM_CHECK_LEAKS
    __lsan_register_root_region(mapped, size);
#endif
    m_used = 0;
}

void* CRecordStore::Allocate(size_t bytes, size_t alignment)
{
    size_t start = (m_used + alignment - 1) & ~(alignment - 1);
    if (start + bytes > m_blocks.back().size) {
        AddBlock(std::max(bytes, MIN_BLOCK));
        start = 0;
    }
    m_used = start + bytes;
    return m_blocks.back().data + start;
}

CRecordStore* CRecordStore::GetCurrent()
{
    return s_current;
}

CRecordStore::CUse::CUse(CRecordStore* store) : m_previous(s_current)
{
    s_current = store;
}

CRecordStore::CUse::~CUse()
{
    s_current = m_previous;
}
