/*
 * Drives the region tree dialog and the duplicate-region search against a small world loaded from
 * script text. The dialog tests act through button clicks, label edits or direct calls such as
 * OnRegionDropped, then compare the tree, written out as one line of text, with the expected line.
 * The undo stack, the recording view and the region dialog show the side effects of a command.
 * Tree entries are reached through pointers kept in the regions and groups, so a map must be
 * loaded and the tree shown before an entry is looked up. The later tests call the duplicate
 * search directly on the global world, without a dialog.
 */
#include "editors/editorfixture.h"
#include "editors/editorworld.h"
#include "editors/regiondupes.h"
#include "editors/regiontreewidget.h"
#include "editors/reportlistwindow.h"
#include "world/mapsettings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

using Tree = CRegionLabelsDlg;

// Reads and drives the open tree for the tests below. The expected shapes rest on kEditorWorld
// having Inn and Wilds without a group, and Harbour and Town in the group Towns.
class RegionTree : public EditorTest
{
protected:
    void SetUp() override
    {
        // The map is loaded before the tree is shown, because opening the tree makes the entries
        // from the world. A failed load ends SetUp here, and GoogleTest then skips the test body.
        ASSERT_TRUE(LoadMap(kEditorWorld));
        m_tree.show();
    }

    // The tree as text: top-level entries in order, a group's members in brackets.
    QString Shape() const
    {
        QStringList top;
        for (int i = 0; i < m_tree.GetTree()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = m_tree.GetTree()->topLevelItem(i);
            QString text = item->text(0);
            // Only a group's entry gets brackets, so a group left without members would read
            // "Towns[]" and could not be mistaken for an ungrouped region.
            if (CRegionTreeWidget::GetGroup(item) != nullptr) {
                QStringList members;
                for (int j = 0; j < item->childCount(); ++j)
                    members << item->child(j)->text(0);
                text += QStringLiteral("[%1]").arg(members.join(QLatin1Char(',')));
            }
            top << text;
        }
        // Entries are parted by a space, which names may contain as well: "Inn New Room
        // Towns[...]" holds three top-level entries, not four.
        return top.join(QLatin1Char(' '));
    }
    static QTreeWidgetItem* Entry(const char* region)
    {
        // The region must exist, since the result of FindRegion is used unchecked. With the tree
        // hidden this gives null. A pointer from here is good only until the map is loaded again,
        // so look the entry up anew after each load.
        return static_cast<QTreeWidgetItem*>(FindRegion(region)->GetTreeItem());
    }
    static QTreeWidgetItem* GroupEntry(const char* group)
    {
        // The same conditions hold as for Entry. A group that has lost its last region is no
        // longer in the list, and this line would then go through a null pointer.
        return static_cast<QTreeWidgetItem*>(g_World.m_GroupList.FindGroup(group)->GetTreeItem());
    }
    void Select(const char* region) { m_tree.GetTree()->setCurrentItem(Entry(region)); }
};

TEST_F(RegionTree, OpeningListsGroupsAndRegionsSorted)
{
    EXPECT_EQ(Shape(), QStringLiteral("Inn Towns[Harbour,Town] Wilds"));
    EXPECT_EQ(m_tree.windowTitle(), QStringLiteral("Talmor Regions"));
    EXPECT_FALSE(m_tree.windowIcon().isNull());
    // Closing forgets the entries; opening makes them again.
    m_tree.hide();
    EXPECT_EQ(FindRegion("Town")->GetTreeItem(), nullptr);
    EXPECT_EQ(g_World.m_GroupList.FindGroup("Towns")->GetTreeItem(), nullptr);
    m_tree.show();
    EXPECT_EQ(Shape(), QStringLiteral("Inn Towns[Harbour,Town] Wilds"));
}

