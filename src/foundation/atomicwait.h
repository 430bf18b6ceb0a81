// Waits until an atomic no longer holds a value. The standard library's std::atomic::wait can miss
// a wake-up where the system has no futex to wait on (GCC's library before version 13 on
// Windows): a save or load waiting for its threads would then wait forever, so there the wait
// polls. A notify is still made for the other systems.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

template <class T> void WaitWhileEqual(const std::atomic<T>& value, T old)
{
#ifdef _WIN32
    while (value.load(std::memory_order_acquire) == old)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
#else
    value.wait(old, std::memory_order_acquire);
#endif
}
