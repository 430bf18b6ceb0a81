/*
 * Checks the notes given about client files whose size does not fit the expected layout: a map
 * wider than shown, a short or damaged UOP container, tile data of an unknown size. A test
 * installs a fixture folder and then swaps in a bad size, mostly through Resize, so the notes
 * follow from the reopened files. The file table and the block cache are global, hence the reset
 * before and after a test.
 */
#include "clientdata/clientfilenotes.h"
#include "clientdata/clientfiles.h"
#include "clientdata/mapblockcache.h"
#include "clientdata/tiledatafile.h"
#include "support/clientfixture.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ClientFileNotesTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetClientData(); }
    void TearDown() override { ResetClientData(); }

    // Rewrites a file of the installed folder at another size and opens the files again.
    void Resize(const char* name, uintmax_t size)
    {
        // Closing first makes the reopening see the new size. The assertion below leaves only this
        // helper, not the calling test.
        g_ClientFiles.CloseClientFiles();
        std::filesystem::resize_file(m_dir.FilePath(name), size);
        ASSERT_EQ(g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK), VERFILE_QTY);
    }

    CTempDir m_dir;
};

TEST_F(ClientFileNotesTest, AWiderMapIsReadForItsFirst6144ColumnsAndSaysSo)
{
    CClientFixture fixture;
    fixture.SetTerrain(6143, 4095, 9, 3);
    fixture.Install(m_dir.GetPath());
    EXPECT_EQ(GetOpenMapColumns(), 6144);
    EXPECT_TRUE(GetClientFileNotes().empty());

    // 7168 / 8 = 896 block columns of 512 blocks, at 196 bytes a block, are 89915392 bytes.
    Resize("map0.mul", 89915392); // 7168 x 4096 cells, column by column
    EXPECT_EQ(GetOpenMapColumns(), 7168);
    const std::string note = "map0.mul holds 7168 columns of cells; only the first 6144 are shown";
    CLogCapture log;
    EXPECT_EQ(LogClientFileNotes(), std::vector<std::string>{note});
    EXPECT_EQ(log.GetTexts(), std::vector<std::string>{note + "\n"});
    PurgeMapBlocks(0);
    CVornMapBlock* last = GetMapBlock(6143, 4095);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetTerrainTile(7, 7), 9);
    // Column 6144 exists in the widened file, yet it lies outside the world shown.
    EXPECT_EQ(GetMapBlock(6144, 0), nullptr);
}

TEST_F(ClientFileNotesTest, AWiderUopMapAndADamagedOneAreNoted)
{
    CClientFixture fixture;
    fixture.WithUopMap(7168 / 8 * 512, true);
    fixture.Install(m_dir.GetPath());
    EXPECT_EQ(GetOpenMapColumns(), 7168);
    EXPECT_EQ(GetClientFileNotes(), std::vector<std::string>{"map0LegacyMUL.uop holds 7168 columns of cells; "
                                                             "only the first 6144 are shown"});

    CClientFixture shortMap;
    // 4097 blocks against the 768 * 512 = 393216 of a whole map.
    shortMap.WithUopMap(4096 + 1);
    shortMap.Install(m_dir.GetPath());
    EXPECT_EQ(GetClientFileNotes(),
              std::vector<std::string>{"map0LegacyMUL.uop: holds only 4097 of the 393216 "
                                       "blocks of the map; the rest is black"});

    Resize("map0LegacyMUL.uop", 10);
    EXPECT_EQ(GetOpenMapColumns(), 0);
    EXPECT_EQ(GetClientFileNotes(),
              std::vector<std::string>{"map0LegacyMUL.uop: damaged container: too short "
                                       "for a UOP header (10 bytes)"});
    EXPECT_EQ(GetMapBlock(0, 0), nullptr);
}

TEST_F(ClientFileNotesTest, ATileDataOfNoLayoutIsNoted)
{
    CClientFixture fixture;
    fixture.Install(m_dir.GetPath());
    Resize("tiledata.mul", 1036288 + 5);
    EXPECT_EQ(GetClientFileNotes(), std::vector<std::string>{CTileDataLayout::DescribeUnknownSize(1036293)});
}

} // namespace
