// A whole-world tile search of the demo world, as the search dialog's worker runs it (every block
// read through the patch lookup, in the order of the scan, finds collected, names read once per
// id), against the least work that gives the same finds: one plain pass over staidx0.mul and
// statics0.mul in file order that keeps the records in the id range. The goal is for the search
// of one id (34,206 finds); the search of every id (a million finds) is shown beside it, and the
// dialog's whole run around the scan after them.
#include "bench_util.h"
#include "benchclient.h"

#include "clientdata/clientfiles.h"
#include "clientdata/mulbytes.h"
#include "clientdata/verdata.h"
#include "foundation/mapconst.h"
#include "survey/tilenames.h"
#include "survey/tilescan.h"
#include "tools/tilesearchrun.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kBlocks = BLOCK_COLS * BLOCK_ROWS;

// The floor: each block's statics records compared, in file order, without patches (the terrain is
// not read: the map file's size alone says that every block can be read).
size_t PlainPass(uint16_t low, uint16_t high, std::vector<CTileFind>& finds)
{
    const uint8_t* entries = g_ClientFiles.GetFile(VERFILE_STAIDX).GetMappedSpan(0, int64_t(kBlocks) * 12);
    const CGFile& statics = g_ClientFiles.GetFile(VERFILE_STATICS);
    const uint8_t* records = statics.GetMappedData();
    int64_t recordBytes = statics.GetMappedSize();
    finds.clear();
    for (int n = 0; n < kBlocks; ++n) {
        const uint8_t* entry = entries + size_t(n) * 12;
        uint32_t offset = GetMulU32(entry);
        uint32_t length = GetMulU32(entry + 4);
        if (offset == 0xFFFFFFFF || length == 0 || int64_t(offset) + length > recordBytes)
            continue;
        int x = (n / BLOCK_ROWS) * 8;
        int y = (n % BLOCK_ROWS) * 8;
        for (uint32_t at = 0; at + 7 <= length; at += 7) {
            const uint8_t* record = records + offset + at;
            uint16_t id = GetMulU16(record);
            if (id >= low && id <= high)
                finds.push_back(CTileFind{int16_t(x + record[2]), int16_t(y + record[3]), int8_t(record[4]), id});
        }
    }
    return finds.size();
}

class CCollectingSink : public CTileScanSink
{
public:
    explicit CCollectingSink(std::vector<CTileFind>& finds) : m_Finds(finds), m_Names(CClientSource::Program()) {}
    void OnFinds(const CTileFind* finds, size_t count) override
    {
        for (size_t i = 0; i < count; ++i) {
            if (!m_Names.IsKnown(finds[i].id))
                m_Names.GetItemName(finds[i].id);
        }
        m_Finds.insert(m_Finds.end(), finds, finds + count);
    }
    void OnProgress(int percent) override { m_iPercent = percent; }

private:
    std::vector<CTileFind>& m_Finds;
    CTileNames m_Names;
    int m_iPercent = 0;
};

double Search(uint16_t low, uint16_t high, std::vector<CTileFind>& finds)
{
    return bench::BestSeconds(1, [&] {
        finds.clear();
        CCollectingSink sink(finds);
        std::atomic<bool> stop{false};
        CTileScan(CClientSource::Program()).Run(CGRect(0, 0, MAP_SIZE_X, MAP_SIZE_Y), low, high, sink, stop);
    });
}

} // namespace

int main()
{
    if (!bench::OpenDemoClient("tile_search"))
        return 1;

    struct CCase
    {
        const char* what;
        uint16_t low, high;
        double floor = 1e30, search = 1e30;
        size_t floorFinds = 0, searchFinds = 0;
    } cases[] = {{"every id", 1, 0xFFFF}, {"one id", 0x0220, 0x0220}};
    std::vector<CTileFind> finds;
    PlainPass(1, 0xFFFF, finds); // the files' pages are resident from here on
    // Floor and search take turns, so both meet the machine in the same state; the best counts.
    for (int run = 0; run < 7; ++run) {
        for (CCase& c : cases) {
            c.floor = std::min(c.floor, bench::BestSeconds(1, [&] { c.floorFinds = PlainPass(c.low, c.high, finds); }));
            c.search = std::min(c.search, Search(c.low, c.high, finds));
            c.searchFinds = finds.size();
        }
    }
    for (const CCase& c : cases) {
        std::printf("%s: %zu finds (floor %zu)\n", c.what, c.searchFinds, c.floorFinds);
        bench::PrintTime((std::string("floor, ") + c.what).c_str(), c.floor);
        bench::PrintTime((std::string("tile search, ") + c.what).c_str(), c.search);
    }
    // The dialog's whole run around the scan, for comparison: its own copy of the files opened, the
    // scan on its thread, the finds handed over in batches sorted into the list's text order.
    for (const CCase& c : cases) {
        size_t runFinds = 0;
        double run = bench::BestSeconds(c.low == c.high ? 3 : 1, [&] {
            CTileSearchRun search(g_ClientFiles, CGRect(0, 0, MAP_SIZE_X, MAP_SIZE_Y), c.low, c.high);
            search.Wait();
            runFinds = search.Take().finds.size();
        });
        std::printf("dialog's run, %s: %zu finds\n", c.what, runFinds);
        bench::PrintTime((std::string("dialog's run, ") + c.what).c_str(), run);
    }
    // Every id makes a million finds: that case weighs the collecting of finds; one id, the scan.
    std::printf("every id: ratio %.2f\n", cases[0].search / cases[0].floor);
    bench::PrintRatio("tile_search", cases[1].search / cases[1].floor, 1.5);
    return 0;
}
