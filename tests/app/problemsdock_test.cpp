// The Problems window in the program: filled after a load, kept current after edits through the
// world's notifications, the View menu's check mark, the count in the status bar, and a double
// click that goes to the problem and selects its record.
#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/problemsdock.h"
#include "app/vornmapview.h"
#include "appfixture.h"
#include "world/cregionlabel.h"
#include "world/cteleport.h"
#include "world/cworldmodel.h"

#include <QAction>
#include <QTest>
#include <QTreeWidget>

namespace {

// Every test starts from this script, whose problems are known: two teleporters that lead to each
// other and two moongates with the same name, which make three rows. The two areas are in order
// until a test spoils one. Tests change records in g_World, and the dock answers in two ways:
// after an edit it re-checks once the event loop runs, so the test waits first, while after a load
// or a clearing the rows are right at once. The rows are compared by their kinds, and double
// clicks are followed through to the view's centre and its selection signals.
const char* const kMap = "[AREA Town]\nRECT=100,100,200,180\nP=150,140,0\nDEFNAME=a_town\n"
                         "[AREA Farm]\nRECT=400,400,500,500\nP=450,450,0\nDEFNAME=a_farm\n"
                         "[TELEPORTERS]\n1300,1300,0=1400,1400,0=Door\n1400,1400,0=1300,1300,0=Back\n"
                         "[MOONGATES]\n600,600,0=Gate \x80\n700,700,0=Gate \x80\n[EOF]\n";

class ProblemsDockTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteClient();
        ASSERT_TRUE(Start({"--client-dir", ClientDir(), WriteMapScript("talmormap.scp", kMap)}));
        m_frame = App().GetMainFrame();
        m_frame->show();
        m_dock = App().GetProblemsDock();
        ASSERT_NE(m_dock, nullptr);
    }
    // Walks the region list and returns the first region of that name, or null. Names are unique
    // in these scripts, so the first is the only one.
    static CRegionLabel* Region(const char* name)
    {
        for (CRegionLabel* region = g_World.GetRegionHead(); region; region = region->GetNext())
            if (std::string(region->GetName()) == name)
                return region;
        return nullptr;
    }
    // The kinds of the rows, sorted.
    QStringList Kinds() const
    {
        // Column 1 holds the kind. Sorting makes the comparison independent of the order of the
        // rows, while repeated kinds stay in, so their number is checked too.
        QStringList kinds;
        for (int i = 0; i < m_dock->GetList().topLevelItemCount(); ++i)
            kinds << m_dock->GetList().topLevelItem(i)->text(1);
        kinds.sort();
        return kinds;
    }
    // Returns the first row of that kind, or null, so tests look for a kind that occurs once or
    // whose rows are alike.
    QTreeWidgetItem* Row(const QString& kind) const
    {
        for (int i = 0; i < m_dock->GetList().topLevelItemCount(); ++i)
            if (m_dock->GetList().topLevelItem(i)->text(1) == kind)
                return m_dock->GetList().topLevelItem(i);
        return nullptr;
    }

    CMainFrame* m_frame = nullptr;
    CProblemsDock* m_dock = nullptr;
};

} // namespace

TEST_F(ProblemsDockTest, IsFilledAfterALoadAndOpensFromTheViewMenuWithACheckMark)
{
    // A shared name gives a row for each of the two gates, but the two teleporters of a loop give
    // one row together.
    EXPECT_EQ(Kinds(), QStringList({"moongate-name-duplicate", "moongate-name-duplicate", "teleport-loop"}));
    EXPECT_EQ(m_dock->GetCountText(), "Problems: 3 (1 errors)");
    // Script text shows in the Western code page, as everywhere in the program.
    ASSERT_NE(Row("moongate-name-duplicate"), nullptr);
    // Byte 80 in the script is the euro sign in the Western code page; E2 82 AC is the same sign
    // in UTF-8.
    EXPECT_TRUE(Row("moongate-name-duplicate")->text(3).contains(QString::fromUtf8("Gate \xe2\x82\xac")))
        << Row("moongate-name-duplicate")->text(3).toStdString();
    // The rows above are already there although the dock has not been opened yet.
    EXPECT_TRUE(m_dock->isHidden());
    QAction* action = m_frame->GetAction(Cmd::Problems);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Problems");
    m_frame->RefreshActionStates();
    EXPECT_FALSE(action->isChecked());
    EXPECT_TRUE(m_frame->OnCommand(Cmd::Problems));
    EXPECT_TRUE(m_dock->isVisible());
    EXPECT_TRUE(action->isChecked());
    EXPECT_TRUE(m_frame->OnCommand(Cmd::Problems));
    EXPECT_FALSE(m_dock->isVisible());
    EXPECT_FALSE(action->isChecked());
}

