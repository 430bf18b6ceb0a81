/*
 * Runs the editor windows inside the started application, on a script with one region and one
 * teleporter. Tests send command ids to the main frame or call the map view, then check that the
 * region tree, the teleport list, the edit dialogs and the view agree. A selection travels both
 * ways: from the view into the dialogs and lists, and from a list row back to the view. The
 * records live in the global g_World, so the windows are compared by the record pointers they
 * hold.
 */
#include "app/commandids.h"
#include "app/editorwindows.h"
#include "app/mainframe.h"
#include "app/vornmapview.h"
#include "appfixture.h"
#include "document/mapdocument.h"
#include "editors/regiontreewidget.h"
#include "world/cworldmodel.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

// The counts below rest on this script: the one teleporter is row 0 of the list, so an added one
// makes 2 and deleting it leaves 0. The undo test needs the GROUP line, because it takes the
// region out of that group and expects it back.
const char* const kTownMap = "[AREA Town]\nRECT=100,100,200,180\nP=150,140,0,0\nGROUP=Towns\n"
                             "[TELEPORTERS]\n300,300,0,0=400,400,0,0=Door\n[EOF]\n";

class EditorWindowsTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteClient();
        // The client files have to be written before this call, since the command line names their
        // folder. A failed ASSERT in SetUp keeps the test body from running, so the tests can use
        // the pointers set below.
        ASSERT_TRUE(Start({"--client-dir", ClientDir(), WriteMapScript("talmormap.scp", kTownMap)}));
        m_frame = App().GetMainFrame();
        m_frame->show();
        m_editors = App().GetEditorWindows();
        ASSERT_NE(m_editors, nullptr);
    }
    // The script has a single AREA, so the head of the region list is that region.
    static CRegionLabel* Town() { return g_World.GetRegionHead(); }
    CVornMapView& View() { return *App().GetView(); }

    CMainFrame* m_frame = nullptr;
    CEditorWindows* m_editors = nullptr;
};

TEST_F(EditorWindowsTest, FindDupesSaysNoneOverTheWindowThatAsked)
{
    // The tree's message is owned by the tree, so it shows over it, wherever the tree stands.
    App().SetMessageHandler({});
    QWidget* owner = nullptr;
    QString text;
    // Has to be queued before the click: the box runs its own event loop inside mouseClick(),
    // which returns only once the box is accepted. If no box comes up, text stays empty and the
    // check below fails.
    QTimer::singleShot(0, [&owner, &text]() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            owner = box->parentWidget();
            text = box->text();
            box->accept();
        }
    });
    ASSERT_TRUE(m_frame->OnCommand(Cmd::RegionLabels));
    // The button's object name is its numeric id written in decimal.
    QTest::mouseClick(m_editors->GetRegionTree().findChild<QWidget*>(QString::number(CRegionLabelsDlg::kFindDupesId)),
                      Qt::LeftButton);
    EXPECT_EQ(text, QStringLiteral("No duplicate items"));
    EXPECT_EQ(owner, &m_editors->GetRegionTree());
}

TEST_F(EditorWindowsTest, TheToolWindowCommandsOpenAndCloseTheTreeAndTheList)
{
    for (int id : {Cmd::RegionLabels, Cmd::TeleportLabels}) {
        // The two getters return different classes, so both arms are cast to QWidget& to give the
        // conditional one type.
        QWidget& window = id == Cmd::RegionLabels ? static_cast<QWidget&>(m_editors->GetRegionTree())
                                                  : static_cast<QWidget&>(m_editors->GetTeleportList());
        QAction* action = m_frame->GetAction(id);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isEnabled());
        ASSERT_TRUE(m_frame->OnCommand(id));
        EXPECT_TRUE(window.isVisible()) << id;
        EXPECT_TRUE(App().IsToolWindowOpen(id));
        EXPECT_TRUE(action->isChecked());
        ASSERT_TRUE(m_frame->OnCommand(id));
        EXPECT_FALSE(window.isVisible()) << id;
        EXPECT_FALSE(action->isChecked());
        // Closed from the window itself (Esc): the check mark follows too.
        ASSERT_TRUE(m_frame->OnCommand(id));
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(action->isChecked());
    }
}

