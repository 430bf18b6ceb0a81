/*
 * Covers reading the map out of a UOP container: the hashing of names, blocks fetched through the
 * opened client files, and the reports for damaged containers. The container splits the map into
 * entries of 4096 blocks, each found by the hash of a name that holds its number, and tables
 * chained by file offsets list the entries. RecordOf puts the block number into a record, so a
 * block read from the wrong place is noticed. The damage tests build a container with CUopWriter,
 * change bytes at known offsets and open the result; broken tables must leave no block readable,
 * while data that does not inflate fails the reads of its own entry.
 */
#include "clientdata/clientfiles.h"
#include "clientdata/mapblockcache.h"
#include "clientdata/uopcontainer.h"
#include "clientdata/uopmapfile.h"
#include "clientdata/uopwriter.h"
#include "support/clientfixture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

namespace {

TEST(UopNameHashTest, IsLookup3HashLittle2OfTheLowerCasedName)
{
    // lookup3's own check values: hashlittle2 of "" gives deadbeef deadbeef; of this sentence
    // (two whole 12-byte rounds and a tail) 17770551 ce7226e6.
    EXPECT_EQ(CUopContainer::Lookup3(""), 0xDEADBEEFDEADBEEFu);
    // The first check word is the low half of the 64-bit value and the second the high half.
    // Lookup3 hashes the capital F as it stands; lower-casing is left to HashName.
    EXPECT_EQ(CUopContainer::Lookup3("Four score and seven years ago"), 0xCE7226E617770551u);
    EXPECT_EQ(CUopContainer::HashName("FOUR SCORE and seven years ago"),
              CUopContainer::Lookup3("four score and seven years ago"));
    EXPECT_EQ(CUopContainer::HashName("build/map0legacymul/00000000.dat"),
              CUopContainer::HashName("Build/Map0LegacyMUL/00000000.DAT"));
    EXPECT_NE(CUopContainer::HashName("build/map0legacymul/00000000.dat"),
              CUopContainer::HashName("build/map0legacymul/00000001.dat"));
    // A full map of 393216 blocks has 96 entries, so 95 is the last number.
    EXPECT_EQ(CUopMapFile::GetEntryName(0, 95), "build/map0legacymul/00000095.dat");
}

// A map record whose cells tell which block it is.
CMulMapRecord RecordOf(int n)
{
    CMulMapRecord record;
    record.dwHeader = uint32_t(n);
    // The number is split over two 16-bit cells: 393215 is 0x5FFFF, so cell (0, 0) gets 0xFFFF and
    // cell (7, 7) gets 5.
    record.At(0, 0).wTerrain = uint16_t(n);
    record.At(7, 7).wTerrain = uint16_t(n >> 16);
    record.At(3, 4).z = int8_t(n % 100);
    return record;
}

bool SameRecord(const CVornMapBlock& block, int n)
{
    CMulMapRecord expected = RecordOf(n);
    std::vector<uint8_t> bytes = EncodeMapRecord(expected);
    // The comparison spans all 196 bytes, header included, so m_Terrain has to hold the record in
    // its file form.
    return std::memcmp(block.m_Terrain, bytes.data(), bytes.size()) == 0;
}

class UopMapTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetClientData(); }
    void TearDown() override { ResetClientData(); }

    // Every block of the fixture's map is RecordOf(n); the files are opened as the program does.
    void Install(int blockCount, bool compress, bool alsoMul = false)
    {
        CClientFixture fixture;
        // Block n lies in column n / 512, row n % 512. Five blocks are marked: the first two, the
        // last, and 4095 and 4096, which stand on either side of the border between the first two
        // entries.
        for (int n : {0, 1, 4095, 4096, blockCount - 1})
            fixture.Block(n / 512, n % 512) = RecordOf(n);
        fixture.WithUopMap(blockCount, compress);
        fixture.Write(m_dir.GetPath());
        // Block 0 carries the number 7 here, so a read shows which of the two files it came from.
        // The file has to exist before Install opens the client files.
        if (alsoMul)
            WriteSparseMapFile(m_dir.FilePath("map0.mul"), {{0, RecordOf(7)}});
        fixture.Install(m_dir.GetPath());
    }

    CTempDir m_dir;
};

