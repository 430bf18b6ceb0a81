#include "world/cscriptcomposer.h"

#include "foundation/atomicwait.h"
#include "foundation/csavefile.h"
#include "world/cmapscriptwriter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

CScriptComposer::CSplit s_split;

constexpr unsigned MAX_THREADS = 8;

// Calls 0 to count - 1 of a work, each taken by whichever thread asks first. The threads that
// help hold the task itself, so that one coming late finds it done, not gone; the work it calls
// lives as long as the caller, who waits until every call has returned.
class CTask
{
public:
    CTask(size_t count, const std::function<void(size_t)>& work, size_t helpers)
        : m_count(count), m_work(work), m_helpers(helpers)
    {
    }

    // A thread's share: false when the task has all the helpers it may have. A thread that joins
    // makes calls until none is left.
    bool Join() { return m_joined.fetch_add(1) < m_helpers; }
    bool IsHelped() const { return m_joined.load() > 0; }
    // Makes the next call; false when every call has been taken.
    bool RunOne()
    {
        size_t index = m_next.fetch_add(1);
        if (index >= m_count)
            return false;
        try {
            m_work(index);
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_failureMutex);
            if (!m_failure)
                m_failure = std::current_exception();
        }
        if (m_finished.fetch_add(1) + 1 == m_count)
            m_finished.notify_all();
        return true;
    }
    // Makes the calls no thread has taken, waits for the others and throws what a call threw.
    void Finish()
    {
        while (RunOne()) {
        }
        for (size_t finished = m_finished.load(); finished != m_count; finished = m_finished.load())
            WaitWhileEqual(m_finished, finished);
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    const size_t m_count;
    const std::function<void(size_t)>& m_work;
    const size_t m_helpers;
    std::atomic<size_t> m_joined{0};
    std::atomic<size_t> m_next{0};
    std::atomic<size_t> m_finished{0};
    std::mutex m_failureMutex;
    std::exception_ptr m_failure;
};

// The threads that help the saves. They are started as a save first asks for them and then wait
// for work as long as the process runs: a save does not pay for starting them again.
class CHelpers
{
public:
    static CHelpers& Get()
    {
        // Never destroyed: its threads wait for work until the process ends.
        static CHelpers& helpers = *new CHelpers;
        return helpers;
    }

    // Hands the task to the threads, up to `wanted` of them started.
    void Offer(const std::shared_ptr<CTask>& task, size_t wanted)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        while (m_threads.size() < wanted) {
            try {
                m_threads.emplace_back([this] { Serve(); });
            } catch (const std::system_error&) {
                break; // the threads there are do it all
            }
        }
        m_task = task;
        m_round.fetch_add(1, std::memory_order_release);
        m_wake.notify_all();
    }

    // Until a save hands out its writing, a thread done with one of its tasks stays awake for the
    // next one a little while: a thread that has gone to sleep takes a tenth of a millisecond or
    // more to wake. Once the writing is handed out, a thread done sleeps.
    void KeepAwake(bool awake) { m_awake.fetch_add(awake ? 1 : -1, std::memory_order_relaxed); }

private:
    static constexpr std::chrono::milliseconds AWAKE_TIME{2};

    void Serve()
    {
        unsigned long seen = 0;
        for (;;) {
            const auto until = std::chrono::steady_clock::now() + AWAKE_TIME;
            while (m_round.load(std::memory_order_acquire) == seen && m_awake.load(std::memory_order_relaxed) > 0 &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_round.load(std::memory_order_relaxed) != seen; });
            seen = m_round.load(std::memory_order_relaxed);
            std::shared_ptr<CTask> task = m_task;
            lock.unlock();
            if (task->Join()) {
                while (task->RunOne()) {
                }
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::thread> m_threads;
    std::shared_ptr<CTask> m_task;
    std::atomic<unsigned long> m_round{0}; // one more for each task handed out (under the lock)
    std::atomic<int> m_awake{0};           // the saves whose writing is still to come
};

// The rooms of the runs written, for the runs of the next save: fresh memory for each would cost
// a page fault a page, on every thread at once. Rooms grown far beyond a run's usual size go.
class CSpareRooms
{
public:
    static std::vector<char> Take()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        if (s_rooms.empty())
            return {};
        std::vector<char> room = std::move(s_rooms.back());
        s_rooms.pop_back();
        return room;
    }
    static void Give(std::vector<char> room)
    {
        if (room.size() > MAX_ROOM)
            return;
        std::lock_guard<std::mutex> lock(s_mutex);
        if (s_rooms.size() < MAX_ROOMS)
            s_rooms.push_back(std::move(room));
    }

private:
    static constexpr size_t MAX_ROOM = 1 << 20;
    static constexpr size_t MAX_ROOMS = 64;
    static inline std::mutex s_mutex;
    static inline std::vector<std::vector<char>> s_rooms;
};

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

