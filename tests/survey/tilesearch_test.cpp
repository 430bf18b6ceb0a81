// The tile search without a window: reading the ids, the row texts and their order, and the scan
// over a client source (its order, its range, the blocks it skips, its stop).
#include "clientdata/clientfiles.h"
#include "clientdata/clientsourcecopy.h"
#include "clientdata/mapblockcache.h"
#include "clientdata/mapblockread.h"
#include "clientdata/verdata.h"
#include "survey/tileid.h"
#include "survey/tilenames.h"
#include "survey/tilescan.h"
#include "support/clientfixture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(TileIdTest, LeadingZeroMeansHexadecimal)
{
    const struct
    {
        const char* text;
        int32_t id;
    } cases[] = {{"0x1F", 0}, {"01F", 31},  {"0100", 256}, {"100", 100}, {"", 0},      {"0", 0},
                 {"0.5", 0},  {"-5", -5},   {"12abc", 12}, {" 7", 7},    {"0fFf", 4095}, {"abc", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadTileId(c.text), c.id) << c.text;
}

TEST(TileIdTest, RangeEndsFillAndSwap)
{
    const struct
    {
        int32_t low, high;
        bool searched;
        int32_t wantLow, wantHigh;
    } cases[] = {{100, 0, true, 100, 100}, {0, 100, true, 100, 100}, {200, 100, true, 100, 200},
                 {0, 0, false, 0, 0},      {5, 9, true, 5, 9}};
    for (const auto& c : cases) {
        int32_t low = c.low, high = c.high;
        EXPECT_EQ(NormaliseTileRange(low, high), c.searched) << c.low << "-" << c.high;
        if (c.searched) {
            EXPECT_EQ(low, c.wantLow);
            EXPECT_EQ(high, c.wantHigh);
        }
    }
}

TEST(TileFindTest, RowTexts)
{
    EXPECT_EQ(FormatStaticRow(1027, 519, -5, 0x0E3F, "fence"), "(1027,519,-5) 0e3fh (fence)");
    EXPECT_EQ(FormatStaticRow(3, 7, -5, 0x0E3F, nullptr), "(3,7,-5) 0e3fh");
    EXPECT_EQ(FormatStaticRow(0, 0, 0, 0x12345 & 0xFFFF, ""), "(0,0,0) 2345h ()");
}

// The key must order finds exactly as their texts sort, over the values a map holds (and the odd
// ones a broken file gives: cells past the map, negative heights).
TEST(TileFindTest, KeyOrderIsTextOrder)
{
    std::mt19937 random(12);
    std::vector<CTileFind> finds;
    const int16_t edges[] = {0, 1, 9, 10, 11, 99, 100, 101, 199, 200, 1000, 1027, 6143, 6398};
    for (int i = 0; i < 3000; ++i) {
        CTileFind find;
        find.x = i < 200 ? edges[i % 14] : int16_t(random() % 6400);
        find.y = i < 200 ? edges[(i / 14) % 14] : int16_t(random() % 4400);
        find.z = int8_t(int(random() % 256) - 128);
        find.id = i % 3 ? uint16_t(random()) : uint16_t(random() % 20);
        finds.push_back(find);
    }
    auto text = [](const CTileFind& f) { return FormatStaticRow(f.x, f.y, f.z, f.id, nullptr); };
    std::vector<CTileFind> byText = finds;
    std::stable_sort(byText.begin(), byText.end(),
                     [&](const CTileFind& a, const CTileFind& b) { return text(a) < text(b); });
    std::vector<CTileFind> byKey = finds;
    std::stable_sort(byKey.begin(), byKey.end(), [](const CTileFind& a, const CTileFind& b) {
        return MakeTileFindKey(a) < MakeTileFindKey(b);
    });
    for (size_t i = 0; i < finds.size(); ++i)
        ASSERT_EQ(text(byKey[i]), text(byText[i])) << i;
    EXPECT_TRUE(MakeTileFindKey({1027, 519, 0, 1}) < MakeTileFindKey({200, 0, 0, 1}));
    EXPECT_TRUE(MakeTileFindKey({5, 5, -5, 1}) < MakeTileFindKey({5, 5, -50, 1}));
    EXPECT_TRUE(MakeTileFindKey({5, 5, -50, 1}) < MakeTileFindKey({5, 5, 5, 1}));
}

class CCollect : public CTileScanSink
{
public:
    void OnFinds(const CTileFind* finds, size_t count) override
    {
        rows.insert(rows.end(), finds, finds + count);
        if (stopAfter > 0 && rows.size() >= size_t(stopAfter))
            stop = true;
    }
    void OnProgress(int percent) override { progress.push_back(percent); }

    std::vector<std::string> Texts(CTileNames* names = nullptr) const
    {
        std::vector<std::string> texts;
        for (const CTileFind& f : rows)
            texts.push_back(FormatStaticRow(f.x, f.y, f.z, f.id, names ? names->GetItemName(f.id) : nullptr));
        return texts;
    }

    std::vector<CTileFind> rows;
    std::vector<int> progress;
    std::atomic<bool> stop{false};
    int stopAfter = 0;
};

class TileScanTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetClientData(); }
    void TearDown() override { ResetClientData(); }

    std::vector<std::string> Scan(CGRect area, uint16_t low, uint16_t high, bool names = false)
    {
        CCollect sink;
        CTileScan scan(CClientSource::Program());
        EXPECT_TRUE(scan.Run(area, low, high, sink, sink.stop));
        CTileNames tileNames(CClientSource::Program());
        return sink.Texts(names ? &tileNames : nullptr);
    }

    CTempDir m_dir;
    CClientFixture m_fixture;
};

