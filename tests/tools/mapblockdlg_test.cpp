// The Block Statics window for a point: its 64 terrain rows in text order with the point's cell
// selected, the statics on that cell selected, the header and coordinates, and what a block that
// cannot be read or names that cannot be read leave.
#include "clientdata/clientfiles.h"
#include "support/clientfixture.h"
#include "support/tempdir.h"
#include "tools/mapblockdlg.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

QStringList Texts(const QListWidget* list, bool selectedOnly = false)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        if (!selectedOnly || list->item(i)->isSelected())
            texts << list->item(i)->text();
    return texts;
}

class MapBlockDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetClientData();
        m_fixture.SetLandName(3, "grass");
        m_fixture.SetItemName(0x0E3F, "fence");
        m_fixture.Block(128, 64).dwHeader = 0x0002ABCD; // the block of (1024, 512)
        m_fixture.SetTerrain(1027, 519, 3, 5);
        m_fixture.AddStatic(1027, 519, 0x0E3F, -5);
        m_fixture.AddStatic(1024, 512, 0x0E40, 0);
        m_fixture.AddStatic(1027, 519, 0x0E40, 7);
        m_fixture.AddStatic(1027, 512, 0x0E40, 2); // same column, another cell
        m_fixture.SetTerrain(8, 8, 3, 1); // a block without statics
        m_dialog.show();
    }
    void TearDown() override { ResetClientData(); }

    CTempDir m_dir;
    CClientFixture m_fixture;
    CMapBlockDlg m_dialog;
};

TEST_F(MapBlockDlgTest, ShowsTheBlockOfThePointWithItsCellSelected)
{
    m_fixture.Install(m_dir.GetPath());
    m_dialog.ShowBlock(CPointMap(1027, 519, 0, 0));
    EXPECT_EQ(m_dialog.GetCoordinatesText(), QStringLiteral("1027, 519, 5"));
    EXPECT_EQ(m_dialog.GetHeaderText(), QStringLiteral("abcdh, 2h"));
    const QStringList terrain = Texts(m_dialog.GetTerrainList());
    ASSERT_EQ(terrain.size(), 64);
    EXPECT_EQ(terrain.first(), QStringLiteral("(0,0,0) 0h, ()"));
    EXPECT_TRUE(terrain[1].startsWith(QStringLiteral("(0,1,"))); // text order: by cx, then cy
    EXPECT_TRUE(terrain.last().startsWith(QStringLiteral("(7,7,")));
    EXPECT_EQ(Texts(m_dialog.GetTerrainList(), true), QStringList{QStringLiteral("(3,7,5) 3h, (grass)")});
    EXPECT_EQ(Texts(m_dialog.GetStaticsList()),
              (QStringList{QStringLiteral("(0,0,0) 0e40h ()"), QStringLiteral("(3,0,2) 0e40h ()"),
                           QStringLiteral("(3,7,-5) 0e3fh (fence)"), QStringLiteral("(3,7,7) 0e40h ()")}));
    EXPECT_EQ(Texts(m_dialog.GetStaticsList(), true),
              (QStringList{QStringLiteral("(3,7,-5) 0e3fh (fence)"), QStringLiteral("(3,7,7) 0e40h ()")}));

    m_dialog.ShowBlock(CPointMap(9, 8, 0, 0));
    EXPECT_EQ(m_dialog.GetCoordinatesText(), QStringLiteral("9, 8, 0"));
    EXPECT_TRUE(Texts(m_dialog.GetStaticsList()).isEmpty());
    EXPECT_EQ(Texts(m_dialog.GetTerrainList(), true), QStringList{QStringLiteral("(1,0,0) 0h, ()")});
}

TEST_F(MapBlockDlgTest, ABlockThatCannotBeReadChangesOnlyTheCoordinates)
{
    m_fixture.Write(m_dir.GetPath());
    // The statics of (1024, 512) reach past the end of statics0.mul; tile names cannot be read.
    std::filesystem::resize_file(m_dir.FilePath("statics0.mul"), 7);
    std::filesystem::resize_file(m_dir.FilePath("tiledata.mul"), 100);
    g_ClientFiles.m_sInstallDir = m_dir.GetPath().c_str();
    ASSERT_EQ(g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK), VERFILE_QTY);

    m_dialog.ShowBlock(CPointMap(8, 8, 0, 0));
    EXPECT_EQ(m_dialog.GetCoordinatesText(), QStringLiteral("8, 8, 1"));
    EXPECT_EQ(Texts(m_dialog.GetTerrainList(), true), QStringList{QStringLiteral("(0,0,1) 3h")});
    m_dialog.ShowBlock(CPointMap(1027, 519, 0, 0));
    EXPECT_EQ(m_dialog.GetCoordinatesText(), QStringLiteral("1027, 519, 0"));
    EXPECT_EQ(Texts(m_dialog.GetTerrainList(), true), QStringList{QStringLiteral("(0,0,1) 3h")});

    m_dialog.hide(); // a closed window is not refilled
    m_dialog.ShowBlock(CPointMap(17, 17, 0, 0));
    EXPECT_EQ(m_dialog.GetCoordinatesText(), QStringLiteral("1027, 519, 0"));
}

} // namespace