CScriptComposer::CScriptComposer() : m_split(s_split), m_keepsAwake(GetHelpers() > 0)
{
    if (m_keepsAwake)
        CHelpers::Get().KeepAwake(true);
}

CScriptComposer::~CScriptComposer()
{
    LetSleep();
}

void CScriptComposer::LetSleep()
{
    if (m_keepsAwake)
        CHelpers::Get().KeepAwake(false);
    m_keepsAwake = false;
}

size_t CScriptComposer::GetHelpers() const
{
    unsigned threads = m_split.threads > 0 ? static_cast<unsigned>(m_split.threads)
                                           : std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS);
    return threads - 1;
}

void CScriptComposer::ForEach(size_t count, const std::function<void(size_t)>& work,
                              const std::function<void()>& meanwhile)
{
    if (count <= 1 || GetHelpers() == 0) {
        if (meanwhile)
            meanwhile();
        for (size_t i = 0; i < count; ++i)
            work(i);
        return;
    }
    auto task = std::make_shared<CTask>(count, work, GetHelpers());
    CHelpers::Get().Offer(task, GetHelpers());
    if (meanwhile) {
        try {
            meanwhile();
        } catch (...) {
            // The calls the threads make still refer to the caller's work.
            task->Finish();
            throw;
        }
    }
    task->Finish();
}

bool CScriptComposer::Write(CSaveFile& file, size_t count, const std::function<int(size_t)>& weigh,
                            const std::function<void(size_t, CMapScriptWriter&)>& write)
{
    // The first runs weigh an eighth, two eighths... of a run, so that the first is written soon.
    std::vector<size_t> starts{0};
    int weight = 0;
    for (size_t i = 0; i + 1 < count; ++i) {
        weight += std::max(weigh(i), 1);
        if (weight >= m_split.runWeight / 8 * static_cast<int>(std::min<size_t>(starts.size(), 8))) {
            starts.push_back(i + 1);
            weight = 0;
        }
    }
    if (starts.size() == 1 || GetHelpers() == 0) {
        LetSleep();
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
    std::atomic<bool> stop{false};
    std::function<void(size_t)> compose = [&](size_t k) {
        CRun& run = runs[k];
        uint8_t state = FAILED;
        try {
            if (!stop.load(std::memory_order_relaxed)) {
                auto writer = std::make_unique<CMapScriptWriter>(CSpareRooms::Take());
                for (size_t i = run.first; i < run.end; ++i)
                    write(i, *writer);
                run.composed = std::move(writer);
                state = DONE;
            }
        } catch (const std::exception&) {
            // Out of memory, most likely: the save fails, as a failed write does.
        }
        run.state.store(state, std::memory_order_release);
        run.state.notify_all();
    };
    auto task = std::make_shared<CTask>(runs.size(), compose, GetHelpers());
    CHelpers::Get().Offer(task, GetHelpers());
    LetSleep();
    // The caller's thread writes, each run with those after it that are done already (a call of
    // the system for each would cost more than their copying); it composes only while no other
    // thread does.
    bool written = true;
    std::vector<std::string_view> ready;
    for (size_t next = 0; written && next < runs.size();) {
        CRun& run = runs[next];
        while (run.state.load(std::memory_order_acquire) == PENDING) {
            if (task->IsHelped() || !task->RunOne())
                WaitWhileEqual(run.state, uint8_t(PENDING));
        }
        if (run.state.load(std::memory_order_acquire) != DONE) {
            written = false;
            break;
        }
        size_t end = next;
        ready.clear();
        do
            ready.push_back(runs[end++].composed->GetComposed());
        while (end < runs.size() && runs[end].state.load(std::memory_order_acquire) == DONE);
        written = file.Write(ready.data(), ready.size());
        for (; next < end; ++next) {
            CSpareRooms::Give(runs[next].composed->TakeRoom());
            runs[next].composed.reset();
        }
    }
    stop = true;
    task->Finish();
    return written;
}