TEST_F(UopMapTest, BlocksAreReadFromTheContainerWhenMap0MulIsMissing)
{
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "zlib" : "stored");
        Install(MUL_BLOCK_COUNT, compress);
        ASSERT_FALSE(m_dir.FileExists("map0.mul"));
        EXPECT_EQ(g_ClientFiles.GetFile(VERFILE_MAP).GetFilePath(), m_dir.FilePath("map0LegacyMUL.uop"));
        ASSERT_TRUE(g_UopMap.IsOpen());
        EXPECT_EQ(g_UopMap.GetError(), "");
        EXPECT_EQ(g_UopMap.GetBlockCount(), MUL_BLOCK_COUNT);
        for (int n : {0, 1, 4095, 4096, MUL_BLOCK_COUNT - 1}) {
            // GetMapBlock takes tile coordinates, and a block is 8 tiles wide and high: block 4096
            // is column 8, row 0, thus tile (64, 0).
            CVornMapBlock* block = GetMapBlock((n / 512) * 8, (n % 512) * 8);
            ASSERT_NE(block, nullptr) << n;
            EXPECT_TRUE(SameRecord(*block, n)) << n;
        }
        // Block 8 * 512 + 8 = 4104 is none of the marked ones, so its terrain is zero.
        CVornMapBlock* plain = GetMapBlock(8 * 8, 8 * 8);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->GetTerrainTile(0, 0), 0);
    }
}

TEST_F(UopMapTest, Map0MulIsPreferredAndClosingForgetsTheContainer)
{
    Install(4096, false, true);
    EXPECT_FALSE(g_UopMap.IsOpen());
    ASSERT_NE(GetMapBlock(0, 0), nullptr);
    EXPECT_TRUE(SameRecord(*GetMapBlock(0, 0), 7));

    // As long as map0.mul exists it wins, so it must go before the container can be chosen.
    std::filesystem::remove(m_dir.FilePath("map0.mul"));
    Install(4096, false);
    EXPECT_TRUE(g_UopMap.IsOpen());
    g_ClientFiles.CloseClientFiles();
    EXPECT_FALSE(g_UopMap.IsOpen());
}

TEST_F(UopMapTest, AShortMapEndsWithItsLastEntry)
{
    // The second entry holds 10 blocks, 4096 to 4105. Block 4105 is column 8, row 9, and row 10 of
    // that column already yields null.
    Install(4096 + 10, false);
    EXPECT_EQ(g_UopMap.GetBlockCount(), 4106);
    ASSERT_NE(GetMapBlock((4105 / 512) * 8, (4105 % 512) * 8), nullptr);
    EXPECT_EQ(GetMapBlock((4106 / 512) * 8, (4106 % 512) * 8), nullptr); // past the last block
}

// Damaged containers: each is a sound one with a few bytes changed.
class UopDamageTest : public ::testing::Test
{
protected:
    // A container of three map entries of 4096, 4096 and 10 blocks, two entries per table; the
    // first table lies right after the data.
    static std::string SoundContainer(const CTempDir& dir, bool compress = false)
    {
        // With two entries per table the third one needs a second table, which gives the test of a
        // looping chain something to bend back.
        CUopWriter writer(2);
        EXPECT_TRUE(writer.Create(dir.FilePath("sound.uop")));
        for (int part = 0; part < 3; ++part) {
            std::vector<uint8_t> bytes;
            for (int n = part * 4096; n < part * 4096 + (part == 2 ? 10 : 4096); ++n)
                PutMapRecord(bytes, RecordOf(n));
            EXPECT_TRUE(writer.AddEntry(CUopMapFile::GetEntryName(0, part), bytes, compress));
        }
        EXPECT_TRUE(writer.Close());
        return dir.ReadFile("sound.uop");
    }
    static uint64_t U64(const std::string& bytes, size_t at)
    {
        uint64_t value = 0;
        for (int i = 7; i >= 0; --i)
            value = (value << 8) | uint8_t(bytes[at + size_t(i)]);
        return value;
    }
    // Stores the low `width` bytes of the value, lowest first: 8 for offsets and name hashes, 4
    // for counts and lengths, 2 for the compression field.
    static void SetU32(std::string& bytes, size_t at, uint64_t value, int width = 4)
    {
        for (int i = 0; i < width; ++i)
            bytes[at + size_t(i)] = char(uint8_t(value >> (8 * i)));
    }

