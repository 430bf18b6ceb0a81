/*
 * Checks how map blocks are read from the client files, patched, cached by sector and purged. A
 * test first fills m_fixture with terrain, statics and index entries, then writes it out and opens
 * the files; what is added after that no longer reaches the disk. GetMapBlock goes through the
 * global cache and answers null for a block that cannot be read, while Load on a block of its own
 * lets the exception through. Times come from a frozen tick count, so ages are exact.
 */
#include "clientdata/clientfiles.h"
#include "clientdata/mapblockcache.h"
#include "clientdata/verdata.h"
#include "foundation/cvornerror.h"
#include "support/clientfixture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

class MapBlockTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetClientData(); }
    void TearDown() override { ResetClientData(); }

    CTempDir m_dir;
    CClientFixture m_fixture;
};

// A block's number is x / 8 * 512 + y / 8: cell (4000, 3000) lies in block 500 * 512 + 375 =
// 256375.
TEST_F(MapBlockTest, BlocksAreNumberedColumnByColumnAndCellsRowByRow)
{
    struct Case
    {
        int x, y;
        uint16_t tile;
        int8_t z;
    };
    // Neighbours in both directions tell a row-major numbering or a swapped cell order apart.
    const Case cases[] = {{8, 0, 11, 1},       {0, 8, 12, -2},      {9, 0, 13, 3},      {8, 1, 14, -4},
                          {6143, 4095, 15, 5}, {6136, 4088, 16, 6}, {6143, 0, 17, 7},   {0, 4095, 18, -8},
                          {15, 7, 19, 127},    {7, 15, 20, -128},   {4000, 3000, 21, 9}};
    for (const Case& c : cases)
        m_fixture.SetTerrain(c.x, c.y, c.tile, c.z);
    m_fixture.Install(m_dir.GetPath());
    for (const Case& c : cases) {
        CVornMapBlock* block = GetMapBlock(c.x, c.y);
        ASSERT_NE(block, nullptr) << c.x << "," << c.y;
        // Clearing the low three bits gives the block's first cell: 6143 becomes 6136.
        EXPECT_EQ(block->x, c.x & ~7);
        EXPECT_EQ(block->y, c.y & ~7);
        EXPECT_EQ(block->z, 0);
        EXPECT_EQ(block->GetBlockNumber(), (c.x / 8) * 512 + c.y / 8);
        EXPECT_EQ(block->GetTerrainTile(c.x % 8, c.y % 8), c.tile) << c.x << "," << c.y;
        EXPECT_EQ(block->GetTerrainZ(c.x % 8, c.y % 8), c.z) << c.x << "," << c.y;
    }
    // The last record of map0.mul is block 393215.
    EXPECT_EQ(GetMapBlock(6143, 4095)->GetBlockNumber(), 393215);
}

TEST_F(MapBlockTest, HeaderAndNoColourKey)
{
    // Block (1, 2) starts at cell (8, 16). Its header is read as two words, the low one first.
    m_fixture.Block(1, 2).dwHeader = 0x12345678;
    m_fixture.Install(m_dir.GetPath());
    CVornMapBlock* block = GetMapBlock(8, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetHeaderWord(0), 0x5678);
    EXPECT_EQ(block->GetHeaderWord(1), 0x1234);
    EXPECT_EQ(block->m_wColorKey, DRAW_MODE_NONE); // the cell values are made on first use
}

