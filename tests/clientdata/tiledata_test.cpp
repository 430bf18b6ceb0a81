#include "clientdata/clientfiles.h"
#include "clientdata/tileitemtype.h"
#include "clientdata/tileterraintype.h"
#include "clientdata/verdata.h"
#include "foundation/cvornerror.h"
#include "support/clientfixture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

class TileDataTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetClientData(); }
    void TearDown() override { ResetClientData(); }

    // Opens a tiledata.mul of these bytes.
    void OpenTileData(const std::string& bytes)
    {
        g_ClientFiles.CloseClientFiles();
        ASSERT_TRUE(
            g_ClientFiles.GetFile(VERFILE_TILEDATA).Open(m_dir.WriteFile("tiledata.mul", bytes).c_str()));
    }

    static std::string LandName(uint32_t id)
    {
        CTileTerrainType tile;
        tile.ReadInfo(id);
        return tile.GetName();
    }
    static std::string ItemName(int32_t id)
    {
        CTileItemType tile;
        tile.ReadInfo(id);
        return tile.GetName();
    }

    template <class Tile> static std::string ErrorOf(Tile& tile, int id)
    {
        try {
            tile.ReadInfo(id);
        } catch (const CVornError& error) {
            EXPECT_EQ(error.m_Priority, 2);
            EXPECT_EQ(error.m_Code, VORN_E_FAIL);
            return error.m_Description;
        }
        return "no error";
    }

    CTempDir m_dir;
};

TEST_F(TileDataTest, RecordsLieAtTheirOffsetsUpToTheEndsOfBothSections)
{
    struct Case
    {
        bool item;
        int id;
        size_t offset;
    };
    const Case cases[] = {
        {false, 0, 4},     {false, 1, 30},          {false, 31, 810},
        {false, 32, 840},  {false, 0x3FFF, 428006}, {true, 0, 428036},
        {true, 1, 428073}, {true, 32, 429224},      {true, 0x3FFF, 428032 + 4 + 511 * 4 + 0x3FFF * 37},
    };
    // Names placed by hand at the documented offsets, in a file of exactly both sections.
    std::string bytes(MUL_TILEDATA_SIZE, '\0');
    for (const Case& c : cases) {
        std::string name = (c.item ? "item " : "land ") + std::to_string(c.id);
        bytes.replace(c.offset + (c.item ? 17 : 6), name.size(), name);
    }
    EXPECT_EQ(bytes.size(), 428032u + 512u * 1188u);
    OpenTileData(bytes);
    for (const Case& c : cases)
        EXPECT_EQ(c.item ? ItemName(c.id) : LandName(uint32_t(c.id)),
                  (c.item ? "item " : "land ") + std::to_string(c.id));
    // The fixture's writer puts records where the reader looks.
    CClientFixture fixture;
    fixture.SetLandName(0x3FFF, "last land");
    fixture.SetItemName(0x3FFF, "last item");
    fixture.SetItemName(33, "stone wall");
    fixture.Install(m_dir.GetPath());
    EXPECT_EQ(LandName(0x3FFF), "last land");
    EXPECT_EQ(ItemName(0x3FFF), "last item");
    EXPECT_EQ(ItemName(33), "stone wall");
    EXPECT_EQ(std::filesystem::file_size(m_dir.FilePath("tiledata.mul")), MUL_TILEDATA_SIZE);
}

