#include "survey/tilescan.h"

#include "clientdata/mapblockread.h"
#include "foundation/mapconst.h"

#include <vector>

bool CTileScan::Run(CGRect area, uint16_t low, uint16_t high, CTileScanSink& sink, const std::atomic<bool>& stop)
{
    constexpr int PROGRESS_EVERY = 201;
    // Blocks are numbered column by column, so a row of blocks is spread over the whole of each
    // file. The blocks of a band of rows are read column by column, in file order, and the band's
    // finds are handed on row by row afterwards: the order of a scan row by row, at the cost of
    // reading the files almost in order.
    constexpr int BAND_ROWS = 64;
    constexpr int PREFETCH_AHEAD = 4;
    area.Normalize();
    m_iBlocksRead = 0;
    if (!area.IsValid())
        return true;
    const int64_t total = int64_t(area.GetHeight() / BLOCK_SIZE) * (area.GetWidth() / BLOCK_SIZE);
    CMapBlockRead block(m_Source);
    std::vector<std::vector<CTileFind>> bandFinds(BAND_ROWS);
    int sinceProgress = 0;
    bool stopped = false;
    int blocksRead = 0; // a local: the loop keeps it in a register
    for (int bandTop = area.top; bandTop < area.bottom && !stopped; bandTop += BAND_ROWS * BLOCK_SIZE) {
        int rows = 0;
        for (int y = bandTop; y < area.bottom && rows < BAND_ROWS; y += BLOCK_SIZE)
            ++rows;
        for (int x = area.left; x < area.right && !stopped; x += BLOCK_SIZE) {
            const bool column = x >= 0 && x < MAP_SIZE_X;
            const int bx = x / BLOCK_SIZE;
            for (int row = 0; row < rows; ++row) {
                if (stop.load(std::memory_order_relaxed)) {
                    stopped = true;
                    break;
                }
                const int y = bandTop + row * BLOCK_SIZE;
                if (!column || y < 0 || y >= MAP_SIZE_Y)
                    continue;
                const int by = y / BLOCK_SIZE;
                const int n = bx * BLOCK_ROWS + by;
                // A few blocks down the column, its statics are asked for now.
                block.Prefetch(n + PREFETCH_AHEAD);
                if (!block.Read(n, false))
                    continue;
                ++blocksRead;
                const uint8_t* record = block.GetStaticsData();
                std::vector<CTileFind>& finds = bandFinds[size_t(row)];
                for (int i = block.GetStaticCount(); i > 0; --i, record += CUOStaticItem::SIZE) {
                    uint16_t id = GetMulU16(record);
                    if (id < low || id > high)
                        continue;
                    // From the block's north-west cell, which an area of whole blocks steps through.
                    finds.push_back(CTileFind{int16_t(bx * BLOCK_SIZE + record[2]), int16_t(by * BLOCK_SIZE + record[3]),
                                              int8_t(record[4]), id});
                }
                if (++sinceProgress >= PROGRESS_EVERY) {
                    sinceProgress = 0;
                    sink.OnProgress(total > 0 ? int(int64_t(blocksRead) * 100 / total) : 100);
                }
            }
        }
        for (int row = 0; row < rows; ++row) {
            if (!bandFinds[row].empty())
                sink.OnFinds(bandFinds[row].data(), bandFinds[row].size());
            bandFinds[row].clear();
        }
    }
    m_iBlocksRead = blocksRead;
    return !stopped;
}