TEST_F(MapBlockTest, CellsOfOneBlockShareItAndOffWorldCellsHaveNone)
{
    m_fixture.Install(m_dir.GetPath());
    CVornMapBlock* block = GetMapBlock(13, 21);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GetMapBlock(8, 16), block);
    EXPECT_EQ(GetMapBlock(15, 23), block);
    EXPECT_EQ(block->x, 8);
    EXPECT_EQ(block->y, 16);
    EXPECT_EQ(g_MapBlockCache.GetBlockCount(), 1);

    // A negative cell must be refused before the division: -1 / 8 is 0 in C++ and would name the
    // first block.
    const int offWorld[][2] = {{6144, 0}, {-1, 0}, {0, 4096}, {0, -1}, {-8, -8}, {70000, 5}};
    for (const auto& cell : offWorld)
        EXPECT_EQ(GetMapBlock(cell[0], cell[1]), nullptr) << cell[0] << "," << cell[1];
    // Refused cells leave no empty entry behind in the cache.
    EXPECT_EQ(g_MapBlockCache.GetBlockCount(), 1);
}

// A sector is 64 x 64 cells, and 96 of them make a row, so cell (0, 64) opens sector 96. Inside a
// sector the blocks are sorted by y and then x, unlike the column order of the file, whatever
// order they were loaded in.
TEST_F(MapBlockTest, SectorArrayIsOrderedByRowThenColumn)
{
    m_fixture.Install(m_dir.GetPath());
    const int cells[][2] = {{0, 8}, {56, 56}, {8, 0}, {63, 0}, {0, 0}, {30, 8}};
    for (const auto& cell : cells)
        ASSERT_NE(GetMapBlock(cell[0], cell[1]), nullptr);
    GetMapBlock(64, 0); // sector 1
    GetMapBlock(0, 64); // sector 96

    CMapBlockArray& blocks = g_MapBlockCache.GetSectorBlocks(0);
    // Cell (30, 8) appears as (24, 8), the origin of its block; (63, 0) likewise as (56, 0).
    const int order[][2] = {{0, 0}, {8, 0}, {56, 0}, {0, 8}, {24, 8}, {56, 56}};
    ASSERT_EQ(blocks.GetCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(blocks[i]->x, order[i][0]) << i;
        EXPECT_EQ(blocks[i]->y, order[i][1]) << i;
    }
    EXPECT_EQ(g_MapBlockCache.GetSectorBlocks(1).GetCount(), 1);
    EXPECT_EQ(g_MapBlockCache.GetSectorBlocks(96).GetCount(), 1);
}

TEST_F(MapBlockTest, StaticsComeThroughTheIndex)
{
    // World cell (10, 20) is cell (2, 4) of the block at (8, 16), and the record stores only that
    // place inside the block.
    m_fixture.AddStatic(10, 20, 0x1234, -5, 0x0042);
    m_fixture.AddStatic(15, 23, 7, 100);
    m_fixture.AddStatic(16, 20, 9, 1); // next block column
    // Records are tile, x, y, z and hue. Three in one block show that their order in the file is
    // kept.
    m_fixture.Statics(MulBlockNumber(5, 5)).push_back({3, 2, 1, 0, 0});
    m_fixture.Statics(MulBlockNumber(5, 5)).push_back({4, 3, 2, 1, 0});
    m_fixture.Statics(MulBlockNumber(5, 5)).push_back({5, 4, 3, 2, 0});
    m_fixture.Install(m_dir.GetPath());

    CVornMapBlock* block = GetMapBlock(8, 16);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetStaticCount(), 2);
    CUOStaticItem first = block->GetStatic(0);
    EXPECT_EQ(first.m_wTileID, 0x1234);
    EXPECT_EQ(first.m_x, 2);
    EXPECT_EQ(first.m_y, 4);
    EXPECT_EQ(first.m_z, -5);
    EXPECT_EQ(first.m_wHue, 0x0042);
    EXPECT_EQ(block->GetStatic(1).m_wTileID, 7);
    EXPECT_EQ(block->GetStatic(1).m_z, 100);
    EXPECT_EQ(GetMapBlock(16, 16)->GetStaticCount(), 1);
    EXPECT_EQ(GetMapBlock(0, 0)->GetStaticCount(), 0);
    EXPECT_EQ(GetMapBlock(40, 40)->GetStatic(2).m_wTileID, 5);
}