TEST_F(EditorWindowsTest, TheViewsSelectionReachesTheDialogs)
{
    ASSERT_TRUE(m_frame->OnCommand(Cmd::RegionLabels));
    View().SelectRegion(Town());
    EXPECT_EQ(m_editors->GetRegionDialog().GetRegion(), Town());
    EXPECT_EQ(m_editors->GetRegionTree().GetSelectedRegion(), Town());

    ASSERT_TRUE(m_frame->OnCommand(Cmd::TeleportLabels));
    CTeleport* door = g_World.FindTeleport(CPointMap(300, 300));
    View().SelectTeleport(door, true, true);
    EXPECT_EQ(m_editors->GetTeleportDialog().GetTeleport(), door);
    EXPECT_EQ(m_editors->GetTeleportList().GetSelectedTeleport(), door);
    // The list tells the view, which shows it in the edit dialog again.
    m_editors->GetTeleportDialog().hide();
    // Row 0 is already selected through the view. Clearing it first makes setCurrentRow() a real
    // change of selection, which is what the list reports.
    m_editors->GetTeleportList().GetList()->clearSelection();
    m_editors->GetTeleportList().GetList()->setCurrentRow(0);
    EXPECT_EQ(View().SelectedTeleport, door);
    EXPECT_EQ(m_editors->GetTeleportDialog().GetTeleport(), door);
}

TEST_F(EditorWindowsTest, AddTeleportOpensTheEditDialogAndTheListAddsIt)
{
    ASSERT_TRUE(m_frame->OnCommand(Cmd::TeleportLabels));
    View().CurrentPoint = CPointMap(500, 500);
    // The point was assigned straight to the view's member, so the action states are brought up to
    // date by hand before the command is sent.
    m_frame->RefreshActionStates();
    ASSERT_TRUE(m_frame->OnCommand(Cmd::AddTeleport));
    CTeleport* added = g_World.FindTeleport(CPointMap(500, 500));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(m_editors->GetTeleportDialog().GetTeleport(), added);
    EXPECT_EQ(View().SelectedTeleport, added);
    EXPECT_EQ(m_editors->GetTeleportList().GetList()->count(), 2);
}

TEST_F(EditorWindowsTest, DeletingTheSelectedTeleportFromTheEditDialogClearsTheViewsSelection)
{
    ASSERT_TRUE(m_frame->OnCommand(Cmd::TeleportLabels));
    CTeleport* door = g_World.FindTeleport(CPointMap(300, 300));
    View().SelectTeleport(door, true, true);
    // Without a selection to begin with, the null check after the delete would prove nothing.
    ASSERT_EQ(View().SelectedTeleport, door);
    m_editors->GetTeleportDialog().OnDelete();
    EXPECT_FALSE(m_editors->GetTeleportDialog().isVisible());
    EXPECT_EQ(View().SelectedTeleport, nullptr);
    EXPECT_EQ(m_editors->GetTeleportList().GetList()->count(), 0);
}

TEST_F(EditorWindowsTest, CtrlZInAnEditorWindowUndoesTheEdit)
{
    ASSERT_TRUE(m_frame->OnCommand(Cmd::RegionLabels));
    CRegionLabelsDlg& tree = m_editors->GetRegionTree();
    auto* entry = static_cast<QTreeWidgetItem*>(Town()->GetTreeItem());
    ASSERT_NE(entry, nullptr);
    tree.OnRegionDropped(entry, nullptr); // out of its group
    ASSERT_EQ(Town()->GetGroup(), nullptr);
    tree.activateWindow();
    // Shortcuts are matched against the active window, and activation may arrive late, so the keys
    // wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tree));
    QTest::keyClick(tree.GetTree(), Qt::Key_Z, Qt::ControlModifier);
    // Has to be an ASSERT, as the next check dereferences the group.
    ASSERT_NE(Town()->GetGroup(), nullptr) << "undone from the tree window";
    EXPECT_EQ(Town()->GetGroup()->GetName().Str(), "Towns");
    QTest::keyClick(tree.GetTree(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Town()->GetGroup(), nullptr) << "and redone";
}

} // namespace
