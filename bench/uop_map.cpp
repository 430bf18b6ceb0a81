// Reading the map from a UOP container, as a newer client ships it, against reading the same
// blocks from map0.mul: the demo world's map0.mul is written into a container (stored entries, as
// clients have them), its block index built, and every block's record copied out through the index;
// the floor copies every record straight from the mapped map0.mul. A zlib container is timed too.
#include "bench_util.h"

#include "clientdata/mulwriter.h"
#include "clientdata/uopmapfile.h"
#include "clientdata/uopwriter.h"
#include "foundation/cgfile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kBlocks = MUL_BLOCK_COUNT;
constexpr int kRecord = MUL_MAP_RECORD_SIZE;

// Writes the container of map0.mul's blocks; false when it cannot be written.
bool WriteContainer(const uint8_t* map, const std::string& path, bool compress)
{
    CUopWriter writer;
    bool ok = writer.Create(path);
    for (int first = 0; ok && first < kBlocks; first += CUopMapFile::BLOCKS_PER_ENTRY) {
        std::vector<uint8_t> part(map + size_t(first) * kRecord,
                                  map + size_t(first + CUopMapFile::BLOCKS_PER_ENTRY) * kRecord);
        ok = writer.AddEntry(CUopMapFile::GetEntryName(0, first / CUopMapFile::BLOCKS_PER_ENTRY), part,
                             compress);
    }
    return writer.Close() && ok;
}

// Every block's record copied out, in file order; the sum of a byte of each shows they were read.
template <class Read> uint64_t CopyAll(Read&& read)
{
    uint8_t record[kRecord];
    uint64_t sum = 0;
    for (int n = 0; n < kBlocks; ++n) {
        if (!read(n, record))
            return 0;
        sum += record[4] + record[kRecord - 1];
    }
    return sum;
}

} // namespace

int main()
{
    const std::string dir = bench::DataDir("TM_DEMO_DIR", "build/demo");
    CGFile mul;
    const uint8_t* map = nullptr;
    if (!mul.Open((dir + "/map0.mul").c_str()) ||
        (map = mul.GetMappedSpan(0, int64_t(kBlocks) * kRecord)) == nullptr) {
        std::fprintf(stderr, "uop_map: no full map0.mul in %s\n", dir.c_str());
        return 1;
    }
    char pattern[] = "/tmp/talmormap-bench-uop-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    const std::string stored = std::string(pattern) + "/stored.uop";
    const std::string packed = std::string(pattern) + "/packed.uop";
    double writeStored = bench::Seconds([&] { WriteContainer(map, stored, false); });
    double writePacked = bench::Seconds([&] { WriteContainer(map, packed, true); });

    CGFile storedFile;
    CGFile packedFile;
    CUopMapFile uop;
    CUopMapFile zlib;
    if (!storedFile.Open(stored.c_str()) || !packedFile.Open(packed.c_str()) || !uop.Open(storedFile) ||
        !zlib.Open(packedFile)) {
        std::fprintf(stderr, "uop_map: the written containers do not open: %s%s\n", uop.GetError().c_str(),
                     zlib.GetError().c_str());
        return 1;
    }
    double index = bench::BestSeconds(5, [&] { uop.Open(storedFile); });

    uint64_t floorSum = 0, uopSum = 0, zlibSum = 0;
    double floor = 1e30, blocks = 1e30;
    for (int run = 0; run < 7; ++run) {
        floor = std::min(floor, bench::Seconds([&] {
                             floorSum = CopyAll([&](int n, uint8_t* record) {
                                 std::memcpy(record, map + size_t(n) * kRecord, kRecord);
                                 return true;
                             });
                         }));
        blocks = std::min(blocks, bench::Seconds([&] {
                              uopSum =
                                  CopyAll([&](int n, uint8_t* record) { return uop.ReadBlock(n, record); });
                          }));
    }
    double inflate = bench::Seconds(
        [&] { zlibSum = CopyAll([&](int n, uint8_t* record) { return zlib.ReadBlock(n, record); }); });
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);

    std::printf("blocks: %d (sums %llu, %llu, %llu)\n", kBlocks, (unsigned long long)floorSum,
                (unsigned long long)uopSum, (unsigned long long)zlibSum);
    bench::PrintTime("write the stored container", writeStored);
    bench::PrintTime("write the zlib container", writePacked);
    bench::PrintTime("build the block index at open", index);
    bench::PrintTime("zlib: first read of every block (inflate)", inflate);
    bench::PrintTime("floor: every record from map0.mul", floor);
    bench::PrintTime("every record through the container", blocks);
    if (uopSum != floorSum || zlibSum != floorSum) {
        std::fprintf(stderr, "uop_map: the containers hold other blocks than map0.mul\n");
        return 1;
    }
    // A call and an index lookup per block against a copy inlined into the loop.
    bench::PrintRatio("uop_map", blocks / floor, 2);
    return 0;
}
