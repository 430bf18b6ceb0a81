#include "world/cscriptcomposer.h"

#include "foundation/csavefile.h"
#include "world/cmapscriptwriter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace {

CScriptComposer::CSplit s_split;

constexpr unsigned MAX_THREADS = 8;

enum : uint8_t
{
    PENDING,
    DONE,
    FAILED
};

// Pieces first to end - 1, composed by whichever thread takes them.
struct CRun
{
    size_t first = 0;
    size_t end = 0;
    std::unique_ptr<CMapScriptWriter> composed;
    std::atomic<uint8_t> state{PENDING};
};

} // namespace

CScriptComposer::CSplit CScriptComposer::GetSplit()
{
    return s_split;
}

void CScriptComposer::SetSplit(const CSplit& split)
{
    s_split = split;
}

bool CScriptComposer::Write(CSaveFile& file, size_t count, const std::function<int(size_t)>& weigh,
                            const std::function<void(size_t, CMapScriptWriter&)>& write)
{
    const CSplit split = s_split;
    std::vector<size_t> starts{0};
    int weight = 0;
    for (size_t i = 0; i + 1 < count; ++i) {
        weight += std::max(weigh(i), 1);
        if (weight >= split.runWeight) {
            starts.push_back(i + 1);
            weight = 0;
        }
    }
    unsigned threads = split.threads > 0 ? static_cast<unsigned>(split.threads)
                                         : std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS);
    if (starts.size() == 1 || threads == 1) {
        CMapScriptWriter writer(file);
        for (size_t i = 0; i < count; ++i)
            write(i, writer);
        return writer.Flush();
    }

    std::vector<CRun> runs(starts.size());
    for (size_t k = 0; k < runs.size(); ++k) {
        runs[k].first = starts[k];
        runs[k].end = k + 1 < starts.size() ? starts[k + 1] : count;
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    auto compose = [&](CRun& run) {
        uint8_t state = FAILED;
        try {
            auto writer = std::make_unique<CMapScriptWriter>();
            for (size_t i = run.first; i < run.end; ++i)
                write(i, *writer);
            run.composed = std::move(writer);
            state = DONE;
        } catch (const std::exception&) {
            // Out of memory, most likely: the save fails, as a failed write does.
        }
        run.state.store(state, std::memory_order_release);
        run.state.notify_all();
    };
    // Composes the next run no thread has taken; false when there is none.
    auto takeRun = [&]() {
        if (stop.load(std::memory_order_relaxed))
            return false;
        size_t k = next.fetch_add(1);
        if (k >= runs.size())
            return false;
        compose(runs[k]);
        return true;
    };

    std::vector<std::thread> workers;
    for (size_t t = 1; t < threads && t < runs.size(); ++t) {
        try {
            workers.emplace_back([&takeRun] {
                while (takeRun()) {
                }
            });
        } catch (const std::system_error&) {
            break; // the threads there are compose it all
        }
    }
    bool written = true;
    for (CRun& run : runs) {
        while (run.state.load(std::memory_order_acquire) == PENDING) {
            if (!workers.empty() || !takeRun())
                run.state.wait(PENDING, std::memory_order_acquire);
        }
        if (run.state.load(std::memory_order_acquire) != DONE) {
            written = false;
            break;
        }
        std::string_view bytes = run.composed->GetComposed();
        written = file.Write(bytes.data(), bytes.size());
        run.composed.reset();
        if (!written)
            break;
    }
    stop = true;
    for (std::thread& worker : workers)
        worker.join();
    return written;
}