TEST_F(RegionTree, ButtonsFollowTheSelection)
{
    // Looks the button up by its id at each call, so one lambda serves to read the state before
    // and after a change of selection.
    auto enabled = [this](int id) { return Control<QWidget>(m_tree, id)->isEnabled(); };
    EXPECT_FALSE(enabled(Tree::kGotoId));
    EXPECT_FALSE(enabled(Tree::kEditId));
    EXPECT_FALSE(enabled(Tree::kDeleteId));
    EXPECT_FALSE(enabled(Tree::kNewAreaId)) << "the view's selection is a point";
    EXPECT_TRUE(enabled(Tree::kFindDupesId));
    m_tree.GetTree()->setCurrentItem(GroupEntry("Towns"));
    EXPECT_FALSE(enabled(Tree::kGotoId)) << "a group is no region";
    Select("Town");
    EXPECT_TRUE(enabled(Tree::kGotoId));
    EXPECT_TRUE(enabled(Tree::kEditId));
    EXPECT_TRUE(enabled(Tree::kDeleteId));
    // Moving one corner turns the selected point into an area. The test writes the view's field
    // directly, which tells the tree nothing, so UpdateButtons has to be called before the buttons
    // are read.
    m_view.selEnd = CPointMap(150, 160);
    m_tree.UpdateButtons();
    EXPECT_TRUE(enabled(Tree::kNewAreaId));
    EXPECT_TRUE(enabled(Tree::kNewRoomId));
}

TEST_F(RegionTree, CommandsOnTheSelectedRegion)
{
    Select("Town");
    Click(m_tree, Tree::kGotoId);
    // Stops the test if the click did not centre the view exactly once, because the next lines
    // index the first record.
    ASSERT_EQ(m_view.centres.size(), 1u);
    EXPECT_EQ(m_view.centres[0].point, CPointMap(30, 30, 5));
    EXPECT_TRUE(m_view.centres[0].tellClient);
    Click(m_tree, Tree::kEditId);
    EXPECT_EQ(m_regionDialog.GetRegion(), FindRegion("Town"));
    Click(m_tree, Tree::kDeleteId);
    EXPECT_EQ(FindRegion("Town"), nullptr);
    // The region dialog was showing Town. It must close with the deletion, or it would go on
    // editing a region that is no longer in the world.
    EXPECT_FALSE(m_regionDialog.isVisible());
    EXPECT_EQ(Shape(), QStringLiteral("Inn Towns[Harbour] Wilds"));
    // One undo step restores both the region and its membership in Towns.
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(Shape(), QStringLiteral("Inn Towns[Harbour,Town] Wilds"));
}

TEST_F(RegionTree, NewAreaFromTheSelectionOpensTheRegionDialog)
{
    // Both corners are set, so the test does not depend on the fixture's selection. UpdateButtons
    // then enables the button, as a click on a disabled one would do nothing.
    m_view.selStart = CPointMap(500, 500);
    m_view.selEnd = CPointMap(520, 530);
    m_tree.UpdateButtons();
    Click(m_tree, Tree::kNewRoomId);
    CRegionLabel* made = FindRegion("New Room");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsRoom());
    // The command creates the region at once under a ready-made name and opens the dialog on it,
    // rather than waiting for the dialog to be accepted.
    EXPECT_EQ(m_regionDialog.GetRegion(), made);
    EXPECT_EQ(Shape(), QStringLiteral("Inn New Room Towns[Harbour,Town] Wilds"));
}

TEST_F(RegionTree, DropsMoveRegionsBetweenGroups)
{
    // One drop and its result. If onRegion is set it decides the target and onGroup is not looked
    // at. With both null the target is null, which stands for empty space.
    struct CCase
    {
        const char* name;
        const char* dragged;
        const char* onRegion; // drop target: a region entry, or
        const char* onGroup;  // a group entry, or neither (empty space)
        QString shape;
        bool edited;
    };
    const CCase cases[] = {
        {"empty space ungroups", "Harbour", nullptr, nullptr, QStringLiteral("Harbour Inn Towns[Town] Wilds"), true},
        {"a member of a group joins it", "Wilds", "Town", nullptr, QStringLiteral("Inn Towns[Harbour,Town,Wilds]"), true},
        {"its own group's entry changes nothing", "Town", nullptr, "Towns", QStringLiteral("Inn Towns[Harbour,Town] Wilds"), false},
        {"a member of its own group changes nothing", "Town", "Harbour", nullptr, QStringLiteral("Inn Towns[Harbour,Town] Wilds"), false},
        {"an ungrouped region onto another stays ungrouped", "Wilds", "Inn", nullptr, QStringLiteral("Inn Towns[Harbour,Town] Wilds"), false},
    };
    for (const CCase& c : cases) {
        // Loading again for each row gives a fresh world, an empty undo stack and a cleared
        // MapChanged, so the counts below belong to one drop alone. The load also replaces the
        // entries, so they are looked up after it.
        ASSERT_TRUE(LoadMap(kEditorWorld));
        QTreeWidgetItem* target = c.onRegion ? Entry(c.onRegion) : c.onGroup ? GroupEntry(c.onGroup) : nullptr;
        // The target's group decides, not the target itself. Wilds dropped on Town ends in Towns
        // because Town is a member; Wilds dropped on Inn stays ungrouped because Inn has no group,
        // and nothing is pushed.
        m_tree.OnRegionDropped(Entry(c.dragged), target);
        EXPECT_EQ(Shape(), c.shape) << c.name;
        EXPECT_EQ(m_doc.GetUndoStack().count(), c.edited ? 1 : 0) << c.name;
        EXPECT_EQ(g_MapSettings.MapChanged, c.edited) << c.name;
    }
}

