// Timing helpers shared by the benchmarks: best-of-N wall time, peak memory, the closing ratio line.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

// Best wall time in seconds of `runs` calls of fn (the least disturbed run).
template <class Fn> double BestSeconds(int runs, Fn&& fn)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        fn();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best)
            best = took.count();
    }
    return best;
}

// Peak resident memory of the process so far, in MiB.
inline double PeakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// A folder from the environment (set by bench.sh), or a fallback.
inline std::string DataDir(const char* var, const char* fallback)
{
    const char* value = std::getenv(var);
    return value && *value ? value : fallback;
}

inline void PrintTime(const char* what, double seconds)
{
    std::printf("%-40s %10.3f ms\n", what, seconds * 1000.0);
}

// The last line of every benchmark.
inline void PrintRatio(const char* name, double ratio, double goal)
{
    std::printf("%s: ratio %.2f (goal <= %g)\n", name, ratio, goal);
}

} // namespace bench