TEST_F(ProblemsDockTest, EditsAreRecheckedThroughTheWorldsNotifications)
{
    CRegionLabel* farm = Region("Farm");
    ASSERT_NE(farm, nullptr);
    farm->SetDefName("a_town");
    // The setter alone doesn't start a re-check in this test; the notification tells the dock that
    // the record has changed.
    g_World.NotifyRegionChanged(*farm);
    QTest::qWait(1); // the re-check runs when the program next waits
    EXPECT_EQ(Kinds(), QStringList({"defname-duplicate", "defname-duplicate", "moongate-name-duplicate",
                                    "moongate-name-duplicate", "teleport-loop"}));
    // The two new rows take the errors from 1 to 3, so both sides of a shared DEFNAME count as
    // errors.
    EXPECT_EQ(m_dock->GetCountText(), "Problems: 5 (3 errors)");

    CTeleport* back = g_World.FindTeleport(CPointMap(1400, 1400));
    ASSERT_NE(back, nullptr);
    // Unlike the setter above, deleting needs no separate notification.
    g_World.DeleteTeleport(back);
    QTest::qWait(1);
    EXPECT_EQ(Kinds(), QStringList({"defname-duplicate", "defname-duplicate", "moongate-name-duplicate",
                                    "moongate-name-duplicate"}))
        << "the loop is gone with its second teleporter";

    // With this region gone, a_town is used by Farm alone, so both duplicate rows disappear, the
    // one for the remaining region too.
    g_World.DeleteRegion(Region("Town"));
    QTest::qWait(1);
    EXPECT_EQ(Kinds(), QStringList({"moongate-name-duplicate", "moongate-name-duplicate"}));

    // A new load starts afresh.
    ASSERT_TRUE(g_World.LoadMapScript(WriteMapScript("clean.scp", "[AREA A]\nRECT=0,0,9,9\nP=5,5\n[EOF]\n")
                                          .toLocal8Bit()
                                          .constData()));
    // No wait is needed here: the list is already current when the load returns. The new script
    // has no teleporters or gates, and its point 5,5 lies inside its rectangle.
    EXPECT_EQ(Kinds(), QStringList());
    EXPECT_EQ(m_dock->GetCountText(), "No problems");
}

TEST_F(ProblemsDockTest, ADoubleClickCentresTheViewOnTheProblemAndSelectsItsRecord)
{
    CRegionLabel* farm = Region("Farm");
    // Farm's rectangle runs from 400,400 to 500,500, so 900,900 lies outside it and gives the row
    // looked up below.
    farm->SetPoint(CPointMap(900, 900));
    g_World.NotifyRegionChanged(*farm);
    QTest::qWait(1);
    QTreeWidgetItem* outside = Row("point-outside");
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->text(2).toStdString(), "900,900");
    EXPECT_EQ(outside->text(4).toStdString(), "AREA Farm");

    // The view centres on whole blocks.
    CVornMapView& view = *App().GetView();
    CRegionLabel* selectedRegion = nullptr;
    CTeleport* selectedTeleport = nullptr;
    // The selection is taken from the view's signals, which shows that the view announced it to
    // its listeners.
    QObject::connect(&view, &CVornMapView::RegionSelected, [&](CRegionLabel* region) { selectedRegion = region; });
    QObject::connect(&view, &CVornMapView::TeleportSelected,
                     [&](CTeleport* teleport, bool, bool) { selectedTeleport = teleport; });
    emit m_dock->GetList().itemDoubleClicked(outside, 0);
    // The view stops at a whole block, so the centre may be up to 8 cells off.
    EXPECT_NEAR(view.GetCenter().x, 900, 8);
    EXPECT_NEAR(view.GetCenter().y, 900, 8);
    EXPECT_EQ(selectedRegion, farm);

    QTreeWidgetItem* loop = Row("teleport-loop");
    ASSERT_NE(loop, nullptr);
    // The loop's single row gives the place of the first teleporter in the script, so the double
    // click has to select that one and not its partner.
    EXPECT_EQ(loop->text(2).toStdString(), "1300,1300");
    emit m_dock->GetList().itemDoubleClicked(loop, 0);
    EXPECT_NEAR(view.GetCenter().x, 1300, 8);
    EXPECT_NEAR(view.GetCenter().y, 1300, 8);
    EXPECT_EQ(selectedTeleport, g_World.FindTeleport(CPointMap(1300, 1300)));
    // The comparison above would also hold if both sides were null, so this makes sure that a
    // teleporter was selected.
    ASSERT_NE(selectedTeleport, nullptr);
}

TEST_F(ProblemsDockTest, AWorldScriptAddsTheObjectsItsLoadDroppedUntilItsObjectsGo)
{
    // The item's CONT names serial 040000001, which no object in the script has, so the load drops
    // the item. The character has a place of its own and gives no problem.
    const QString world = WriteMapScript("talmorworld.scp", "[WORLDITEM 0eed]\nSERIAL=040000002\nCONT=040000001\n"
                                                            "[WORLDCHAR 0190]\nSERIAL=03\nP=100,100\n[EOF]\n");
    ASSERT_TRUE(g_World.LoadWorldScript(world.toLocal8Bit().constData()));
    EXPECT_EQ(Kinds(), QStringList({"container-missing", "moongate-name-duplicate", "moongate-name-duplicate",
                                    "teleport-loop"}));
    EXPECT_EQ(m_dock->GetCountText(), "Problems: 4 (2 errors)");
    QTreeWidgetItem* missing = Row("container-missing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->text(2), QString()) << "no place on the map";
    EXPECT_EQ(missing->text(4).toStdString(), "WORLDITEM 0eed");
    EXPECT_EQ(missing->text(5).toStdString(), "1");
    // Kept to compare exactly: a row without a place must leave the view where it is, not take it
    // to 0,0.
    const CPointMap centre = App().GetView()->GetCenter();
    emit m_dock->GetList().itemDoubleClicked(missing, 0);
    EXPECT_EQ(App().GetView()->GetCenter(), centre) << "nowhere to go";

    // A map script load checks everything afresh, the world script's objects too.
    ASSERT_TRUE(g_World.LoadMapScript(WriteMapScript("clean.scp", "[AREA A]\nRECT=0,0,9,9\nP=5,5\n[EOF]\n")
                                          .toLocal8Bit()
                                          .constData()));
    // The map's own problems went with the old map, but the world objects were not reloaded, so
    // their problem stays until they are cleared.
    EXPECT_EQ(Kinds(), QStringList({"container-missing"}));
    g_World.ClearWorldObjects();
    EXPECT_EQ(Kinds(), QStringList());
    EXPECT_EQ(m_dock->GetCountText(), "No problems");
}
