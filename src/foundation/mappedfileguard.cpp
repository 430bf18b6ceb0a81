#include "foundation/mappedfileguard.h"

#ifndef _WIN32

#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Read by the signal handler, so only atomics: a slot is live while its base is not 0.
struct CSlot
{
    std::atomic<uintptr_t> base{0};
    std::atomic<size_t> size{0};
    std::atomic<bool> faulted{false};
};

CSlot g_slots[CMappedFileGuard::SLOT_QTY];
std::mutex g_registerLock;
struct sigaction g_previous;
bool g_installed = false;
uintptr_t g_pageSize = 4096; // asked for once, outside the handler

void PassOn(int signal, siginfo_t* info, void* context)
{
    if (g_previous.sa_flags & SA_SIGINFO) {
        if (g_previous.sa_sigaction != nullptr)
            g_previous.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
        return;
    }
    // The default action: a fault comes back when the instruction runs again; a sent signal is
    // raised again (it stays pending until this handler returns).
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    if (info == nullptr || info->si_code <= 0)
        raise(signal);
}

void OnBusError(int signal, siginfo_t* info, void* context)
{
    uintptr_t address = info != nullptr ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
    for (CSlot& slot : g_slots) {
        uintptr_t base = slot.base.load(std::memory_order_acquire);
        size_t size = slot.size.load(std::memory_order_acquire);
        if (base == 0 || address < base || address - base >= size)
            continue;
        // Zeros from the faulting page to the end of the mapping: the file has lost all of it.
        uintptr_t page = address & ~(g_pageSize - 1);
        void* replaced = mmap(reinterpret_cast<void*>(page), base + size - page, PROT_READ,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (replaced == MAP_FAILED)
            break;
        slot.faulted.store(true, std::memory_order_release);
        return;
    }
    PassOn(signal, info, context);
}

bool InstallHandler()
{
    if (g_installed)
        return true;
    g_pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    struct sigaction action = {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    g_installed = sigaction(SIGBUS, &action, &g_previous) == 0;
    return g_installed;
}

} // namespace

int CMappedFileGuard::Register(const void* base, size_t size)
{
    if (base == nullptr || size == 0)
        return NO_SLOT;
    std::lock_guard<std::mutex> lock(g_registerLock);
    if (!InstallHandler())
        return NO_SLOT;
    for (int i = 0; i < SLOT_QTY; ++i) {
        CSlot& slot = g_slots[i];
        if (slot.base.load(std::memory_order_relaxed) != 0)
            continue;
        slot.faulted.store(false, std::memory_order_relaxed);
        slot.size.store(size, std::memory_order_relaxed);
        slot.base.store(reinterpret_cast<uintptr_t>(base), std::memory_order_release);
        return i;
    }
    return NO_SLOT;
}

void CMappedFileGuard::Unregister(int slot)
{
    if (slot < 0 || slot >= SLOT_QTY)
        return;
    std::lock_guard<std::mutex> lock(g_registerLock);
    g_slots[slot].base.store(0, std::memory_order_release);
    g_slots[slot].size.store(0, std::memory_order_release);
}

const std::atomic<bool>* CMappedFileGuard::GetFaultFlag(int slot)
{
    return slot >= 0 && slot < SLOT_QTY ? &g_slots[slot].faulted : nullptr;
}

#else

// No mapping is guarded here: files are read through the system's read call.
int CMappedFileGuard::Register(const void*, size_t)
{
    return NO_SLOT;
}

void CMappedFileGuard::Unregister(int) {}

const std::atomic<bool>* CMappedFileGuard::GetFaultFlag(int)
{
    return nullptr;
}

#endif
