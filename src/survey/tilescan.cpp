#include "survey/tilescan.h"

#include "clientdata/mapblockread.h"
#include "foundation/mapconst.h"

#include <vector>

namespace {

constexpr int PROGRESS_EVERY = 201;

// The ids of a range: an id lies in it when id - low, in 16 bits, is at most high - low; with low
// above high no id does.
struct CIdRange
{
    uint16_t low;
    uint16_t span;
    bool any;
};

// What the scan counts over all its blocks, in locals of each column's loop.
struct CScanCount
{
    int blocksRead = 0;
    int nextProgress = PROGRESS_EVERY;
};

// Appends the records of a block whose ids lie in the range, as finds of the block whose
// north-west cell is (blockX, blockY).
inline void CollectFinds(const uint8_t* record, int count, CIdRange ids, int blockX, int blockY,
                         std::vector<CTileFind>& finds)
{
    if (!ids.any)
        return;
    for (; count > 0; --count, record += CUOStaticItem::SIZE) {
        uint16_t id = GetMulU16(record);
        if (uint16_t(id - ids.low) > ids.span)
            continue;
        finds.push_back(CTileFind{int16_t(blockX + record[2]), int16_t(blockY + record[3]), int8_t(record[4]), id});
    }
}

// Blocks `first` to first + count - 1 of one column, each into the finds of its row (rowFinds[0]
// for the first); PLAIN when the run may be read the short way. False when a stop came. Not
// inlined, so that its loop has the registers to itself.
template <bool PLAIN>
[[gnu::noinline]] bool ScanColumnRun(CMapBlockRead& block, int first, int count, CIdRange ids,
                                     std::vector<CTileFind>* rowFinds, CScanCount& counted, int64_t total,
                                     CTileScanSink& sink, const std::atomic<bool>& stop)
{
    // Kept in registers for the loop, written back at its end.
    int blocksRead = counted.blocksRead;
    int nextProgress = counted.nextProgress;
    const int blockX = (first / BLOCK_ROWS) * BLOCK_SIZE;
    int blockY = (first % BLOCK_ROWS) * BLOCK_SIZE;
    bool stopped = false;
    for (int i = 0; i < count; ++i, blockY += BLOCK_SIZE) {
        if (stop.load(std::memory_order_relaxed)) {
            stopped = true;
            break;
        }
        const int n = first + i;
        if (!(PLAIN ? block.ReadStatics(n) : block.Read(n, false)))
            continue;
        ++blocksRead;
        CollectFinds(block.GetStaticsData(), block.GetStaticCount(), ids, blockX, blockY, rowFinds[i]);
        if (blocksRead == nextProgress) {
            nextProgress += PROGRESS_EVERY;
            sink.OnProgress(total > 0 ? int(int64_t(blocksRead) * 100 / total) : 100);
        }
    }
    counted.blocksRead = blocksRead;
    counted.nextProgress = nextProgress;
    return !stopped;
}

} // namespace

bool CTileScan::Run(CGRect area, uint16_t low, uint16_t high, CTileScanSink& sink, const std::atomic<bool>& stop)
{
    // Blocks are numbered column by column, so a row of blocks is spread over the whole of each
    // file. The blocks of a band of rows are read column by column, in file order, and the band's
    // finds are handed on row by row afterwards: the order of a scan row by row, at the cost of
    // reading the files almost in order.
    constexpr int BAND_ROWS = 64;
    area.Normalize();
    m_iBlocksRead = 0;
    if (!area.IsValid())
        return true;
    const int64_t total = int64_t(area.GetHeight() / BLOCK_SIZE) * (area.GetWidth() / BLOCK_SIZE);
    const CIdRange ids{low, uint16_t(high - low), low <= high};
    CMapBlockRead block(m_Source);
    std::vector<std::vector<CTileFind>> bandFinds(BAND_ROWS);
    CScanCount counted;
    bool stopped = false;
    for (int bandTop = area.top; bandTop < area.bottom && !stopped; bandTop += BAND_ROWS * BLOCK_SIZE) {
        int rows = 0;
        for (int y = bandTop; y < area.bottom && rows < BAND_ROWS; y += BLOCK_SIZE)
            ++rows;
        // The band's rows on the map, first to last - 1: consecutive blocks of each column.
        int first = 0;
        while (first < rows && bandTop + first * BLOCK_SIZE < 0)
            ++first;
        int last = first;
        while (last < rows && bandTop + last * BLOCK_SIZE < MAP_SIZE_Y)
            ++last;
        const int byFirst = first < last ? (bandTop + first * BLOCK_SIZE) / BLOCK_SIZE : 0;
        for (int x = area.left; x < area.right && !stopped && first < last; x += BLOCK_SIZE) {
            if (x < 0 || x >= MAP_SIZE_X)
                continue;
            const int firstBlock = (x / BLOCK_SIZE) * BLOCK_ROWS + byFirst;
            // The runs of the next columns lie a jump further in the files: the index entries two
            // columns on and the statics one column on are asked for now.
            block.PrefetchRun(firstBlock + 2 * BLOCK_ROWS, last - first);
            block.PrefetchRun(firstBlock + BLOCK_ROWS, 1);
            // Most runs have no patch and lie inside the files: their blocks are read the short way.
            stopped = !(block.IsPlainRun(firstBlock, last - first)
                            ? ScanColumnRun<true>(block, firstBlock, last - first, ids, &bandFinds[size_t(first)],
                                                  counted, total, sink, stop)
                            : ScanColumnRun<false>(block, firstBlock, last - first, ids, &bandFinds[size_t(first)],
                                                   counted, total, sink, stop));
        }
        for (int row = 0; row < rows; ++row) {
            if (!bandFinds[row].empty())
                sink.OnFinds(bandFinds[row].data(), bandFinds[row].size());
            bandFinds[row].clear();
        }
    }
    m_iBlocksRead = counted.blocksRead;
    return !stopped;
}