// An index entry gives offset and length. The length is cut down to whole 7-byte records: 15 bytes
// are two, and 5 bytes none, which is no error. The entries at offset 0 borrow the three records
// of block (0, 0).
TEST_F(MapBlockTest, OddIndexEntries)
{
    m_fixture.AddStatic(0, 0, 1, 0);
    m_fixture.AddStatic(1, 0, 2, 0);
    m_fixture.AddStatic(2, 0, 3, 0);
    m_fixture.SetIndexEntry(MulBlockNumber(1, 0), {0, 15, 0});          // two records and one byte
    m_fixture.SetIndexEntry(MulBlockNumber(2, 0), {0xFFFFFFFF, 21, 0}); // no statics
    m_fixture.SetIndexEntry(MulBlockNumber(3, 0), {0, 5, 0});           // less than one record
    m_fixture.Install(m_dir.GetPath());

    CVornMapBlock* partial = GetMapBlock(8, 0);
    ASSERT_NE(partial, nullptr);
    ASSERT_EQ(partial->GetStaticCount(), 2);
    EXPECT_EQ(partial->GetStatic(1).m_wTileID, 2);
    ASSERT_NE(GetMapBlock(16, 0), nullptr);
    EXPECT_EQ(GetMapBlock(16, 0)->GetStaticCount(), 0);
    ASSERT_NE(GetMapBlock(24, 0), nullptr);
    EXPECT_EQ(GetMapBlock(24, 0)->GetStaticCount(), 0);
}

// A huge length, an offset far past the end and a patch that does not exist fail the whole block,
// terrain included, rather than giving it without statics.
TEST_F(MapBlockTest, CorruptStaticsLengthFailsTheBlock)
{
    m_fixture.AddStatic(0, 0, 1, 0);
    m_fixture.SetIndexEntry(MulBlockNumber(0, 1), {0, 0x7FFFFFF9, 0});
    m_fixture.SetIndexEntry(MulBlockNumber(0, 2), {0xFFFFFFF0, 7, 0});
    m_fixture.SetIndexEntry(MulBlockNumber(0, 3), {0, 0xFFFFFFF9, 0}); // marked as a patch, no verdata.mul
    m_fixture.Install(m_dir.GetPath());
    for (int y : {8, 16, 24}) {
        EXPECT_EQ(GetMapBlock(0, y), nullptr) << y;
        // Asked twice because a failure must not leave a half-loaded block for the second request
        // to find.
        EXPECT_EQ(GetMapBlock(0, y), nullptr) << y;
    }
    EXPECT_EQ(g_MapBlockCache.GetBlockCount(), 0);
    EXPECT_NE(GetMapBlock(0, 0), nullptr);
}

