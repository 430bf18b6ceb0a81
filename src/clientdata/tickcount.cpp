#include "clientdata/tickcount.h"

#include <chrono>
#include <ctime>

namespace {

std::optional<uint32_t> g_frozenTick;

} // namespace

uint32_t GetTickCount32()
{
    if (g_frozenTick)
        return *g_frozenTick;
#ifdef CLOCK_MONOTONIC_COARSE
    // The coarse clock ticks every few milliseconds, as the platform tick count does, and costs a
    // fraction of the precise one: blocks are dated on every load and cache hit.
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return uint32_t(uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000);
#else
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
#endif
}

void FreezeTickCount(std::optional<uint32_t> value)
{
    g_frozenTick = value;
}