TEST_F(TileScanTest, FindsInRowOrderWithinTheRangeAndArea)
{
    m_fixture.SetItemName(0x0E3F, "fence");
    m_fixture.AddStatic(1027, 519, 0x0E3F, -5);
    m_fixture.AddStatic(1024, 512, 0x0E40, 3); // same block, after it, outside a one-id range
    m_fixture.AddStatic(8, 600, 0x0E3F, 0);    // west, one block row further south
    m_fixture.AddStatic(6000, 8, 0x0E3F, 1);   // east, on the first block rows: scanned first
    m_fixture.AddStatic(16, 16, 0x0E3E, 2);    // below the range
    m_fixture.Install(m_dir.GetPath());

    const CGRect world(0, 0, 6144, 4096);
    EXPECT_EQ(Scan(world, 0x0E3F, 0x0E3F, true),
              (std::vector<std::string>{"(6000,8,1) 0e3fh (fence)", "(1027,519,-5) 0e3fh (fence)",
                                        "(8,600,0) 0e3fh (fence)"}));
    EXPECT_EQ(Scan(world, 0x0E3F, 0x0E40),
              (std::vector<std::string>{"(6000,8,1) 0e3fh", "(1027,519,-5) 0e3fh", "(1024,512,3) 0e40h",
                                        "(8,600,0) 0e3fh"}));
    // An area of blocks: (1024, 512) to the block before (1032, 520).
    EXPECT_EQ(Scan(CGRect(1032, 520, 1024, 512), 1, 0xFFFF),
              (std::vector<std::string>{"(1027,519,-5) 0e3fh", "(1024,512,3) 0e40h"}));
    EXPECT_TRUE(Scan(CGRect(0, 0, 0, 100), 1, 0xFFFF).empty());
}

TEST_F(TileScanTest, SkipsBlocksThatCannotBeReadAndReadsPatches)
{
    m_fixture.AddStatic(0, 0, 0x100, 0);
    m_fixture.AddStatic(8, 0, 0x100, 1);
    // Block 1 (0, 8): its statics entry reaches past the end of statics0.mul.
    m_fixture.SetIndexEntry(1, CMulIndexEntry{0, 7 * 1000, 0});
    // Block 512 (8, 0) is replaced by a patch with two records.
    m_fixture.AddStaticsPatch(512, {CMulStatic{0x100, 1, 2, 3, 0}, CMulStatic{0x101, 4, 5, 6, 0}});
    m_fixture.Install(m_dir.GetPath());
    EXPECT_EQ(Scan(CGRect(0, 0, 16, 16), 0x100, 0x101),
              (std::vector<std::string>{"(0,0,0) 0100h", "(9,2,3) 0100h", "(12,5,6) 0101h"}));

    // The same through a copy of the source, which opens the files again and reads its own patches.
    CClientSourceCopy copy;
    ASSERT_EQ(copy.Open(g_ClientFiles, CLIENT_FILES_MAP_MASK | (1u << VERFILE_VERDATA)), VERFILE_QTY);
    CCollect sink;
    EXPECT_TRUE(CTileScan(copy.GetSource()).Run(CGRect(0, 0, 16, 16), 0x100, 0x101, sink, sink.stop));
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"(0,0,0) 0100h", "(9,2,3) 0100h", "(12,5,6) 0101h"}));
}