TEST_F(MapBlockTest, StaticsHaveABoundPerBlockAndInAll)
{
    // One big run of records that many index entries claim: the file holds them, no real block does.
    constexpr uint32_t kMost = CVornStaticsBlock::MAX_BLOCK_STATICS_BYTES;
    std::vector<CMulStatic>& records = m_fixture.Statics(0);
    // The records reach past even the longest entry below, so a refusal comes from the limit and
    // not from the end of the file.
    records.resize(kMost / 7 + 2, CMulStatic{1, 0, 0, 0, 0});
    // The longest run of whole records within the limit.
    const uint32_t whole = kMost - kMost % 7;
    m_fixture.SetIndexEntry(MulBlockNumber(0, 1), {0, whole, 0});     // the most a block may have
    m_fixture.SetIndexEntry(MulBlockNumber(0, 2), {0, whole + 7, 0}); // one record more
    m_fixture.SetIndexEntry(MulBlockNumber(0, 3), {0, kMost + 1, 0});
    constexpr int kBlocks = int(CVornStaticsBlock::MAX_TOTAL_STATICS_BYTES / kMost);
    // These blocks start in block column 1, leaving column 0 to the three single cases above.
    for (int by = 8; by < 8 + kBlocks; ++by)
        m_fixture.SetIndexEntry(MulBlockNumber(1 + by / 512, by % 512), {0, kMost, 0});
    m_fixture.Install(m_dir.GetPath());

    ASSERT_NE(GetMapBlock(0, 8), nullptr);
    EXPECT_EQ(GetMapBlock(0, 8)->GetStaticCount(), int(whole / 7));
    EXPECT_EQ(GetMapBlock(0, 16), nullptr);
    EXPECT_EQ(GetMapBlock(0, 24), nullptr);

    // Blocks that each claim the most a block may have, until all of them together hold the most
    // the cache may: the next is a failed read, until a purge makes room.
    int loaded = 0;
    int first = -1;
    for (int by = 8; by < 8 + kBlocks; ++by) {
        if (GetMapBlock((1 + by / 512) * 8, (by % 512) * 8) != nullptr)
            ++loaded;
        else if (first < 0)
            first = by;
    }
    // The block at (0, 8) already holds its share of the total, so they cannot all fit; how many
    // fail depends on how the sizes round.
    EXPECT_LT(loaded, kBlocks);
    EXPECT_GT(loaded, kBlocks - 3);
    EXPECT_LE(CVornStaticsBlock::GetTotalStaticsBytes(), CVornStaticsBlock::MAX_TOTAL_STATICS_BYTES);
    ASSERT_GE(first, 0);
    EXPECT_EQ(GetMapBlock((1 + first / 512) * 8, (first % 512) * 8), nullptr);
    // Purging gives the statics' bytes back to the total, and the block refused just before loads,
    // so a refusal is not remembered.
    PurgeMapBlocks(0);
    EXPECT_EQ(CVornStaticsBlock::GetTotalStaticsBytes(), 0u);
    EXPECT_NE(GetMapBlock((1 + first / 512) * 8, (first % 512) * 8), nullptr);
}

// Record places are unsigned bytes, but a block has only columns and rows 0 to 7. Such statics
// stay in the list and count, so whoever uses the cell index must expect -1. Cell (7, 7) gives 7 *
// 8 + 7 = 63.
TEST_F(MapBlockTest, StaticsOutsideTheBlockNeverGiveACell)
{
    m_fixture.Statics(0) = {{1, 8, 0, 0, 0}, {2, 0, 200, 0, 0}, {3, 7, 7, 0, 0}, {4, 255, 255, 0, 0}};
    m_fixture.Install(m_dir.GetPath());
    CVornMapBlock* block = GetMapBlock(0, 0);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetStaticCount(), 4);
    EXPECT_EQ(block->GetStatic(0).GetCellIndex(), -1);
    EXPECT_EQ(block->GetStatic(1).GetCellIndex(), -1);
    EXPECT_EQ(block->GetStatic(2).GetCellIndex(), 63);
    EXPECT_EQ(block->GetStatic(3).GetCellIndex(), -1);
}

TEST_F(MapBlockTest, PatchesReplaceTerrainAndStatics)
{
    m_fixture.SetTerrain(100, 100, 1, 1);
    m_fixture.AddStatic(100, 100, 50, 0);
    m_fixture.AddStatic(200, 200, 60, 0);
    CMulMapRecord patched;
    // Cell (100, 100) is cell (4, 4) of block (12, 12).
    patched.At(4, 4) = {77, 12};
    m_fixture.AddMapPatch(12, 12, patched);
    m_fixture.AddStaticsPatch(MulBlockNumber(12, 12), {{51, 4, 4, 3, 0}, {52, 5, 5, 4, 0}});
    // Filed under the index file's id 1: never found, the block keeps its own statics.
    m_fixture.AddStaticsPatch(MulBlockNumber(25, 25), {{61, 0, 0, 0, 0}}, 1);
    // A statics patch for a block that has none in statics0.mul.
    m_fixture.AddStaticsPatch(MulBlockNumber(30, 30), {{71, 1, 1, 1, 0}});
    m_fixture.Install(m_dir.GetPath());

    CVornMapBlock* block = GetMapBlock(100, 100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetTerrainTile(4, 4), 77);
    EXPECT_EQ(block->GetTerrainZ(4, 4), 12);
    // A statics patch replaces the whole list: static 50 is gone, and the count is 2 and not 3.
    ASSERT_EQ(block->GetStaticCount(), 2);
    EXPECT_EQ(block->GetStatic(0).m_wTileID, 51);
    EXPECT_EQ(block->GetStatic(1).m_wTileID, 52);

    ASSERT_EQ(GetMapBlock(200, 200)->GetStaticCount(), 1);
    EXPECT_EQ(GetMapBlock(200, 200)->GetStatic(0).m_wTileID, 60);
    ASSERT_EQ(GetMapBlock(240, 240)->GetStaticCount(), 1);
    EXPECT_EQ(GetMapBlock(240, 240)->GetStatic(0).m_wTileID, 71);
}

