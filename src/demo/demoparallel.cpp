/*
 * Worker threads draw part numbers from a shared counter until none are left, so a thread that
 * finishes early takes more.
 */
#include "demo/demoparallel.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

void RunInParallel(int count, const std::function<void(int begin, int end)>& work)
{
    int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    // Small parts balance uneven rows (the east of the map is nearly empty).
    int parts = std::min(count, threads * 8);
    if (parts <= 1) {
        work(0, count);
        return;
    }
    std::vector<std::thread> pool;
    std::atomic_int next{0};
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // With 10 rows in 8 parts, part 3 covers rows 3 and 4; the 64-bit product cannot
            // overflow.
            for (int part = next++; part < parts; part = next++)
                work(int(int64_t(count) * part / parts), int(int64_t(count) * (part + 1) / parts));
        });
    }
    for (std::thread& thread : pool)
        thread.join();
}
