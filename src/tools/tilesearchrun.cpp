/*
 * Scans on a worker thread and passes results to the window through m_Pending, which both sides
 * touch only under m_Lock. The sink gathers finds and new names without locking, then HandOver
 * sorts them and merges them into m_Pending; Take moves the batch out. A stop request travels the
 * other way through the atomic m_bStop.
 */
#include "tools/tilesearchrun.h"

#include "clientdata/clientsourcecopy.h"
#include "survey/tilenames.h"
#include "survey/tilescan.h"

#include <algorithm>
#include <chrono>

namespace {

bool FindBefore(const CTileFind& a, const CTileFind& b)
{
    return MakeTileFindKey(a) < MakeTileFindKey(b);
}

} // namespace

// Gathers the finds on the scan's thread and hands them to the run's pending batch every few
// tens of milliseconds, sorted here, so the window only merges sorted batches into its list.
class CTileSearchRun::CSink : public CTileScanSink
{
public:
    CSink(CTileSearchRun& run, const CClientSource& source) : m_Run(run), m_Names(source) {}

    void OnFinds(const CTileFind* finds, size_t count) override
    {
        for (size_t i = 0; i < count; ++i) {
            // Only an id that m_Names does not know yet is looked up and queued with its name.
            if (m_Names.IsKnown(finds[i].id))
                continue;
            const char* name = m_Names.GetItemName(finds[i].id);
            m_NewNames.emplace_back(finds[i].id, name ? std::optional<std::string>(name) : std::nullopt);
        }
        m_Finds.insert(m_Finds.end(), finds, finds + count);
        if (std::chrono::steady_clock::now() - m_LastHandOver >= HAND_OVER_EVERY)
            HandOver();
    }
    void OnProgress(int percent) override
    {
        // Progress also triggers a hand-over, so the percentage and any held finds reach the
        // window while stretches without finds are scanned.
        m_iPercent = percent;
        if (std::chrono::steady_clock::now() - m_LastHandOver >= HAND_OVER_EVERY)
            HandOver();
    }

    void HandOver()
    {
        // Sorted before the lock is taken, so Take waits only for the merge.
        std::stable_sort(m_Finds.begin(), m_Finds.end(), FindBefore);
        std::lock_guard<std::mutex> hold(m_Run.m_Lock);
        CBatch& pending = m_Run.m_Pending;
        pending.names.insert(pending.names.end(), m_NewNames.begin(), m_NewNames.end());
        // The batch may still hold finds not yet taken. With 300 waiting and 20 new, middle is 300
        // and the sorted halves 0 to 299 and 300 to 319 are merged; equal keys keep their arrival
        // order.
        size_t middle = pending.finds.size();
        pending.finds.insert(pending.finds.end(), m_Finds.begin(), m_Finds.end());
        std::inplace_merge(pending.finds.begin(), pending.finds.begin() + std::ptrdiff_t(middle), pending.finds.end(),
                           FindBefore);
        pending.percent = m_iPercent;
        m_Finds.clear();
        m_NewNames.clear();
        m_LastHandOver = std::chrono::steady_clock::now();
    }

private:
    static constexpr std::chrono::milliseconds HAND_OVER_EVERY{25};

    CTileSearchRun& m_Run;
    CTileNames m_Names;
    std::vector<CTileFind> m_Finds;
    std::vector<std::pair<uint16_t, std::optional<std::string>>> m_NewNames;
    int m_iPercent = 0;
    std::chrono::steady_clock::time_point m_LastHandOver = std::chrono::steady_clock::now();
};

CTileSearchRun::CTileSearchRun(const CClientFiles& from, const CGRect& area, uint16_t low, uint16_t high)
    : m_pSource(std::make_unique<CClientSourceCopy>())
{
    // A slot that does not open reads as blocks that cannot be loaded, which the scan skips.
    m_pSource->Open(from, CLIENT_FILES_MAP_MASK | (1u << VERFILE_VERDATA));
    // Started last, because Scan uses the opened source at once.
    m_Thread = std::thread(&CTileSearchRun::Scan, this, area, low, high);
}

CTileSearchRun::~CTileSearchRun()
{
    // The flag is set before the join to cut the scan short, and the join is required: destroying
    // a joinable std::thread ends the program.
    m_bStop = true;
    Wait();
}

void CTileSearchRun::Wait()
{
    if (m_Thread.joinable())
        m_Thread.join();
}

void CTileSearchRun::Scan(CGRect area, uint16_t low, uint16_t high)
{
    CSink sink(*this, m_pSource->GetSource());
    bool completed = CTileScan(m_pSource->GetSource()).Run(area, low, high, sink, m_bStop);
    // Passes on what was gathered since the last hand-over. It comes before finished is set, so
    // once the window sees finished, no finds are still to come.
    sink.HandOver();
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Pending.finished = true;
    m_Pending.stopped = !completed;
}

CTileSearchRun::CBatch CTileSearchRun::Take()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    CBatch batch = std::move(m_Pending);
    // The fresh batch keeps the progress and end flags, so a Take with nothing new still reports
    // the present state.
    m_Pending = CBatch();
    m_Pending.percent = batch.percent;
    m_Pending.finished = batch.finished;
    m_Pending.stopped = batch.stopped;
    return batch;
}
