#include "clientdata/tickcount.h"

#include <chrono>

namespace {

std::optional<uint32_t> g_frozenTick;

} // namespace

uint32_t GetTickCount32()
{
    if (g_frozenTick)
        return *g_frozenTick;
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void FreezeTickCount(std::optional<uint32_t> value)
{
    g_frozenTick = value;
}
