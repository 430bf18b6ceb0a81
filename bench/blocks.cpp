// Loading every map block of the demo world through the block cache, then purging them all, against
// the least work that touches the same bytes: one pass over map0.mul, staidx0.mul and statics0.mul
// summing tile ids.
#include "bench_util.h"
#include "benchclient.h"

#include "clientdata/clientfiles.h"
#include "clientdata/mapblockcache.h"
#include "clientdata/mulbytes.h"
#include "clientdata/verdata.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int kBlocks = BLOCK_COLS * BLOCK_ROWS;

// Resident memory of the process now, in MiB.
double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The floor: every byte the blocks are made of, read once with the least work.
uint64_t SumFiles()
{
    const CGFile& map = g_ClientFiles.GetFile(VERFILE_MAP);
    const CGFile& index = g_ClientFiles.GetFile(VERFILE_STAIDX);
    const CGFile& statics = g_ClientFiles.GetFile(VERFILE_STATICS);
    const uint8_t* terrain = map.GetMappedSpan(0, int64_t(kBlocks) * 196);
    const uint8_t* entries = index.GetMappedSpan(0, int64_t(kBlocks) * 12);
    const uint8_t* records = statics.GetMappedData();
    int64_t recordBytes = statics.GetMappedSize();
    uint64_t sum = 0;
    for (int n = 0; n < kBlocks; ++n) {
        const uint8_t* record = terrain + size_t(n) * 196 + 4;
        for (int cell = 0; cell < 64; ++cell)
            sum += GetMulU16(record + cell * 3);
        const uint8_t* entry = entries + size_t(n) * 12;
        uint32_t offset = GetMulU32(entry);
        uint32_t length = GetMulU32(entry + 4);
        if (offset == 0xFFFFFFFF || length == 0 || int64_t(offset) + length > recordBytes)
            continue;
        for (uint32_t at = 0; at + 7 <= length; at += 7)
            sum += GetMulU16(records + offset + at);
    }
    return sum;
}

// Every block through GetMapBlock, in file order; the sum of one cell and the statics counts shows
// the blocks were read.
uint64_t LoadAllBlocks(int& loaded)
{
    uint64_t sum = 0;
    loaded = 0;
    for (int bx = 0; bx < BLOCK_COLS; ++bx) {
        for (int by = 0; by < BLOCK_ROWS; ++by) {
            CVornMapBlock* block = GetMapBlock(bx * 8, by * 8);
            if (block == nullptr)
                continue;
            ++loaded;
            sum += block->GetTerrainTile(7, 7) + uint64_t(block->GetStaticCount());
        }
    }
    return sum;
}

} // namespace

int main()
{
    if (!bench::OpenDemoClient("blocks"))
        return 1;

    // Floor and blocks take turns, so both meet the machine in the same state; the best of each counts.
    uint64_t floorSum = 0;
    uint64_t blockSum = 0;
    int loaded = 0;
    double floor = 1e30;
    double blocks = 1e30;
    floorSum = SumFiles(); // the files' pages are resident from here on, so the growth is the blocks'
    double residentBefore = ResidentMiB();
    double residentLoaded = 0;
    for (int run = 0; run < 7; ++run) {
        floor = std::min(floor, bench::BestSeconds(1, [&] { floorSum = SumFiles(); }));
        blocks = std::min(blocks, bench::BestSeconds(1, [&] {
                              blockSum = LoadAllBlocks(loaded);
                              residentLoaded = ResidentMiB();
                              PurgeMapBlocks(0);
                          }));
    }

    // The memory a purge frees serves the loads until the next purge, which gives it back.
    PurgeMapBlocks(0);
    double residentAfter = ResidentMiB();

    std::printf("blocks loaded: %d of %d, %d patches (sums %llu, %llu)\n", loaded, kBlocks,
                g_VerData.GetCount(), (unsigned long long)floorSum, (unsigned long long)blockSum);
    bench::PrintTime("floor: one pass over the three files", floor);
    bench::PrintTime("GetMapBlock of every block + purge", blocks);
    std::printf("%-40s %10.1f MiB\n", "resident growth with all blocks loaded",
                residentLoaded - residentBefore);
    std::printf("%-40s %10.1f MiB\n", "resident growth after the next purge", residentAfter - residentBefore);
    std::printf("%-40s %10.1f MiB\n", "peak resident memory", bench::PeakResidentMiB());
    bench::PrintRatio("blocks", blocks / floor, 3);
    return 0;
}