TEST_F(RegionTree, MovingTheLastRegionOutDeletesTheGroupEntry)
{
    m_tree.OnRegionDropped(Entry("Harbour"), nullptr);
    // The first drop left Towns[Town]. Wilds has no group, so dropping Town on it takes Town out
    // too, and the group goes from the world's list as well as from the tree.
    m_tree.OnRegionDropped(Entry("Town"), Entry("Wilds"));
    EXPECT_EQ(Shape(), QStringLiteral("Harbour Inn Town Wilds"));
    EXPECT_EQ(g_World.m_GroupList.FindGroup("Towns"), nullptr);
    // Undo makes the group again, and its entry.
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(Shape(), QStringLiteral("Harbour Inn Towns[Town] Wilds"));
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(Shape(), QStringLiteral("Inn Towns[Harbour,Town] Wilds"));
}

TEST_F(RegionTree, DropPointCountsOnlyTheEntrysIconAndLabel)
{
    CRegionTreeWidget* tree = m_tree.GetTree();
    // A fixed width makes the second probe below meaningful: x = 390 is still inside the 400 wide
    // widget, yet far past the end of a short label.
    tree->resize(400, 300);
    QTreeWidgetItem* wilds = Entry("Wilds");
    const QRect row = tree->visualItemRect(wilds);
    EXPECT_EQ(tree->GetEntryAt(row.topLeft() + QPoint(4, 2)), wilds);
    // Null is also what OnRegionDropped takes as empty space, so the blank part of a row does not
    // count as that row's entry.
    EXPECT_EQ(tree->GetEntryAt(QPoint(390, row.center().y())), nullptr) << "far right of the label";
}

TEST_F(RegionTree, RenamingInPlace)
{
    // The region dialog is opened on Town first, so that the rename in the tree has a second
    // window to keep in step.
    m_regionDialog.ShowRegion(FindRegion("Town"));
    EditTreeLabel(Entry("Town"), QStringLiteral("Capital"), Qt::Key_Return);
    EXPECT_NE(FindRegion("Capital"), nullptr);
    // The renamed entry also moves, since Capital sorts before Harbour.
    EXPECT_EQ(Shape(), QStringLiteral("Inn Towns[Capital,Harbour] Wilds"));
    // The region dialog showing it is filled again.
    EXPECT_EQ(Control<QLineEdit>(m_regionDialog, CRegionLabelDlg::kNameId)->text(), QStringLiteral("Capital"));
    EXPECT_EQ(m_regionDialog.windowTitle(), QStringLiteral("Region - Area - Capital"));

    EditTreeLabel(GroupEntry("Towns"), QStringLiteral("Cities"), Qt::Key_Return);
    // The group takes its new sorted place with its members: Cities comes before Inn, while Towns
    // came after it.
    EXPECT_EQ(Shape(), QStringLiteral("Cities[Capital,Harbour] Inn Wilds"));
    EXPECT_EQ(Control<QComboBox>(m_regionDialog, CRegionLabelDlg::kGroupId)->currentText(), QStringLiteral("Cities"));
    // The saved script is searched too, because regions name their group by text and a rename that
    // changed only the tree would be lost on saving.
    EXPECT_NE(SaveMap().find("GROUP=Cities"), std::string::npos);

    // Each rename is a step of its own. The first undo gives the group its old name, the second
    // the region.
    ASSERT_TRUE(m_doc.Undo());
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(Shape(), QStringLiteral("Inn Towns[Harbour,Town] Wilds"));
    EXPECT_EQ(Control<QLineEdit>(m_regionDialog, CRegionLabelDlg::kNameId)->text(), QStringLiteral("Town"));
}

