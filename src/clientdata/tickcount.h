// The millisecond tick count that dates the use of cached map blocks: a monotonic clock, wrapping
// at 2^32 like the platform's tick count, so ages are taken as signed 32-bit differences.
#pragma once

#include <cstdint>
#include <optional>

uint32_t GetTickCount32();

// Holds the tick count at a value (tests of purging by age); std::nullopt lets the clock run again.
void FreezeTickCount(std::optional<uint32_t> value);
