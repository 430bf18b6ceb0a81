/*
 * Checks how terrain and item records are found and decoded in tiledata.mul, in the classic layout
 * and in the newer one with wider flags. The files come either from bytes placed by hand or from
 * the client fixture, which can also add group patches in verdata.mul; ReadInfo of a tile object
 * then loads one record, and the getters answer from it. The open files are global state, so the
 * test class resets them before and after each test. Item ids past the known items get a made-up
 * name without a read, while failed reads arrive as CVornError.
 */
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
        // Whatever an earlier call opened is closed first, since one test calls this for several
        // files in turn under the same name.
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

    // Reads one record and returns the error text, or "no error" when nothing is thrown, so a
    // caller compares one string for both outcomes. A caught CVornError must also carry priority 2
    // and VORN_E_FAIL.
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
    // Terrain records take 26 bytes and items 37, in groups of 32 behind a 4-byte group header.
    // Terrain 32 thus lies at 836 + 4 = 840, and item 32 at 428032 + 1188 + 4 = 429224, where
    // 428032 is 512 terrain groups of 836 bytes.
    const Case cases[] = {
        {false, 0, 4},     {false, 1, 30},          {false, 31, 810},
        {false, 32, 840},  {false, 0x3FFF, 428006}, {true, 0, 428036},
        {true, 1, 428073}, {true, 32, 429224},      {true, 0x3FFF, 428032 + 4 + 511 * 4 + 0x3FFF * 37},
    };
    // Names placed by hand at the documented offsets, in a file of exactly both sections.
    std::string bytes(MUL_TILEDATA_SIZE, '\0');
    for (const Case& c : cases) {
        std::string name = (c.item ? "item " : "land ") + std::to_string(c.id);
        // A name follows 6 bytes of other fields in a terrain record and 17 in an item record.
        // Replacing exactly as many bytes as the name has keeps the later offsets in place.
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
    // Twenty-six letters go into a field of 20 bytes: the name is cut after the "t", and the
    // record has no byte left for a terminating zero, yet GetName must return a terminated string.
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
    // The middle two ids pin the border between the names: 0x4017 is still a ship, 0x4018 already
    // a structure.
    const Case cases[] = {
        {0x4000, "ship"}, {0x4017, "ship"}, {0x4018, "structure"}, {0x7FFFFFFF, "structure"}};
    for (const Case& c : cases) {
        CTileItemType tile;
        // The record is filled with rubbish first, so a field that ReadInfo left unwritten would
        // not pass as zero.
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
    // Group 1 takes records 32 to 63, so the list has to reach 64 although one name is set.
    patched.land.resize(64);
    patched.land[33].name = "flowers";
    patched.items.resize(32);
    patched.items[5].name = "dead tree";
    fixture.AddTileGroupPatch(1, patched);   // terrain ids 32 to 63
    // Item groups are numbered on from the 512 terrain groups, 0 to 511, which makes 512 the first
    // of them.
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

TEST_F(TileDataTest, MissingFilesAndShortPatchesThrow)
{
    CTileTerrainType land;
    CTileItemType item;
    EXPECT_EQ(ErrorOf(land, 0), "CTileTerrainType.ReadInfo: TileData Seek");
    EXPECT_EQ(ErrorOf(item, 0), "CTileItemType.ReadInfo: TileData Seek");

    // A patch whose group runs past the end of verdata.mul.
    CClientFixture fixture;
    CMulTileData patched;
    patched.items.resize(32);
    patched.items[0].name = "first";
    fixture.AddTileGroupPatch(512, patched);
    fixture.Install(m_dir.GetPath());
    int64_t verdata = int64_t(std::filesystem::file_size(m_dir.FilePath("verdata.mul")));
    g_ClientFiles.GetFile(VERFILE_VERDATA).Close();
    // The patch's 32 records of 37 bytes end the file. Cutting them down to 37 + 36 bytes leaves
    // item 0 whole and item 1 a byte short, while item 31 would start beyond the end.
    std::filesystem::resize_file(m_dir.FilePath("verdata.mul"), uintmax_t(verdata - 32 * 37 + 37 + 36));
    ASSERT_TRUE(g_ClientFiles.GetFile(VERFILE_VERDATA).Open());
    EXPECT_EQ(ItemName(0), "first");
    EXPECT_EQ(ErrorOf(item, 1), "CTileItemType.ReadInfo: TileData Read"); // one byte short
    EXPECT_EQ(ErrorOf(item, 31), "CTileItemType.ReadInfo: TileData Read");
    // A negative id leads to a position before the patch data, so here the seek fails and not the
    // read.
    EXPECT_EQ(ErrorOf(item, -100000), "CTileItemType.ReadInfo: TileData Seek");
}

TEST_F(TileDataTest, TheSizeTellsTheLayoutAndTheItemCount)
{
    struct Case
    {
        int64_t size;
        bool known;
        int flags;
        int items;
    };
    // The known sizes are a terrain section plus whole item groups: 428032 + 512 * 1188 = 1036288,
    // 428032 + 1024 * 1188 = 1644544 and 493568 + 2048 * 1316 = 3188736. Whole groups alone are
    // not enough: terrain with a single item group is refused, since its item count is none of the
    // three.
    const Case cases[] = {
        {1036288, true, 4, 0x4000}, {1644544, true, 4, 0x8000},   {3188736, true, 8, 0x10000},
        {1036287, false, 0, 0},     {1036289, false, 0, 0},       {3188737, false, 0, 0},
        {0, false, 0, 0},           {428032 + 1188, false, 0, 0}, {-1, false, 0, 0},
    };
    for (const Case& c : cases) {
        CTileDataLayout layout = TILEDATA_CLASSIC;
        ASSERT_EQ(CTileDataLayout::FromFileSize(c.size, layout), c.known) << c.size;
        if (c.known) {
            EXPECT_EQ(layout.GetFlagsSize(), c.flags) << c.size;
            EXPECT_EQ(layout.GetItemCount(), c.items) << c.size;
            EXPECT_EQ(layout.GetFileSize(), c.size);
        }
    }
    EXPECT_EQ(TILEDATA_CLASSIC.GetFileSize(), int64_t(MUL_TILEDATA_SIZE));
    EXPECT_EQ(TILEDATA_NEWER.GetTerrainSectionSize(), 512 * (4 + 32 * 30));
}

TEST_F(TileDataTest, NewerLayoutRecordsLieAtTheirOffsets)
{
    struct Case
    {
        bool item;
        int id;
        size_t offset;
    };
    // Terrain records of 30 bytes in groups of 964, items of 41 bytes in groups of 1316 after them.
    const Case cases[] = {
        {false, 0, 4},
        {false, 32, 32 * 30 + 4 + 4},
        {false, 0x3FFF, 16383 * 30 + 511 * 4 + 4},
        {true, 0, 493568 + 4},
        {true, 32, 493568 + 4 + 4 + 32 * 41},
        {true, 0xC000, 493568 + 4 + 0x600 * 4 + 0xC000 * 41},
        {true, 0xFFFF, 3188736 - 41},
    };
    std::string bytes(3188736, '\0');
    for (const Case& c : cases) {
        std::string name = (c.item ? "item " : "land ") + std::to_string(c.id);
        // Flags of 8 bytes instead of 4 move the names on by four, from 17 to 21 and from 6 to 10.
        bytes.replace(c.offset + (c.item ? 21 : 10), name.size(), name);
    }
    OpenTileData(bytes);
    for (const Case& c : cases)
        EXPECT_EQ(c.item ? ItemName(c.id) : LandName(uint32_t(c.id)),
                  (c.item ? "item " : "land ") + std::to_string(c.id));
    EXPECT_EQ(ItemName(0x10000), "structure"); // past the file's items
}

TEST_F(TileDataTest, NewerLayoutFieldsAndPatches)
{
    CClientFixture fixture;
    fixture.Tiles().layout = TILEDATA_NEWER;
    fixture.Tiles().land.resize(2);
    // Both flag values need more than 32 bits, with the top bit set here and bit 32 in item 0x4000
    // below, so a reader that cut them to 32 bits would fail.
    fixture.Tiles().land[1] = CMulLandTile{0x8000000011223344, 0x5566, "sand"};
    fixture.Tiles().items.resize(0xC001);
    fixture.Tiles().items[0x4000] = CMulItemTile{0x0000000100000002, 12, 34, 0x0A0B0C0D, 56, "pewter mug"};
    fixture.Tiles().items[0xC000].name = "high item";
    CMulTileData patched;
    patched.layout = TILEDATA_NEWER;
    patched.items.resize(0x4002);
    patched.items[0x4001].name = "patched mug";
    // 0x4000 / 32 is 512, so this is group 1024, which covers items 0x4000 to 0x401F.
    fixture.AddTileGroupPatch(512 + 0x4000 / 32, patched);
    fixture.Install(m_dir.GetPath());
    ASSERT_EQ(std::filesystem::file_size(m_dir.FilePath("tiledata.mul")), 3188736u);

    CTileTerrainType terrain;
    terrain.ReadInfo(1);
    EXPECT_EQ(terrain.GetFlags(), 0x8000000011223344u);
    EXPECT_EQ(terrain.GetTexture(), 0x5566);
    EXPECT_STREQ(terrain.GetName(), "sand");
    CTileItemType tile;
    tile.ReadInfo(0xC000);
    EXPECT_STREQ(tile.GetName(), "high item");
    tile.ReadInfo(0x4001);
    EXPECT_STREQ(tile.GetName(), "patched mug");
    tile.ReadInfo(0x4000); // the patch replaced the whole group
    EXPECT_STREQ(tile.GetName(), "");
    // The patch hides the fields of item 0x4000, so the same tiles are installed again without it,
    // in a folder of their own.
    CTempDir unpatched;
    CClientFixture plain;
    plain.Tiles() = fixture.Tiles();
    plain.Install(unpatched.GetPath());
    tile.ReadInfo(0x4000);
    EXPECT_EQ(tile.GetFlags(), 0x0000000100000002u);
    EXPECT_EQ(tile.GetWeight(), 12);
    EXPECT_EQ(tile.GetQuality(), 34);
    EXPECT_EQ(tile.GetAnim(), 0x0A0B0C0Du);
    EXPECT_EQ(tile.GetHeight(), 56);
    EXPECT_STREQ(tile.GetName(), "pewter mug");
}

TEST_F(TileDataTest, ItemsPastTheClassicCountAreReadFromALargerFile)
{
    CClientFixture fixture;
    fixture.Tiles().layout = CTileDataLayout(CTileDataLayout::CLASSIC_FLAGS, 0x8000);
    fixture.Tiles().items.resize(0x8000);
    fixture.Tiles().items[0x4000].name = "lantern";
    fixture.Tiles().items[0x7FFF].name = "last";
    fixture.Install(m_dir.GetPath());
    ASSERT_EQ(std::filesystem::file_size(m_dir.FilePath("tiledata.mul")), 1644544u);
    // With a classic file of 0x4000 items this id would be a "ship". The item count of the open
    // file decides, so the made-up names begin at 0x8000 here.
    EXPECT_EQ(ItemName(0x4000), "lantern");
    EXPECT_EQ(ItemName(0x7FFF), "last");
    EXPECT_EQ(ItemName(0x8000), "structure");
}

TEST_F(TileDataTest, ASizeOfNoLayoutIsAnErrorNotAGuess)
{
    CTileTerrainType land;
    CTileItemType item;
    // In turn: a file that stops one byte short of its second item's end, one a byte below and one
    // a byte above a known size, and an empty one.
    for (size_t size : {size_t(428032 + 4 + 37 + 36), size_t(1036288 - 1), size_t(1036288 + 1), size_t(0)}) {
        OpenTileData(std::string(size, '\0'));
        EXPECT_EQ(ErrorOf(land, 0), "CTileTerrainType.ReadInfo: tiledata.mul has a size of no known layout");
        EXPECT_EQ(ErrorOf(item, 0), "CTileItemType.ReadInfo: tiledata.mul has a size of no known layout");
        EXPECT_EQ(ItemName(0x4000), "ship"); // multi-part structures need no file
    }
    EXPECT_EQ(CTileDataLayout::DescribeUnknownSize(1036289),
              "tiledata.mul has 1036289 bytes and fits neither the classic nor the newer record layout "
              "with 16384, 32768 or 65536 items; tile names are not read");
}

} // namespace
