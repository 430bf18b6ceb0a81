// Timing helpers shared by the benchmarks: best-of-N wall time, peak memory, the line scan that is
// the floor of every script read, runs of the benchmark itself in a fresh process, the closing
// ratio line.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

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

// Seconds of one call of fn.
template <class Fn> double Seconds(Fn&& fn)
{
    return BestSeconds(1, fn);
}

// The steady clock in seconds; the same clock in every process of the machine.
inline double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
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
    std::printf("%-44s %10.3f ms\n", what, seconds * 1000.0);
}

// A ratio with its goal; the last line of every benchmark is one of these.
inline void PrintRatio(const char* name, double ratio, double goal)
{
    std::printf("%s: ratio %.2f (goal <= %g)\n", name, ratio, goal);
}

// The least work that reads a script: the file mapped, each line end found with memchr and the
// line copied out (a reader splits its lines in place, so it must own them), the first byte of
// each summed. Answers the sum, or -1 when the file cannot be read.
inline long long ScanLines(const std::string& path)
{
    int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return -1;
    struct stat info {};
    if (::fstat(handle, &info) != 0 || info.st_size <= 0) {
        ::close(handle);
        return -1;
    }
    size_t size = size_t(info.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, handle, 0);
    ::close(handle);
    if (mapped == MAP_FAILED)
        return -1;
    const char* at = static_cast<const char*>(mapped);
    const char* end = at + size;
    char line[4096];
    long long sum = 0;
    while (at < end) {
        const char* next = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        size_t length = size_t((next ? next : end) - at);
        size_t copied = std::min(length, sizeof line - 1);
        std::memcpy(line, at, copied);
        line[copied] = '\0';
        sum += static_cast<unsigned char>(line[0]);
        asm volatile("" : : "r"(line) : "memory");
        at += length + 1;
    }
    ::munmap(mapped, size);
    return sum;
}

// What a run of the benchmark in a process of its own told: the numbers of its one output line,
// the time from its last line to the end of the process (its exit) and its peak memory.
struct ChildRun
{
    bool ok = false;
    std::vector<double> values;
    double exitSeconds = 0;
    double peakMiB = 0;
};

// Runs `program` with the arguments and reads its one line of numbers; a program that ends its
// line with the steady clock (Now()) as its last number has its exit timed.
inline ChildRun RunProcess(const std::string& program, const std::vector<std::string>& args, bool stampLast)
{
    ChildRun run;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return run;
    }
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, size_t(got));
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    pid_t waited = ::wait4(child, &status, 0, &usage);
    double ended = Now();
    if (waited != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    std::istringstream numbers(output);
    for (double value; numbers >> value;)
        run.values.push_back(value);
    if (stampLast && !run.values.empty()) {
        run.exitSeconds = ended - run.values.back();
        run.values.pop_back();
    }
    run.peakMiB = usage.ru_maxrss / 1024.0;
    run.ok = true;
    return run;
}

// Runs this benchmark again in a fresh process with the arguments (its own program path).
inline ChildRun RunSelf(const std::vector<std::string>& args)
{
    return RunProcess("/proc/self/exe", args, true);
}

// The child's side: its numbers on one line, then the clock, so the parent can time the exit.
inline void ReportToParent(const std::vector<double>& values)
{
    for (double value : values)
        std::printf("%.9f ", value);
    std::printf("%.9f\n", Now());
    std::fflush(stdout);
}

// The child's side of a line scan floor: times ScanLines of the file and reports it; the exit code.
inline int ReportLineScan(const std::string& path)
{
    long long sum = 0;
    double seconds = Seconds([&] { sum = ScanLines(path); });
    if (sum < 0)
        return 1;
    ReportToParent({seconds});
    return 0;
}

// The best of `runs` rounds of a script load against its line scan floor, each in a fresh process
// of its own and taking turns, so that both meet the machine in the same state: the child answers
// "floor PATH" with ReportLineScan and "load PATH" with the first load, the clear and the load
// again, then `loadValues - 3` more numbers of its own (those of the last run are kept).
struct LoadRounds
{
    bool ok = false;
    double floor = 1e30, first = 1e30, clear = 1e30, again = 1e30, exitSeconds = 1e30, peakMiB = 0;
    ChildRun last;
};

inline LoadRounds RunLoadRounds(int runs, const std::string& path, size_t loadValues)
{
    LoadRounds rounds;
    for (int run = 0; run < runs; ++run) {
        ChildRun scan = RunSelf({"floor", path});
        rounds.last = RunSelf({"load", path});
        if (!scan.ok || !rounds.last.ok || rounds.last.values.size() != loadValues)
            return rounds;
        rounds.floor = std::min(rounds.floor, scan.values[0]);
        rounds.first = std::min(rounds.first, rounds.last.values[0]);
        rounds.clear = std::min(rounds.clear, rounds.last.values[1]);
        rounds.again = std::min(rounds.again, rounds.last.values[2]);
        rounds.exitSeconds = std::min(rounds.exitSeconds, rounds.last.exitSeconds);
        rounds.peakMiB = std::max(rounds.peakMiB, rounds.last.peakMiB);
    }
    rounds.ok = true;
    return rounds;
}

} // namespace bench
