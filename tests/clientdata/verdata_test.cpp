/*
 * Checks the lookup of patched blocks in verdata.mul, from loading its index to reading the bytes
 * an entry points at. Files are written to a temporary directory and opened through the global
 * client file table, and the index lives in g_VerData, so the fixture clears that shared state
 * around each of its tests. Static index records use the same entry type and are tested for blocks
 * without data. A last randomized test holds CPatchFinder against FindVerData on an index of its
 * own, with no files.
 */
#include "clientdata/verdata.h"

#include "clientdata/clientfiles.h"
#include "clientdata/patchfinder.h"
#include "foundation/cvornerror.h"
#include "support/clientfixture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

class VerDataTest : public ::testing::Test
{
protected:
    // g_VerData and g_ClientFiles outlive a test, and a filled index is kept by later loads, so
    // entries left by one test would be what the next one sees.
    void SetUp() override { ResetClientData(); }
    void TearDown() override { ResetClientData(); }

    // Opens a verdata.mul of exactly these bytes as the patch file.
    void OpenVerData(const std::string& bytes)
    {
        // Closing first lets a test swap in another verdata.mul midway. A failed ASSERT returns
        // from this helper alone; the calling test goes on.
        g_ClientFiles.CloseClientFiles();
        ASSERT_TRUE(
            g_ClientFiles.GetFile(VERFILE_VERDATA).Open(m_dir.WriteFile("verdata.mul", bytes).c_str()));
    }

    static std::string Bytes(const std::vector<uint8_t>& bytes)
    {
        return std::string(bytes.begin(), bytes.end());
    }

    // A table of `count` entries followed by `entries` entries of 20 bytes.
    static std::string Table(uint32_t count, int entries)
    {
        // The count is written apart from the entries so that the two can disagree: Table(3, 2)
        // claims 60 bytes of entries after the count but holds 40.
        std::vector<uint8_t> bytes;
        PutU32(bytes, count);
        for (int k = 0; k < entries; ++k) {
            PutU32(bytes, 0);
            PutU32(bytes, uint32_t(k));
            PutU32(bytes, 0);
            PutU32(bytes, 0);
            PutU32(bytes, 0);
        }
        return Bytes(bytes);
    }

    CTempDir m_dir;
};

TEST_F(VerDataTest, EntriesInAnyFileOrderAreFoundByFileAndBlock)
{
    CClientFixture fixture;
    fixture.AddPatch({30, 512, std::vector<uint8_t>(MUL_ITEM_GROUP_SIZE, 1), 7, 9});
    fixture.AddPatch({2, 5, std::vector<uint8_t>(14, 2)});
    fixture.AddPatch({0, 393215, std::vector<uint8_t>(196, 3)});
    fixture.AddPatch({0, 5, std::vector<uint8_t>(196, 4)});
    fixture.AddPatch({30, 0, std::vector<uint8_t>(MUL_LAND_GROUP_SIZE, 5)});
    fixture.AddPatch({1, 6, std::vector<uint8_t>(7, 6)});
    fixture.Install(m_dir.GetPath());
    ASSERT_EQ(g_VerData.GetCount(), 6);

    // Data start behind the table, at 4 + 6 * 20 = 124, and follow in the order added, not in
    // sorted order. So 0/5 lies behind 0/393215.
    uint32_t table = 4 + 6 * 20;
    struct Case
    {
        uint32_t file, block, offset, length, extra;
    };
    const Case cases[] = {
        {30, 512, table, MUL_ITEM_GROUP_SIZE, 7 | (9 << 16)},
        {2, 5, table + MUL_ITEM_GROUP_SIZE, 14, 0},
        {0, 393215, table + MUL_ITEM_GROUP_SIZE + 14, 196, 0},
        {0, 5, table + MUL_ITEM_GROUP_SIZE + 14 + 196, 196, 0},
        {30, 0, table + MUL_ITEM_GROUP_SIZE + 14 + 392, MUL_LAND_GROUP_SIZE, 0},
        {1, 6, table + MUL_ITEM_GROUP_SIZE + 14 + 392 + MUL_LAND_GROUP_SIZE, 7, 0},
    };
    for (const Case& c : cases) {
        CUOIndexRec entry;
        ASSERT_TRUE(FindVerData(c.file, c.block, entry)) << c.file << "/" << c.block;
        EXPECT_EQ(entry.m_dwOffset, c.offset);
        // The top bit of the length marks an entry as patched: a length of 14 is stored as
        // 0x8000000E, and GetDataLength takes the bit off again.
        EXPECT_EQ(entry.m_dwLength, c.length | 0x80000000u);
        EXPECT_TRUE(entry.IsVerData());
        EXPECT_EQ(entry.GetDataLength(), c.length);
        EXPECT_EQ(entry.m_dwExtra, c.extra);
        std::vector<uint8_t> data(c.length);
        // VERFILE_STATICS is passed for map and tiledata patches too: the mark in the entry, not
        // this argument, has to lead the read to the patch file.
        EXPECT_TRUE(ReadIndexedData(VERFILE_STATICS, entry, data.data()));
    }
    CUOIndexRec entry;
    // Near misses: block 6 is patched for file 1 but not for 2 or 0, and 511 sits just below the
    // patched 512.
    EXPECT_FALSE(FindVerData(2, 6, entry));
    EXPECT_FALSE(FindVerData(0, 6, entry));
    EXPECT_FALSE(FindVerData(30, 511, entry));
}