TEST_F(TileDataTest, FieldsAndAFullTwentyByteName)
{
    CClientFixture fixture;
    CMulLandTile land{0x11223344, 0x5566, "abcdefghijklmnopqrstuvwxyz"};
    fixture.Tiles().land.resize(3);
    fixture.Tiles().land[1] = land;
    fixture.SetLandName(2, "next");
    CMulItemTile item{0x01020304, 12, 34, 0x0A0B0C0D, 56, "12345678901234567890"};
    fixture.Tiles().items.resize(2);
    fixture.Tiles().items[0] = item;
    fixture.SetItemName(1, "next item");
    fixture.Install(m_dir.GetPath());

    CTileTerrainType terrain;
    terrain.ReadInfo(0x10001); // only the low 16 bits count
    EXPECT_EQ(terrain.GetFlags(), 0x11223344u);
    EXPECT_EQ(terrain.GetTexture(), 0x5566);
    EXPECT_STREQ(terrain.GetName(), "abcdefghijklmnopqrst");
    CTileItemType tile;
    tile.ReadInfo(0);
    EXPECT_EQ(tile.GetFlags(), 0x01020304u);
    EXPECT_EQ(tile.GetWeight(), 12);
    EXPECT_EQ(tile.GetQuality(), 34);
    EXPECT_EQ(tile.GetAnim(), 0x0A0B0C0Du);
    EXPECT_EQ(tile.GetHeight(), 56);
    EXPECT_STREQ(tile.GetName(), "12345678901234567890");
}

TEST_F(TileDataTest, MultiPartStructuresAreMadeUpWithoutTheFile)
{
    struct Case
    {
        int id;
        const char* name;
    };
    const Case cases[] = {
        {0x4000, "ship"}, {0x4017, "ship"}, {0x4018, "structure"}, {0x7FFFFFFF, "structure"}};
    for (const Case& c : cases) {
        CTileItemType tile;
        std::memset(tile.m_Record, 0xAA, sizeof tile.m_Record);
        ASSERT_NO_THROW(tile.ReadInfo(c.id)); // tiledata.mul is not even open
        EXPECT_STREQ(tile.GetName(), c.name);
        EXPECT_EQ(tile.GetFlags(), 0u);
        EXPECT_EQ(tile.GetWeight(), 255);
        EXPECT_EQ(tile.GetQuality(), 0);
        EXPECT_EQ(tile.GetAnim(), 0u);
        EXPECT_EQ(tile.GetHeight(), 0);
    }
}

TEST_F(TileDataTest, GroupPatchesReplaceWholeGroups)
{
    CClientFixture fixture;
    fixture.SetLandName(32, "grass");
    fixture.SetLandName(64, "sand");
    fixture.SetItemName(5, "tree");
    fixture.SetItemName(40, "rock");
    CMulTileData patched;
    patched.land.resize(64);
    patched.land[33].name = "flowers";
    patched.items.resize(32);
    patched.items[5].name = "dead tree";
    fixture.AddTileGroupPatch(1, patched);   // terrain ids 32 to 63
    fixture.AddTileGroupPatch(512, patched); // item ids 0 to 31
    fixture.Install(m_dir.GetPath());

    CUOIndexRec entry;
    EXPECT_TRUE(FindVerData(30, 512, entry));
    EXPECT_EQ(LandName(32), ""); // the whole group is replaced
    EXPECT_EQ(LandName(33), "flowers");
    EXPECT_EQ(LandName(64), "sand");
    EXPECT_EQ(ItemName(5), "dead tree");
    EXPECT_EQ(ItemName(40), "rock");
}

TEST_F(TileDataTest, MissingAndTruncatedFilesThrow)
{
    CTileTerrainType land;
    CTileItemType item;
    EXPECT_EQ(ErrorOf(land, 0), "CTileTerrainType.ReadInfo: TileData Seek");
    EXPECT_EQ(ErrorOf(item, 0), "CTileItemType.ReadInfo: TileData Seek");

    OpenTileData(std::string(428032 + 4 + 37 + 36, '\0'));
    EXPECT_NO_THROW(land.ReadInfo(0x3FFF));
    EXPECT_NO_THROW(item.ReadInfo(0));
    EXPECT_EQ(ErrorOf(item, 1), "CTileItemType.ReadInfo: TileData Read"); // one byte short
    EXPECT_EQ(ErrorOf(item, 0x3FFF), "CTileItemType.ReadInfo: TileData Read");
    EXPECT_EQ(ErrorOf(item, -100000), "CTileItemType.ReadInfo: TileData Seek");
    OpenTileData(std::string(428031, '\0'));
    EXPECT_EQ(ErrorOf(land, 0x3FFF), "CTileTerrainType.ReadInfo: TileData Read");
}

} // namespace
