/*
 * Walks an area of the map one block at a time and hands the sink each static whose id lies from
 * `low` to `high`, both included. It returns false when `stop` ends it early, and finds already
 * handed over stay with the sink. An invalid area counts as finished.
 */
#include "inspect/tilescan.h"

#include "clientdata/mapblockread.h"
#include "foundation/mapconst.h"

bool CTileScan::Run(CGRect area, uint16_t low, uint16_t high, CTileScanSink& sink, const std::atomic<bool>& stop)
{
    constexpr int PROGRESS_EVERY = 201;
    area.Normalize();
    m_iBlocksRead = 0;
    if (!area.IsValid())
        return true;
    const int64_t total = int64_t((area.GetHeight()) / BLOCK_SIZE) * (area.GetWidth() / BLOCK_SIZE);
    CMapBlockRead block(m_Source);
    int sinceProgress = 0;
    for (int y = area.top; y < area.bottom; y += BLOCK_SIZE) {
        for (int x = area.left; x < area.right; x += BLOCK_SIZE) {
            if (stop.load(std::memory_order_relaxed))
                return false;
            // Must come before the division, which rounds towards zero and would turn a small
            // negative coordinate into block 0.
            if (x < 0 || x >= MAP_SIZE_X || y < 0 || y >= MAP_SIZE_Y)
                continue;
            int bx = x / BLOCK_SIZE;
            int by = y / BLOCK_SIZE;
            // Blocks are numbered down each column, so the southern neighbour is the next number.
            // An unreadable block is skipped and not counted.
            if (!block.Read(bx * BLOCK_ROWS + by))
                continue;
            ++m_iBlocksRead;
            const uint8_t* record = block.GetStaticsData();
            for (int i = block.GetStaticCount(); i > 0; --i, record += CUOStaticItem::SIZE) {
                uint16_t id = GetMulU16(record);
                if (id < low || id > high)
                    continue;
                // From the block's north-west cell, which an area of whole blocks steps through.
                CTileFind find;
                find.x = int16_t(bx * BLOCK_SIZE + record[2]);
                find.y = int16_t(by * BLOCK_SIZE + record[3]);
                find.z = int8_t(record[4]);
                find.id = id;
                sink.OnFind(find);
            }
            if (++sinceProgress >= PROGRESS_EVERY) {
                sinceProgress = 0;
                // The total is 0 when the area is narrower or lower than one block. 201 blocks of
                // 402 report 50.
                sink.OnProgress(total > 0 ? int(int64_t(m_iBlocksRead) * 100 / total) : 100);
            }
        }
    }
    return true;
}