TEST_F(VerDataTest, IndexIsLoadedOnceAndAnEmptyOneIsRetried)
{
    OpenVerData(Table(0, 0));
    LoadVerData();
    EXPECT_EQ(g_VerData.GetCount(), 0);

    OpenVerData(Table(3, 3));
    LoadVerData(); // the empty index is tried again
    EXPECT_EQ(g_VerData.GetCount(), 3);

    OpenVerData(Table(1, 1));
    LoadVerData(); // a filled index is kept
    EXPECT_EQ(g_VerData.GetCount(), 3);
}

TEST_F(VerDataTest, ClosedFileLeavesTheIndexEmpty)
{
    EXPECT_NO_THROW(LoadVerData());
    EXPECT_EQ(g_VerData.GetCount(), 0);
}

TEST_F(VerDataTest, CorruptCountsFailWithoutAllocating)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        int32_t code;
        const char* message;
    };
    // Two bytes cannot fill the four-byte count, and the explicit length keeps the NUL in the
    // string. 0xFFFFFFF0 is -16 as a signed count. 2^28 entries need 5 * 2^30 bytes, which 32-bit
    // arithmetic would wrap to 2^30.
    const Case cases[] = {
        {"no count", std::string("\1\0", 2), -1, "VerData: Read Qty"},
        {"short table", Table(3, 2), VORN_E_FAIL, "VerData: Read"},
        {"negative count", Table(0xFFFFFFF0u, 2), VORN_E_FAIL, "VerData: Read"},
        {"count beyond the file", Table(0x7FFFFFFFu, 1), VORN_E_FAIL, "VerData: Read"},
        {"count of 2^28", Table(0x10000000u, 4), VORN_E_FAIL, "VerData: Read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenVerData(c.bytes);
        try {
            LoadVerData();
            ADD_FAILURE() << "no exception";
        } catch (const CVornError& error) {
            EXPECT_EQ(error.m_Priority, 2);
            EXPECT_EQ(error.m_Code, c.code);
            EXPECT_STREQ(error.m_Description, c.message);
        }
        // The loop depends on this as well: a filled index would be kept, and the next case would
        // not be read.
        EXPECT_EQ(g_VerData.GetCount(), 0);
    }
}