TEST_F(RegionTree, EscCancelsALabelEdit)
{
    EditTreeLabel(Entry("Town"), QStringLiteral("Capital"), Qt::Key_Escape);
    EXPECT_NE(FindRegion("Town"), nullptr);
    EXPECT_EQ(m_doc.GetUndoStack().count(), 0);
}

TEST_F(RegionTree, RefusedRenamesSayWhyAndKeepTheText)
{
    struct CCase
    {
        bool group;
        QString text;
    };
    // The rows try a bracket, a double slash and a name of blanks only on a region, and a double
    // slash on a group. A region's name stands in a header such as [AREA A], where a bracket
    // inside the name would be ambiguous.
    const CCase cases[] = {
        {false, QStringLiteral("bad]name")},
        {false, QStringLiteral("a//b")},
        {false, QStringLiteral("   ")},
        {true, QStringLiteral("x//y")},
    };
    for (const CCase& c : cases) {
        ASSERT_TRUE(LoadMap(kEditorWorld));
        EditTreeLabel(c.group ? GroupEntry("Towns") : Entry("Town"), c.text, Qt::Key_Return);
        EXPECT_EQ(m_doc.GetUndoStack().count(), 0) << c.text.toStdString();
        EXPECT_FALSE(Reason(m_tree, Tree::kTreeId).isEmpty()) << c.text.toStdString();
        // After a refusal the editor opens again holding what was typed, not the old name, so the
        // user can correct it instead of starting over.
        QLineEdit* editor = m_tree.GetTree()->GetLabelEditor();
        ASSERT_NE(editor, nullptr) << "the editor is open again";
        EXPECT_EQ(editor->text(), c.text);
        // Escape closes the reopened editor, and processing events lets queued work finish before
        // the current entry changes. Wilds is then chosen because it is neither of the renamed
        // entries, so the reason has to go.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
        m_tree.GetTree()->setCurrentItem(Entry("Wilds"));
        EXPECT_TRUE(Reason(m_tree, Tree::kTreeId).isEmpty()) << "the reason goes with the entry it was said of";
    }
}

TEST_F(RegionTree, GroupRenameToAnotherGroupsNameIsRefused)
{
    ASSERT_TRUE(LoadMap(std::string("[AREA A]\nGROUP=North\nRECT=1,1,5,5\n[AREA B]\nGROUP=South\nRECT=10,10,15,15\n[EOF]\n")));
    // The typed name differs from the existing group only in case, so the comparison must ignore
    // case. The reason is then searched for "South", which the typed "SOUTH" would not match.
    EditTreeLabel(GroupEntry("North"), QStringLiteral("SOUTH"), Qt::Key_Return);
    EXPECT_EQ(m_doc.GetUndoStack().count(), 0);
    EXPECT_TRUE(Reason(m_tree, Tree::kTreeId).contains(QStringLiteral("South")));
}

TEST_F(RegionTree, FindDupesWithNoneSaysSoAndLeavesNoWindow)
{
    Click(m_tree, Tree::kFindDupesId);
    ASSERT_EQ(m_view.messages.size(), 1u);
    EXPECT_EQ(m_view.messages[0], QStringLiteral("No duplicate items"));
    // The search goes through the tree's children, which is where the report window is found when
    // there are duplicates.
    EXPECT_EQ(m_tree.findChild<CReportListWindow*>(), nullptr);
}