// The short ways of reading an unpatched block from the mapped files (the scan's without the
// terrain, the cache's load) must give what the long way gives, for every kind of block.
TEST_F(TileScanTest, BlockReadAgreesWithTheCacheLoad)
{
    m_fixture.AddStatic(0, 0, 0x100, 0);
    m_fixture.AddStatic(0, 0, 0x101, 5);
    m_fixture.AddStatic(0, 56, 0x102, 1); // block 7, whose index entry is cut short below
    m_fixture.SetIndexEntry(1, CMulIndexEntry{0, 7 * 1000, 0});           // past the end
    m_fixture.SetIndexEntry(2, CMulIndexEntry{0, 0, 0});                  // no data
    m_fixture.SetIndexEntry(3, CMulIndexEntry{0, 15, 0});                 // two records and a part
    m_fixture.SetIndexEntry(4, CMulIndexEntry{0, 0x80000000u | 7, 0});   // marked as a patch
    m_fixture.AddMapPatch(0, 5, CMulMapRecord{});
    m_fixture.AddStaticsPatch(6, {CMulStatic{0x200, 1, 1, 1, 0}});
    m_fixture.Write(m_dir.GetPath());
    std::filesystem::resize_file(m_dir.FilePath("map0.mul"), 196 * 8 + 100); // blocks 8 on cut off
    std::filesystem::resize_file(m_dir.FilePath("staidx0.mul"), 12 * 7 + 5);  // no whole entry from 7 on
    g_ClientFiles.m_sInstallDir = m_dir.GetPath().c_str();
    ASSERT_EQ(g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK | (1u << VERFILE_VERDATA)), VERFILE_QTY);
    LoadVerData();

    // With the terrain, the reader goes the long way: through the patch index, the file reads and
    // their checks.
    CMapBlockRead read(CClientSource::Program());
    for (bool terrain : {false, true}) {
        for (int n = 0; n < 10; ++n) {
            CVornMapBlock* block = GetMapBlock(0, n * 8);
            bool readable = read.Read(n, terrain);
            ASSERT_EQ(readable, block != nullptr) << n;
            if (block == nullptr)
                continue;
            ASSERT_EQ(read.GetStaticCount(), block->GetStaticCount()) << n;
            if (block->GetStaticCount() > 0)
                EXPECT_EQ(std::memcmp(read.GetStaticsData(), block->GetStaticsData(), 7 * block->GetStaticCount()), 0)
                    << n;
            if (terrain)
                EXPECT_EQ(std::memcmp(read.GetTerrain(), block->m_Terrain, 196), 0) << n;
        }
    }
    EXPECT_EQ(GetMapBlock(0, 0)->GetStaticCount(), 2);
    EXPECT_EQ(GetMapBlock(0, 56)->GetStaticCount(), 0);
}