TEST_F(MapBlockTest, ReadFailuresThrowTheirMessages)
{
    m_fixture.AddStatic(0, 8, 1, 0);
    m_fixture.SetIndexEntry(MulBlockNumber(0, 2), {0, 700, 0});
    m_fixture.Install(m_dir.GetPath());
    // Three whole terrain records and 100 bytes of the fourth: blocks 0 to 2 can be read, block 3
    // only in part.
    std::filesystem::resize_file(m_dir.FilePath("map0.mul"), 196 * 3 + 100);
    g_ClientFiles.CloseClientFiles();
    ASSERT_EQ(g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK), VERFILE_QTY);

    struct Case
    {
        int by;
        bool closeMap;
        const char* message;
    };
    // Block 2 has its terrain but claims 700 bytes of statics from a file with a single record.
    // The case that closes the map comes last because the others need it open.
    const Case cases[] = {
        {2, false, "CVornMapBlock: Read fStatics0"},
        {3, false, "CVornMapBlock: Read"}, // the record is cut short
        {0, true, "CVornMapBlock: Seek Ver"},
    };
    for (const Case& c : cases) {
        if (c.closeMap)
            g_ClientFiles.GetFile(VERFILE_MAP).Close();
        // The constructor takes cells, Load takes block numbers.
        CVornMapBlock block(0, c.by * 8);
        try {
            block.Load(0, c.by);
            ADD_FAILURE() << c.message << ": no exception";
        } catch (const CVornError& error) {
            EXPECT_EQ(error.m_Priority, 2);
            EXPECT_EQ(error.m_Code, VORN_E_FAIL);
            EXPECT_STREQ(error.m_Description, c.message);
        }
    }
    CVornMapBlock block(0, 8);
    // An object built while the map was closed loads once it is open again, as only Load reads the
    // files.
    g_ClientFiles.GetFile(VERFILE_MAP).Open();
    EXPECT_NO_THROW(block.Load(0, 1));
    EXPECT_EQ(block.GetStaticCount(), 1);
}

TEST_F(MapBlockTest, TruncatedStaticsFailTheBlockOnEveryRequest)
{
    m_fixture.AddStatic(0, 0, 1, 0);
    m_fixture.AddStatic(40, 40, 2, 0);
    m_fixture.AddStatic(41, 40, 3, 0);
    m_fixture.Write(m_dir.GetPath());
    // Of 21 bytes 17 remain: the record of block (0, 0), and one and a half of the two in block
    // (5, 5). The intact first one does not save that block.
    std::filesystem::resize_file(m_dir.FilePath("statics0.mul"), 7 + 10);
    g_ClientFiles.m_sInstallDir = m_dir.GetPath().c_str();
    ASSERT_EQ(g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK), VERFILE_QTY);

    // The three cells share block (5, 5), so it is tried anew six times.
    for (int attempt = 0; attempt < 2; ++attempt)
        for (int cell : {40, 43, 47})
            EXPECT_EQ(GetMapBlock(cell, cell), nullptr);
    EXPECT_EQ(g_MapBlockCache.GetBlockCount(), 0);
    EXPECT_NE(GetMapBlock(0, 0), nullptr);
}