TEST_F(VerDataTest, IndexEntriesWithoutDataAreNone)
{
    CClientFixture fixture;
    fixture.AddStatic(0, 0, 100, 0);
    // Block 1 has a length but the offset 0xFFFFFFFF, block 2 has length 0; each means no data.
    // Offset 0 alone does not, as block 0 with its 7 bytes shows.
    fixture.SetIndexEntry(1, {0xFFFFFFFF, 7, 0});
    fixture.SetIndexEntry(2, {0, 0, 0});
    fixture.Install(m_dir.GetPath());

    CUOIndexRec entry;
    ASSERT_TRUE(FindIndexEntry(VERFILE_STAIDX, VERFILE_STATICS, 0, entry));
    EXPECT_EQ(entry.m_dwOffset, 0u);
    EXPECT_EQ(entry.m_dwLength, 7u);
    EXPECT_FALSE(entry.IsVerData());
    EXPECT_FALSE(FindIndexEntry(VERFILE_STAIDX, VERFILE_STATICS, 1, entry));
    EXPECT_FALSE(FindIndexEntry(VERFILE_STAIDX, VERFILE_STATICS, 2, entry));
    EXPECT_FALSE(
        FindIndexEntry(VERFILE_STAIDX, VERFILE_STATICS, MUL_BLOCK_COUNT - 1, entry)); // a sparse zero entry
    EXPECT_FALSE(FindIndexEntry(VERFILE_STAIDX, VERFILE_STATICS, MUL_BLOCK_COUNT, entry)); // past the file

    std::vector<uint8_t> data(7);
    ASSERT_TRUE(ReadIndexedData(VERFILE_STATICS, {0, 7, 0}, data.data()));
    EXPECT_EQ(data[0], 100);
    EXPECT_FALSE(ReadIndexedData(VERFILE_STATICS, {1, 7, 0}, data.data())); // one byte short
    EXPECT_TRUE(IsIndexedDataInFile(VERFILE_STATICS, {0, 7, 0}));
    EXPECT_FALSE(IsIndexedDataInFile(VERFILE_STATICS, {1, 7, 0}));
    EXPECT_FALSE(IsIndexedDataInFile(VERFILE_STATICS, {0, 0x7FFFFFFF, 0}));
}

} // namespace

namespace {

// The patch finder remembers the stretch between two patches; whatever the questions and however
// the index changes between them, it must answer as FindVerData does.
TEST(PatchFinderTest, AnswersAsFindVerDataThroughIndexChanges)
{
    std::mt19937 random(5);
    CGTypedArray<CUOVersionBlock> index;
    // Refills the index and puts it in key order before lookups. Tiledata entries sit among those
    // of the two files asked about; a spread of 64 makes duplicates likelier, 393216 leaves long
    // gaps.
    auto fill = [&](int count, uint32_t spread) {
        index.SetCount(count);
        for (int k = 0; k < count; ++k) {
            const uint32_t files[] = {VERFILE_MAP, VERFILE_STATICS, VERFILE_TILEDATA};
            index[k].m_dwFileID = files[random() % 3];
            index[k].m_dwBlockID = uint32_t(random() % spread);
        }
        std::stable_sort(index.begin(), index.end(), [](const CUOVersionBlock& a, const CUOVersionBlock& b) {
            return a.GetSortKey() < b.GetSortKey();
        });
    };
    CPatchFinder map(VERFILE_MAP);
    CPatchFinder statics(VERFILE_STATICS);
    int patched = 0;
    for (int round = 0; round < 300; ++round) {
        // Indices of the same size or another, with neighbours that move, duplicates and none.
        fill(int(random() % 4 == 0 ? random() % 3 : 2 + round % 9), round % 2 ? 64 : 393216);
        // From a little before one of the patches, or anywhere.
        const uint32_t start = index.GetCount() > 0 && random() % 4 != 0
                                   ? index[int(random() % uint32_t(index.GetCount()))].m_dwBlockID + 393216 - 5
                                   : uint32_t(random() % 393216);
        // Adding 393216 before taking 5 off keeps the unsigned start from going below zero, and
        // the modulo below removes it again. A patch at block 2 gives a start of 393213, and step
        // 5 lands on block 2 after wrapping.
        for (uint32_t step = 0; step < 80; ++step) {
            // Runs of blocks and some jumps, backwards too.
            const uint32_t block = step % 17 == 16 ? uint32_t(random() % 400000) : (start + step) % 393216;
            CUOIndexRec entry;
            const bool inMap = FindVerData(VERFILE_MAP, block, entry, index);
            const bool inStatics = FindVerData(VERFILE_STATICS, block, entry, index);
            ASSERT_EQ(map.HasPatch(block, index), inMap) << round << " " << block;
            ASSERT_EQ(statics.HasPatch(block, index), inStatics) << round << " " << block;
            patched += inMap + inStatics;
        }
    }
    EXPECT_GT(patched, 100); // the questions did meet patches
}

} // namespace