// The scan reads runs of blocks the short way where it can; whatever the runs meet (patches, odd
// index entries, files cut short, an area reaching off the map), its finds must be those of the
// plain search through the block cache, row by row, in the same order.
TEST_F(TileScanTest, ScanAgreesWithTheBlockCacheRowByRow)
{
    std::mt19937 random(7);
    const int firstColumn = 760; // the last eight block columns: blocks 389120 to 393215
    for (int i = 0; i < 3000; ++i) {
        int x = firstColumn * 8 + int(random() % 64);
        int y = int(random() % 4096);
        m_fixture.AddStatic(x, y, uint16_t(0x100 + random() % 4), int8_t(random() % 20));
    }
    const int last = 767 * 512;                                          // first block of the last column
    m_fixture.SetIndexEntry(762 * 512 + 5, CMulIndexEntry{0, 7 * 5000000, 0}); // past statics0.mul
    m_fixture.SetIndexEntry(762 * 512 + 6, CMulIndexEntry{0, 0x80000000u | 7, 0}); // marked as a patch
    m_fixture.SetIndexEntry(762 * 512 + 7, CMulIndexEntry{7, 15, 0});          // a partial record
    m_fixture.AddStaticsPatch(763 * 512 + 70, {CMulStatic{0x101, 1, 2, 3, 0}, CMulStatic{0x102, 4, 5, 6, 0}});
    m_fixture.AddStaticsPatch(last + 450, {CMulStatic{0x103, 7, 7, 7, 0}}); // beyond the cut map: unread
    m_fixture.AddMapPatch(764, 100, CMulMapRecord{});
    m_fixture.Write(m_dir.GetPath());
    // The index ends inside an entry of the last column, the map a few blocks further on.
    std::filesystem::resize_file(m_dir.FilePath("staidx0.mul"), size_t(last + 100) * 12 + 5);
    std::filesystem::resize_file(m_dir.FilePath("map0.mul"), size_t(last + 300) * 196 + 50);
    g_ClientFiles.m_sInstallDir = m_dir.GetPath().c_str();
    ASSERT_EQ(g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK | (1u << VERFILE_VERDATA)), VERFILE_QTY);
    LoadVerData();

    const CGRect areas[] = {CGRect(firstColumn * 8, 0, 6144, 4096), CGRect(firstColumn * 8 - 21, -13, 6170, 4120),
                            CGRect(6143, 4095, 6080, 3), CGRect(-40, -40, -8, 100)};
    for (const CGRect& original : areas) {
        CGRect area = original;
        area.Normalize();
        std::vector<CTileFind> want;
        int blocks = 0;
        for (int y = area.top; y < area.bottom; y += 8) {
            for (int x = area.left; x < area.right; x += 8) {
                const CVornMapBlock* block = GetMapBlock(x, y);
                if (block == nullptr)
                    continue;
                ++blocks;
                for (int i = 0; i < block->GetStaticCount(); ++i) {
                    CUOStaticItem item = block->GetStatic(i);
                    if (item.m_wTileID >= 0x101 && item.m_wTileID <= 0x102)
                        want.push_back(CTileFind{int16_t(block->x + item.m_x), int16_t(block->y + item.m_y), item.m_z,
                                                 item.m_wTileID});
                }
            }
        }
        CCollect sink;
        CTileScan scan(CClientSource::Program());
        EXPECT_TRUE(scan.Run(original, 0x101, 0x102, sink, sink.stop));
        EXPECT_EQ(scan.GetBlocksRead(), blocks) << original.left << "," << original.top;
        ASSERT_EQ(sink.rows.size(), want.size()) << original.left << "," << original.top;
        for (size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(FormatStaticRow(sink.rows[i].x, sink.rows[i].y, sink.rows[i].z, sink.rows[i].id, nullptr),
                      FormatStaticRow(want[i].x, want[i].y, want[i].z, want[i].id, nullptr))
                << i;
        }
        PurgeMapBlocks(0);
    }
}

TEST_F(TileScanTest, ProgressEvery201BlocksAndAStopEndsAfterTheBlock)
{
    for (int x = 0; x < 6144; x += 8)
        m_fixture.AddStatic(x, 0, 0x300, 0); // one find in each block of the first row
    m_fixture.Install(m_dir.GetPath());
    CCollect sink;
    CTileScan scan(CClientSource::Program());
    EXPECT_TRUE(scan.Run(CGRect(0, 0, 6144, 16), 0x300, 0x300, sink, sink.stop));
    EXPECT_EQ(sink.rows.size(), 768u);
    EXPECT_EQ(scan.GetBlocksRead(), 1536);
    EXPECT_EQ(sink.progress, (std::vector<int>{13, 26, 39, 52, 65, 78, 91}));

    CCollect stopping;
    stopping.stop = true;
    EXPECT_FALSE(scan.Run(CGRect(0, 0, 6144, 16), 0x300, 0x300, stopping, stopping.stop));
    EXPECT_TRUE(stopping.rows.empty());
}

} // namespace

namespace {

// A map kept in a UOP container is read through its block index, by the program's source and by
// a copy, which builds an index of its own; blocks past the container's cannot be read.
TEST_F(TileScanTest, AMapInAUopContainerIsScannedLikeMap0Mul)
{
    m_fixture.AddStatic(3, 4, 0x100, 1);    // block 0
    m_fixture.AddStatic(16, 0, 0x100, 2);   // block 1024: past the container's 1024 blocks
    m_fixture.WithUopMap(1024);
    m_fixture.Install(m_dir.GetPath());
    EXPECT_EQ(Scan(CGRect(0, 0, 6144, 4096), 0x100, 0x100), std::vector<std::string>{"(3,4,1) 0100h"});

    CClientSourceCopy copy;
    ASSERT_EQ(copy.Open(g_ClientFiles, CLIENT_FILES_MAP_MASK), VERFILE_QTY);
    CCollect sink;
    CTileScan(copy.GetSource()).Run(CGRect(0, 0, 6144, 4096), 0x100, 0x100, sink, sink.stop);
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"(3,4,1) 0100h"});
}

} // namespace