TEST_F(RegionTree, FindDupesListsTheReport)
{
    ASSERT_TRUE(LoadMap(std::string("[AREA Alpha]\nRECT=0,0,10,10\nRECT=20,20,30,30\nP=100,200\n"
                                    "[AREA Beta]\nRECT=20,20,30,30\n[EOF]\n")));
    Click(m_tree, Tree::kFindDupesId);
    auto* report = m_tree.findChild<CReportListWindow*>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle(), QStringLiteral("List of dupe regions."));
    ASSERT_EQ(report->count(), 1);
    // Rectangles are counted from 0. Alpha's second one equals Beta's first, which gives "rect 1"
    // and "rect 0".
    EXPECT_EQ(report->item(0)->text(), QStringLiteral("Dupe 'Alpha' rect 1 with 'Beta' rect 0 = (20,20,30,30)"));
    EXPECT_TRUE(report->isEnabled());
    emit report->itemDoubleClicked(report->item(0));
    ASSERT_EQ(m_view.centres.size(), 1u);
    // The double click goes to the middle of the shared rectangle, (20 + 30) / 2 = 25 both ways,
    // and not to Alpha's own point (100,200).
    EXPECT_EQ(m_view.centres[0].point, CPointMap(25, 25));
}

class RegionDupes : public WorldTest
{
};

TEST_F(RegionDupes, ReportLines)
{
    struct CCase
    {
        const char* name;
        std::string script;
        std::vector<std::string> lines;
    };
    // Regions with the same rectangles conflict when linked, so the copies sit on other map planes.
    const CCase cases[] = {
        {"same name ignoring case",
         "[AREA Alpha]\nRECT=0,0,10,10\nP=100,200\n[AREA ALPHA]\nRECT=0,0,10,10\nMAPPLANE=1\n",
         {"Dupe 'Alpha' = (100,200)"}},
        {"other name",
         "[AREA Alpha]\nRECT=0,0,10,10\nP=100,200\n[AREA Beta]\nRECT=0,0,10,10\nMAPPLANE=1\n",
         {"Dupe 'Alpha' with 'Beta' = (100,200)"}},
        {"a shared rectangle",
         "[AREA Alpha]\nRECT=0,0,10,10\nRECT=20,20,30,30\n[AREA Beta]\nRECT=20,20,30,30\n",
         {"Dupe 'Alpha' rect 1 with 'Beta' rect 0 = (20,20,30,30)"}},
        {"three alike give (1,2), (1,3), (2,3)",
         "[AREA One]\nRECT=0,0,10,10\nP=5,5\n[AREA Two]\nRECT=0,0,10,10\nP=5,5,0,1\n[AREA Three]\nRECT=0,0,10,10\nP=5,5,0,2\n",
         {"Dupe 'One' with 'Two' = (5,5)", "Dupe 'One' with 'Three' = (5,5)", "Dupe 'Two' with 'Three' = (5,5,0,1)"}},
        {"none", "[AREA One]\nRECT=0,0,10,10\n[AREA Two]\nRECT=10,0,20,10\n", {}},
    };
    for (const CCase& c : cases) {
        ASSERT_TRUE(LoadMap(c.script + "[EOF]\n")) << c.name;
        std::vector<std::string> lines;
        for (const CDupeLine& line : FindRegionDupes(g_World))
            lines.push_back(line.text);
        // Comparing whole vectors checks the number and the order of the lines along with their
        // text.
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST_F(RegionDupes, ARegionWithoutRectanglesIsOnlyTheEarlierOfAPair)
{
    // Regions made in code: one whose bounding rectangle is empty.
    ASSERT_TRUE(LoadMap(std::string("[AREA Full]\nRECT=0,0,10,10\n[EOF]\n")));
    auto* empty = new CRegionLabel(REGTYPE_AREA, "Empty");
    g_World.m_RegionList.InsertAfter(empty, nullptr); // first in the list
    auto* later = new CRegionLabel(REGTYPE_AREA, "Later");
    // The tail is asked for after the first insertion, and the list now runs Empty, Full, Later.
    g_World.m_RegionList.InsertAfter(later, g_World.GetRegionTail());
    // Empty and Later both have no rectangle: the same shape, but Later is never the later region
    // of a pair, while Empty, the earliest, is compared with Full and finds nothing.
    EXPECT_TRUE(FindRegionDupes(g_World).empty());
    // Later now equals Full and comes after it, so the pair is reported. Full has no P line, and
    // its point is the middle of its rectangle, (0 + 10) / 2 = 5. Empty still matches neither.
    later->AddRect(CGRect(0, 0, 10, 10));
    std::vector<std::string> lines;
    for (const CDupeLine& line : FindRegionDupes(g_World))
        lines.push_back(line.text);
    EXPECT_EQ(lines, std::vector<std::string>{"Dupe 'Full' with 'Later' = (5,5)"});
}

} // namespace