TEST_F(MapBlockTest, FilesShortenedWhileOpenGiveFailedBlocksNotASignal)
{
    m_fixture.SetTerrain(0, 0, 3, 1);
    m_fixture.SetTerrain(6143, 4095, 4, 2);
    m_fixture.AddStatic(0, 0, 1, 0);
    m_fixture.AddStatic(6143, 4095, 2, 0);
    m_fixture.Install(m_dir.GetPath());
    // Another program cuts both files to their first half while they are open.
    std::filesystem::resize_file(m_dir.FilePath("map0.mul"), uintmax_t(768) * 512 * 196 / 2);
    std::filesystem::resize_file(m_dir.FilePath("statics0.mul"), 7);
    // The last block lies in the half that was cut off; block 0 and its one static are still
    // there.
    EXPECT_EQ(GetMapBlock(6143, 4095), nullptr);
    ASSERT_NE(GetMapBlock(0, 0), nullptr);
    EXPECT_EQ(GetMapBlock(0, 0)->GetTerrainTile(0, 0), 3);
    EXPECT_EQ(GetMapBlock(0, 0)->GetStaticCount(), 1);
#ifndef _WIN32 // Windows reads the files directly: there is no mapping to lose pages
    // Either flag will do, since a load that fails on the map need not get as far as the statics.
    EXPECT_TRUE(g_ClientFiles.GetFile(VERFILE_MAP).HasShrunk() ||
                g_ClientFiles.GetFile(VERFILE_STATICS).HasShrunk());
#endif
}

TEST_F(MapBlockTest, PurgingByAge)
{
    m_fixture.Install(m_dir.GetPath());
    FreezeTickCount(50000);
    CVornMapBlock* old = GetMapBlock(0, 0);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->m_dwLastAccess, 50000u);
    GetMapBlock(8, 0);
    FreezeTickCount(50001);
    GetMapBlock(16, 0);
    GetMapBlock(100, 100);
    FreezeTickCount(55000);
    EXPECT_EQ(GetMapBlock(8, 0)->m_dwLastAccess, 55000u); // a hit refreshes the use

    FreezeTickCount(60000);
    // A block goes when its age reaches the limit, not only when it exceeds it.
    PurgeMapBlocks(10000); // (0,0) used 10000 ms ago goes, (16,0) used 9999 ms ago stays
    // This reference is used again after the next purge, so the array must stay in place when its
    // blocks go.
    CMapBlockArray& blocks = g_MapBlockCache.GetSectorBlocks(0);
    ASSERT_EQ(blocks.GetCount(), 2);
    EXPECT_EQ(blocks[0]->x, 8);
    EXPECT_EQ(blocks[1]->x, 16);
    EXPECT_EQ(g_MapBlockCache.GetSectorBlocks(97).GetCount(), 1);

    FreezeTickCount(64999); // (8,0) was used 9999 ms ago, the others 14998 ms ago
    PurgeMapBlocks(10000);
    EXPECT_EQ(g_MapBlockCache.GetBlockCount(), 1);
    EXPECT_EQ(blocks[0]->x, 8);

    // With a limit of 0 even a block used this very moment is old enough.
    PurgeMapBlocks(0);
    EXPECT_EQ(g_MapBlockCache.GetBlockCount(), 0);
}