    // Opens the bytes as a map container; answers the error (empty when it opened soundly).
    std::string OpenMap(const std::string& bytes)
    {
        m_file.Close();
        EXPECT_TRUE(m_file.Open(m_dir.WriteFile("map.uop", bytes).c_str()));
        bool ok = m_map.Open(m_file);
        EXPECT_EQ(ok, m_map.GetError().empty());
        // IsOpen holds even for a damaged container; the error text and a block count of 0 tell it
        // from a sound one.
        EXPECT_TRUE(m_map.IsOpen());
        return m_map.GetError();
    }

    CTempDir m_dir;
    CGFile m_file;
    CUopMapFile m_map;
};

TEST_F(UopDamageTest, DamageIsReportedAndNoBlockIsRead)
{
    const std::string sound = SoundContainer(m_dir);
    ASSERT_EQ(OpenMap(sound), "");
    EXPECT_EQ(m_map.GetBlockCount(), 8202);
    uint8_t record[196];
    ASSERT_TRUE(m_map.ReadBlock(8201, record));
    EXPECT_FALSE(m_map.ReadBlock(8202, record));

    // The 8 bytes at 12 hold the offset of the first table. A table starts with its entry count in
    // 4 bytes and the offset of the next table in 8, then come entries of 34 bytes. Within an
    // entry the cases change the header length at 8, the two data lengths at 12 and 16, the name
    // hash at 20 and the compression at 32.
    const size_t table = size_t(U64(sound, 12));
    const size_t entry0 = table + 12, entry1 = entry0 + 34;
    const size_t table2 = size_t(U64(sound, table + 4));
    const int64_t size = int64_t(sound.size());
    struct Case
    {
        const char* what;
        std::function<void(std::string&)> damage;
        std::string error;
    };
    const std::string prefix = "map0LegacyMUL.uop: damaged container: ";
    const std::string sizeNote = " (the file has " + std::to_string(size) + " bytes)";
    // Broken structure is reported with the "damaged container" prefix. The last two cases merely
    // rename entries, which leaves the container itself valid, so their messages speak of the map
    // instead. An offset of all one bits is reported as INT64_MAX, and the stored lengths that
    // differ are 802816 and 802620.
    const Case cases[] = {
        {"short", [](std::string& b) { b.resize(20); }, prefix + "too short for a UOP header (20 bytes)"},
        {"magic", [](std::string& b) { b[0] = 'X'; }, prefix + "not a UOP container (no \"MYP\" header)"},
        {"first table past the end", [&](std::string& b) { SetU32(b, 12, uint64_t(size), 8); },
         prefix + "a table at byte " + std::to_string(size) + " lies past the end" + sizeNote},
        {"huge table offset", [&](std::string& b) { SetU32(b, 12, ~uint64_t(0), 8); },
         prefix + "a table at byte " + std::to_string(INT64_MAX) + " lies past the end" + sizeNote},
        {"too many entries", [&](std::string& b) { SetU32(b, table, 1000000); },
         prefix + "the table at byte " + std::to_string(table) +
             " claims 1000000 entries, more than fit in the file" + sizeNote},
        {"loop", [&](std::string& b) { SetU32(b, table2 + 4, table, 8); },
         prefix + "the table chain loops back to the table at byte " + std::to_string(table) + sizeNote},
        {"data past the end", [&](std::string& b) { SetU32(b, entry1 + 12, 0x7FFFFFFF); },
         prefix + "entry 1 of the table at byte " + std::to_string(table) + ": its data runs past the end" +
             sizeNote},
        {"header length past the end", [&](std::string& b) { SetU32(b, entry0 + 8, uint64_t(size)); },
         prefix + "entry 0 of the table at byte " + std::to_string(table) + ": its data runs past the end" +
             sizeNote},
        {"unknown flag", [&](std::string& b) { SetU32(b, entry0 + 32, 3, 2); },
         prefix + "entry 0 of the table at byte " + std::to_string(table) + ": unknown compression 3" +
             sizeNote},
        {"stored lengths differ", [&](std::string& b) { SetU32(b, entry0 + 16, 4096 * 196 - 196); },
         prefix + "entry 0 of the table at byte " + std::to_string(table) +
             ": stored data of two different lengths" + sizeNote},
        {"same name twice", [&](std::string& b) { b.replace(entry1 + 20, 8, b.substr(entry0 + 20, 8)); },
         prefix + "entry 1 of the table at byte " + std::to_string(table) +
             ": a second entry of the same name" + sizeNote},
        {"gap", [&](std::string& b) { SetU32(b, entry1 + 20, 12345, 8); },
         "map0LegacyMUL.uop: entry build/map0legacymul/00000001.dat of the map is missing"},
        {"no map entries",
         [&](std::string& b) {
             SetU32(b, entry0 + 20, 1, 8);
             SetU32(b, entry1 + 20, 2, 8);
             SetU32(b, table2 + 12 + 20, 3, 8);
         },
         "map0LegacyMUL.uop: the container holds no map entries (build/map0legacymul/00000000.dat)"},
    };
    for (const Case& c : cases) {
        std::string bytes = sound;
        c.damage(bytes);
        EXPECT_EQ(OpenMap(bytes), c.error) << c.what;
        EXPECT_EQ(m_map.GetBlockCount(), 0) << c.what;
        EXPECT_FALSE(m_map.ReadBlock(0, record)) << c.what;
    }
}

