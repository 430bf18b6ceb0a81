// One run of the tile search on a thread of its own, over its own copy of the client files, so the
// window stays free while it scans and nothing else touches the block cache. The window takes what
// the scan found so far in batches, and can ask it to stop at any time.
#pragma once

#include "clientdata/clientfiles.h"
#include "foundation/cgrect.h"
#include "survey/tilefind.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class CClientSourceCopy;

class CTileSearchRun
{
public:
    // What a run found since the last Take: finds in the text order of their rows, the names of
    // the ids met for the first time (none when a name cannot be read), the progress.
    struct CBatch
    {
        std::vector<CTileFind> finds;
        std::vector<std::pair<uint16_t, std::optional<std::string>>> names;
        int percent = 0;
        bool finished = false;
        bool stopped = false; // finished on a stop request
    };

    // Opens a copy of the files `from` has open and starts scanning `area` for ids low to high.
    CTileSearchRun(const CClientFiles& from, const CGRect& area, uint16_t low, uint16_t high);
    // Stops the scan and waits for its thread.
    ~CTileSearchRun();
    CTileSearchRun(const CTileSearchRun&) = delete;
    CTileSearchRun& operator=(const CTileSearchRun&) = delete;

    // The scan ends after the block it is reading.
    void RequestStop() { m_bStop = true; }
    // Waits for the scan's thread to end (after a stop request: within the block it reads).
    void Wait();
    CBatch Take();

private:
    class CSink;
    void Scan(CGRect area, uint16_t low, uint16_t high);

    std::unique_ptr<CClientSourceCopy> m_pSource;
    std::atomic<bool> m_bStop{false};
    std::mutex m_Lock;
    CBatch m_Pending; // under m_Lock
    std::thread m_Thread;
};