TEST_F(MapBlockTest, SectorStaysSortedThroughLoadsAndPurgesInAnyOrder)
{
    m_fixture.Install(m_dir.GetPath());
    // Sector 97 (x 64 to 127, y 64 to 127): its 64 blocks loaded and purged in a scrambled order.
    std::vector<int> places(64);
    // 37 shares no factor with 64, so the places 11, 48, 21 and so on meet each number from 0 to
    // 63 exactly once.
    for (int i = 0; i < 64; ++i)
        places[i] = (i * 37 + 11) % 64;
    CMapBlockArray& blocks = g_MapBlockCache.GetSectorBlocks(97);
    // The strict comparison rules out duplicates as well as disorder, and FindBlock must then
    // reach each block at its own place.
    auto checkSorted = [&blocks](const char* when) {
        for (int i = 1; i < blocks.GetCount(); ++i)
            ASSERT_LT(blocks[i - 1]->GetSortKey(), blocks[i]->GetSortKey()) << when << " at " << i;
        for (int i = 0; i < blocks.GetCount(); ++i)
            ASSERT_EQ(blocks.FindBlock(blocks[i]->x, blocks[i]->y), blocks[i]) << when;
    };
    uint32_t tick = 1000;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 64; ++i) {
            // Each of the 64 ticks is used once a round, in another order than the blocks are
            // asked for, so a purge takes blocks from scattered places of the array. The 20
            // survivors of the round before are hits and get a new tick.
            FreezeTickCount(tick + uint32_t((places[i] + round * 7) % 64));
            int place = places[(i + round * 13) % 64];
            // The added 3 and 5 ask for a cell inside the block and not its corner.
            CVornMapBlock* block = GetMapBlock(64 + (place % 8) * 8 + 3, 64 + (place / 8) * 8 + 5);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->x, 64 + (place % 8) * 8);
            EXPECT_EQ(block->y, 64 + (place / 8) * 8);
        }
        ASSERT_EQ(blocks.GetCount(), 64);
        checkSorted("full");
        FreezeTickCount(tick + 64); // keeps the 20 blocks used at ticks 44 to 63
        PurgeMapBlocks(21);
        EXPECT_EQ(blocks.GetCount(), 20);
        checkSorted("after a purge by age");
        tick += 1000;
    }
    // The slots stay while 20 blocks are left; the release comes with the last block.
    EXPECT_TRUE(blocks.HasSlots());
    PurgeMapBlocks(0);
    EXPECT_EQ(blocks.GetCount(), 0);
    EXPECT_FALSE(blocks.HasSlots()); // a sector without blocks holds no memory
    // A sector that gave its memory back takes new blocks as before.
    EXPECT_NE(GetMapBlock(64, 64), nullptr);
    EXPECT_EQ(blocks.GetCount(), 1);
}

// Subtracting in 32 bits survives the wrap: 0x100 - 0xFFFFFF00 is 0x200, or 512. Compared without
// a sign, the limit of -5 would be a huge number and purge nothing.
TEST_F(MapBlockTest, AgeIsASigned32BitDifference)
{
    m_fixture.Install(m_dir.GetPath());
    FreezeTickCount(0xFFFFFF00u);
    GetMapBlock(0, 0);
    FreezeTickCount(0x00000100u); // the tick count wrapped: 512 ms later
    PurgeMapBlocks(513);
    EXPECT_EQ(g_MapBlockCache.GetBlockCount(), 1);
    PurgeMapBlocks(512);
    EXPECT_EQ(g_MapBlockCache.GetBlockCount(), 0);

    GetMapBlock(0, 0);
    PurgeMapBlocks(-5);
    EXPECT_EQ(g_MapBlockCache.GetBlockCount(), 0);
}

// A loaded block keeps its own data, so closing the files neither drops it nor changes its
// address.
TEST_F(MapBlockTest, BlocksSurviveReopeningTheFiles)
{
    m_fixture.SetTerrain(0, 0, 42, 0);
    m_fixture.Install(m_dir.GetPath());
    CVornMapBlock* block = GetMapBlock(0, 0);
    g_ClientFiles.CloseClientFiles();
    EXPECT_EQ(GetMapBlock(0, 0), block);
    EXPECT_EQ(block->GetTerrainTile(0, 0), 42);
    EXPECT_EQ(GetMapBlock(8, 0), nullptr); // not cached, and the files are closed
}

} // namespace