TEST_F(UopDamageTest, EntriesThatAreNotWholeBlocksOrShortBeforeTheLast)
{
    CUopWriter writer;
    ASSERT_TRUE(writer.Create(m_dir.FilePath("odd.uop")));
    writer.AddEntry(CUopMapFile::GetEntryName(0, 0), std::vector<uint8_t>(195));
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(
        OpenMap(m_dir.ReadFile("odd.uop")),
        "map0LegacyMUL.uop: entry build/map0legacymul/00000000.dat holds 195 bytes, not whole blocks of 196 "
        "bytes up to 4096 of them");

    // Entry 1 starts at block 4096 whatever entry 0 holds, so a first entry of 10 blocks would
    // leave 10 to 4095 without data.
    ASSERT_TRUE(writer.Create(m_dir.FilePath("short.uop")));
    writer.AddEntry(CUopMapFile::GetEntryName(0, 0), std::vector<uint8_t>(196 * 10));
    writer.AddEntry(CUopMapFile::GetEntryName(0, 1), std::vector<uint8_t>(196 * 10));
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(
        OpenMap(m_dir.ReadFile("short.uop")),
        "map0LegacyMUL.uop: entry build/map0legacymul/00000000.dat holds fewer than 4096 blocks but is not "
        "the last");
}

TEST_F(UopDamageTest, ACompressedEntryThatDoesNotInflateIsAFailedRead)
{
    std::string bytes = SoundContainer(m_dir, true);
    ASSERT_EQ(OpenMap(bytes), "");
    uint8_t record[196];
    ASSERT_TRUE(m_map.ReadBlock(4096, record));
    // Spoil the data of the first entry (it starts right after the header).
    for (size_t i = 28; i < 60; ++i)
        bytes[i] = char(~bytes[i]);
    // Opening still succeeds, because it does not inflate the entries; the spoiled data shows when
    // a block is read.
    ASSERT_EQ(OpenMap(bytes), "");
    EXPECT_FALSE(m_map.ReadBlock(0, record));
    EXPECT_FALSE(m_map.ReadBlock(4095, record)); // tried again, fails again
    // Block 4096 is the first of the second entry, whose data is untouched, so the failed reads
    // before it must not affect it.
    EXPECT_TRUE(m_map.ReadBlock(4096, record));
    EXPECT_EQ(std::memcmp(record, EncodeMapRecord(RecordOf(4096)).data(), 196), 0);
}

} // namespace
