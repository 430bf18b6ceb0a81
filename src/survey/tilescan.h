// The scan of the tile search: every block of an area, row by row from the north-west, and in each
// block every static record, in stored order, whose item tile id lies in a range. It reads blocks
// straight from its source, outside the block cache, so it can run on a worker thread over a
// source of its own while the user-interface thread draws from the cache.
#pragma once

#include "clientdata/clientsource.h"
#include "foundation/cgrect.h"
#include "survey/tilefind.h"

#include <atomic>
#include <cstdint>

class CTileScanSink
{
public:
    virtual ~CTileScanSink() = default;
    // Finds in the order of the scan, a row of blocks (or what a stop left of it) at a time.
    virtual void OnFinds(const CTileFind* finds, size_t count) = 0;
    // Blocks read so far * 100 / blocks in the area, after every 201 blocks read.
    virtual void OnProgress(int percent) = 0;
};

class CTileScan
{
public:
    explicit CTileScan(const CClientSource& source) : m_Source(source) {}

    // Scans `area` (normalised here; the blocks of its cells from left, top while below right,
    // bottom, in steps of 8) for ids low to high. Blocks off the map or that cannot be read are
    // skipped. Stops after the current block once `stop` is set; answers false when it stopped so.
    bool Run(CGRect area, uint16_t low, uint16_t high, CTileScanSink& sink, const std::atomic<bool>& stop);

    // Blocks read by the last Run.
    int GetBlocksRead() const { return m_iBlocksRead; }

private:
    const CClientSource& m_Source;
    int m_iBlocksRead = 0;
};
