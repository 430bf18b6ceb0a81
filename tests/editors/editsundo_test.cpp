// Every edit the editor windows make is one step of the undo stack: undone, the saved script is
// the one from before; redone, the one from after.
#include "editors/editorfixture.h"
#include "editors/editorworld.h"
#include "editors/regiontreewidget.h"
#include "world/mapsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

namespace {

using Dlg = CRegionLabelDlg;

class EditsUndo : public EditorTest
{
protected:
    // Callers name a region as it stands before the edit: the item is looked up when the edit
    // runs, because every case loads the map again. The region must exist, as the result of
    // FindRegion is used unchecked.
    static QTreeWidgetItem* Entry(const char* region)
    {
        return static_cast<QTreeWidgetItem*>(FindRegion(region)->GetTreeItem());
    }
    // A missing entry is reported as a fatal failure here, before front() could be called on an
    // empty list.
    void OpenTeleport(const char* entry)
    {
        m_teleportList.show();
        const auto found = m_teleportList.GetList()->findItems(QLatin1String(entry), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        // Making the row current is what puts the teleporter into the edit dialog: the Teleport OK
        // case types into that dialog without opening it itself. The same row is the one the list
        // window's Delete button acts on.
        m_teleportList.GetList()->setCurrentItem(found.front());
    }
};

TEST_F(EditsUndo, EachEditIsOneStepBackToTheSavedScript)
{
    // An edit has to leave exactly one command on the stack, however many controls it touches.
    // Cases that need no preparation leave out the last member and get the empty lambda.
    struct CCase
    {
        const char* name;
        std::function<void()> edit;
        std::function<void()> prepare = [] {}; // before the script to come back to is saved
    };
    const CCase cases[] = {
        {"Region OK with every field",
         [this] {
             // Eight changes (group, name, DEFNAME, two boxes, class, extra tags, point) go in
             // through a single OK and must come out as a single undo step.
             m_regionDialog.ShowRegion(FindRegion("Town"));
             Control<QComboBox>(m_regionDialog, Dlg::kGroupId)->setEditText(QStringLiteral("Ports"));
             Control<QLineEdit>(m_regionDialog, Dlg::kNameId)->setText(QStringLiteral("Capital"));
             Control<QLineEdit>(m_regionDialog, Dlg::kDefNameId)->setText(QStringLiteral("c_def"));
             Control<QCheckBox>(m_regionDialog, 2250)->setChecked(false);
             Control<QCheckBox>(m_regionDialog, 2260)->setChecked(true);
             auto* classes = Control<QComboBox>(m_regionDialog, Dlg::kClassId);
             // Found by its text, since the list is sorted by name and a row says nothing about
             // the class number.
             classes->setCurrentIndex(classes->findText(QStringLiteral("Bank")));
             Control<QPlainTextEdit>(m_regionDialog, Dlg::kExtraTagsId)->setPlainText(QStringLiteral("TAG.x=one\nEVENTS=e_port"));
             // Set Point reads the view's current point, so it is placed before the click.
             m_view.currentPoint = CPointMap(33, 34, 2);
             Click(m_regionDialog, Dlg::kSetPointId);
             Click(m_regionDialog, Dlg::kOkId);
         }},
        {"Add Rect",
         [this] {
             m_regionDialog.ShowRegion(FindRegion("Town"));
             m_view.selStart = CPointMap(60, 60);
             m_view.selEnd = CPointMap(70, 80);
             // The selection is written straight into the view's members, so the dialog is told to
             // work out its button states again before Add Rect is clicked.
             m_regionDialog.UpdateButtons();
             Click(m_regionDialog, Dlg::kAddRectId);
         }},
        {"Delete Rect",
         [this] {
             // Inn has two rectangles. A region with a single one, such as Town, has Delete Rect
             // disabled.
             m_regionDialog.ShowRegion(FindRegion("Inn"));
             Click(m_regionDialog, Dlg::kDeleteRectId);
         }},
        {"Delete Region in the dialog",
         [this] {
             m_regionDialog.ShowRegion(FindRegion("Harbour"));
             Click(m_regionDialog, Dlg::kDeleteRegionId);
         }},
        {"rename a region in the tree", [this] { m_tree.show(); EditTreeLabel(Entry("Wilds"), QStringLiteral("Moor")); }},
        {"rename a group in the tree",
         [this] {
             m_tree.show();
             EditTreeLabel(static_cast<QTreeWidgetItem*>(g_World.m_GroupList.FindGroup("Towns")->GetTreeItem()),
                            QStringLiteral("Cities"));
         }},
        {"drop a region out of its group", [this] { m_tree.show(); m_tree.OnRegionDropped(Entry("Town"), nullptr); }},
        {"drop the last region out of a group", [this] { m_tree.OnRegionDropped(Entry("Harbour"), Entry("Wilds")); },
         [this] {
             m_tree.show();
             m_tree.OnRegionDropped(Entry("Town"), nullptr);
             // The drop above is a step of its own. Clearing the stack keeps its effect but
             // forgets the command, so the count after the edit is 1 and not 2, and undo stops at
             // the script with Harbour alone in the group.
             m_doc.GetUndoStack().clear();
         }},
        {"New Area in the tree",
         [this] {
             m_tree.show();
             m_view.selStart = CPointMap(700, 700);
             m_view.selEnd = CPointMap(720, 710);
             m_tree.UpdateButtons();
             Click(m_tree, CRegionLabelsDlg::kNewAreaId);
         }},
        {"Delete in the tree",
         [this] {
             m_tree.show();
             // Delete works on the tree's current item.
             m_tree.GetTree()->setCurrentItem(Entry("Inn"));
             Click(m_tree, CRegionLabelsDlg::kDeleteId);
         }},
        {"Teleport OK",
         [this] {
             OpenTeleport("Gate");
             Control<QLineEdit>(m_teleportDialog, CTeleportDlg::kNameId)->setText(QStringLiteral("North Gate"));
             Control<QLineEdit>(m_teleportDialog, CTeleportDlg::kSourceId)->setText(QStringLiteral("800,900,3"));
             Control<QLineEdit>(m_teleportDialog, CTeleportDlg::kDestId)->setText(QStringLiteral("310,320"));
             Click(m_teleportDialog, CTeleportDlg::kOkId);
         }},
        {"Teleport Delete in the edit dialog",
         [this] {
             OpenTeleport("Gate");
             Click(m_teleportDialog, CTeleportDlg::kDeleteId);
         }},
        {"Teleports Add",
         [this] {
             m_teleportList.show();
             m_view.currentPoint = CPointMap(1000, 1000, 5);
             Click(m_teleportList, CTeleportsDlg::kAddId);
         }},
        {"Teleports Delete",
         [this] {
             // The entry comes from the loaded map and not from the Add case before it, whose
             // teleporter went with the reload.
             OpenTeleport("new teleport");
             Click(m_teleportList, CTeleportsDlg::kDeleteId);
         }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The windows belong to the fixture and outlive a case, so they are closed before the next
        // load. The list's type is spelled out because pointers to different window classes give
        // no common type to deduce.
        for (QWidget* window : std::initializer_list<QWidget*>{&m_regionDialog, &m_tree, &m_teleportDialog, &m_teleportList})
            window->hide();
        ASSERT_TRUE(LoadMap(kEditorWorld));
        c.prepare();
        const std::string before = SaveMap("before.scp");
        c.edit();
        // Counts from the stack as the load, or prepare, left it: empty. An assertion failing here
        // ends the whole test, so later cases do not run.
        ASSERT_EQ(m_doc.GetUndoStack().count(), 1) << "one step";
        ASSERT_TRUE(m_refusals.isEmpty()) << m_refusals.join(QLatin1Char('|')).toStdString();
        const std::string after = SaveMap("after.scp");
        // Without this, a command that changes nothing would pass the undo and redo comparisons
        // below.
        EXPECT_NE(after, before);
        ASSERT_TRUE(m_doc.Undo());
        EXPECT_EQ(SaveMap("undone.scp"), before);
        ASSERT_TRUE(m_doc.Redo());
        EXPECT_EQ(SaveMap("redone.scp"), after);
    }
}

} // namespace
