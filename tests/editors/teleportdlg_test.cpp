/*
 * Drives the teleporter list and its edit dialog together on a loaded map. Selecting an entry in
 * the list opens the edit dialog on that teleporter, and OK applies the fields as an undoable edit
 * and closes the dialog. The tests then read the list's texts and selection, the world's
 * teleporters, the undo stack and what the view recorded. Several reopen an entry after OK,
 * because OK leaves the list without a selection.
 */
#include "editors/editorfixture.h"
#include "editors/editorworld.h"
#include "editors/reportlistwindow.h"
#include "document/teleportendcommand.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

using List = CTeleportsDlg;
using Edit = CTeleportDlg;

// Loads the map but leaves the list closed, so each test shows it itself or through Open. The
// tests rely on a teleporter named Gate from (20,20) to (300,300) and an unnamed one at (40,40).
class Teleports : public EditorTest
{
protected:
    void SetUp() override { ASSERT_TRUE(LoadMap(kEditorWorld)); }

    // The texts are taken in list order, so a comparison with this result also checks the sorting.
    QStringList Entries() const
    {
        QStringList texts;
        for (int i = 0; i < m_teleportList.GetList()->count(); ++i)
            texts << m_teleportList.GetList()->item(i)->text();
        return texts;
    }
    QListWidgetItem* EntryOf(const QString& text) const
    {
        const QList<QListWidgetItem*> found = m_teleportList.GetList()->findItems(text, Qt::MatchExactly);
        // Gives null when no entry has the text, and the first one if several do. The match is
        // exact, including case.
        return found.isEmpty() ? nullptr : found.front();
    }
    QLineEdit* Field(int id) { return Control<QLineEdit>(m_teleportDialog, id); }
    // Making the entry current is what opens the edit dialog. The text must be in the list, as a
    // null entry would only clear the current one.
    void Open(const QString& entry)
    {
        m_teleportList.show();
        m_teleportList.GetList()->setCurrentItem(EntryOf(entry));
    }
};

TEST_F(Teleports, AnUnnamedTeleporterIsNamedInTheEditDialog)
{
    m_teleportList.show();
    // "new teleport" is only the text the list shows for a teleporter without a name; the name
    // itself stays empty, as the dialog's bare title shows.
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("Gate"), QStringLiteral("new teleport")}));
    m_teleportList.GetList()->setCurrentItem(EntryOf(QStringLiteral("new teleport")));
    ASSERT_TRUE(m_teleportDialog.isVisible()) << "selecting shows it in the edit dialog";
    CTeleport* teleport = g_World.FindTeleport(CPointMap(40, 40));
    EXPECT_EQ(m_view.selectedTeleport, teleport) << "and makes it the view's selected teleporter";
    EXPECT_EQ(m_teleportDialog.GetTeleport(), teleport);
    EXPECT_EQ(m_teleportDialog.windowTitle(), QStringLiteral("Teleport - "));
    EXPECT_FALSE(Control<QWidget>(m_teleportDialog, Edit::kOkId)->isEnabled()) << "no name yet";
    // The name is typed key by key as a user would, and OK has to become enabled on the way for
    // the click below to act.
    QTest::keyClicks(Field(Edit::kNameId), QStringLiteral("Abbey"));
    Click(m_teleportDialog, Edit::kOkId);
    EXPECT_FALSE(m_teleportDialog.isVisible());
    // The pointer was taken before OK, so this also shows that the same object was renamed rather
    // than replaced by a new one.
    EXPECT_EQ(teleport->GetName().Str(), "Abbey");
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("Abbey"), QStringLiteral("Gate")}));
    EXPECT_TRUE(m_teleportList.GetList()->selectedItems().isEmpty());
}

TEST_F(Teleports, AnEndMovedOnTheMapKeepsTheListsSelection)
{
    Open(QStringLiteral("Gate"));
    CTeleport* gate = g_World.FindTeleport(CPointMap(20, 20));
    ASSERT_NE(gate, nullptr);
    // The source goes from (20,20) to (25,20), then the destination from (300,300) to (305,300).
    // The commands go straight to the document and bypass both dialogs, so the list learns of the
    // moves only from the document's change.
    for (CTeleportEndCommand::End end : {CTeleportEndCommand::Source, CTeleportEndCommand::Dest}) {
        const CPointMap before = end == CTeleportEndCommand::Source ? gate->GetSource() : gate->GetDest();
        ASSERT_TRUE(m_doc.Push(new CTeleportEndCommand(m_doc, gate, end, before, CPointMap(before.x + 5, before.y))));
        EXPECT_EQ(m_teleportList.GetSelectedTeleport(), gate) << end;
        EXPECT_TRUE(Control<QWidget>(m_teleportList, List::kGoDstId)->isEnabled()) << end;
    }
    // Takes back the destination's move only; the source stays at (25,20).
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(m_teleportList.GetSelectedTeleport(), gate);

    // OK of the edit dialog puts the entry in place anew, not selected, even without a new name;
    // the rename undone takes its sorted place again and keeps the selection.
    Field(Edit::kNameId)->setText(QStringLiteral("Arch"));
    Click(m_teleportDialog, Edit::kOkId);
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("Arch"), QStringLiteral("new teleport")}));
    EXPECT_EQ(m_teleportList.GetSelectedTeleport(), nullptr);
    // The entry is selected again because OK dropped the selection, and the undo needs one that it
    // can be seen to keep.
    Open(QStringLiteral("Arch"));
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("Gate"), QStringLiteral("new teleport")}));
    EXPECT_EQ(m_teleportList.GetSelectedTeleport(), gate);
    // The destination is changed while the name stays Gate, to show that the selection goes even
    // when the entry's text does not change.
    Field(Edit::kDestId)->setText(QStringLiteral("301,300"));
    Click(m_teleportDialog, Edit::kOkId);
    EXPECT_EQ(m_teleportList.GetSelectedTeleport(), nullptr);
}

TEST_F(Teleports, AnEmptyListHasOnlyAddAndFindDupes)
{
    // A script with only its end marker loads as a world without teleporters.
    ASSERT_TRUE(LoadMap(std::string("[EOF]\n")));
    m_teleportList.show();
    EXPECT_EQ(m_teleportList.GetList()->count(), 0);
    // These four act on a selected teleporter and there is none. The two below need no selection.
    for (int id : {List::kGoSrcId, List::kGoDstId, List::kEditId, List::kDeleteId})
        EXPECT_FALSE(Control<QWidget>(m_teleportList, id)->isEnabled()) << id;
    for (int id : {List::kAddId, List::kFindDupesId})
        EXPECT_TRUE(Control<QWidget>(m_teleportList, id)->isEnabled()) << id;
}

TEST_F(Teleports, ListCommands)
{
    Open(QStringLiteral("Gate"));
    Click(m_teleportList, List::kGoSrcId);
    Click(m_teleportList, List::kGoDstId);
    ASSERT_EQ(m_view.centres.size(), 2u);
    EXPECT_EQ(m_view.centres[0].point, CPointMap(20, 20));
    EXPECT_EQ(m_view.centres[1].point, CPointMap(300, 300));
    EXPECT_TRUE(m_view.centres[0].tellClient && m_view.centres[1].tellClient);
    // A double click centres on the source, like the go-to-source button. The signal is emitted
    // directly, so no mouse position has to be worked out.
    emit m_teleportList.GetList()->itemDoubleClicked(EntryOf(QStringLiteral("Gate")));
    ASSERT_EQ(m_view.centres.size(), 3u);
    EXPECT_EQ(m_view.centres[2].point, CPointMap(20, 20));

    // Add takes the view's current point as the source of the new teleporter.
    m_view.currentPoint = CPointMap(70, 80, 3);
    Click(m_teleportList, List::kAddId);
    CTeleport* added = g_World.FindTeleport(CPointMap(70, 80));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(m_teleportDialog.GetTeleport(), added) << "the edit dialog opens on a new teleporter";
    EXPECT_EQ(Entries().size(), 3);

    // Adding moved the edit dialog to the new teleporter, so Gate is selected again before Delete.
    Open(QStringLiteral("Gate"));
    Click(m_teleportList, List::kDeleteId);
    EXPECT_EQ(g_World.FindTeleport(CPointMap(20, 20)), nullptr);
    EXPECT_FALSE(Entries().contains(QStringLiteral("Gate")));
    // The deletion must not leave a neighbouring entry selected, or a second click would delete
    // that one too.
    EXPECT_FALSE(Control<QWidget>(m_teleportList, List::kDeleteId)->isEnabled());
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_TRUE(Entries().contains(QStringLiteral("Gate")));
}

TEST_F(Teleports, SetSrcAndOkMovesTheSource)
{
    Open(QStringLiteral("Gate"));
    m_view.currentPoint = CPointMap(25, 26, 4);
    // The button only fills the text field. The teleporter moves when OK is clicked.
    Click(m_teleportDialog, Edit::kSetSrcId);
    EXPECT_EQ(Field(Edit::kSourceId)->text(), QStringLiteral("25,26,4"));
    Click(m_teleportDialog, Edit::kOkId);
    // The lookup goes by cell: the teleporter is found without giving its z of 4.
    CTeleport* moved = g_World.FindTeleport(CPointMap(25, 26));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetName().Str(), "Gate");
    EXPECT_EQ(moved->GetSource(), CPointMap(25, 26, 4));
    EXPECT_EQ(g_World.FindTeleport(CPointMap(20, 20)), nullptr);
}

TEST_F(Teleports, PointTexts)
{
    // One pair of typed points. For a refused row refusedField is the id of the field that must
    // show the reason, and the expected points are left empty because they are not read.
    struct CCase
    {
        QString source, dest;
        CPointMap expectedSource, expectedDest;
        int refusedField; // 0: taken
    };
    // Reading "7" after the source (21,22) changes x alone and gives (7,22). With three numbers
    // the fourth part becomes 0, so the last row's destination does not take the source's 255. As
    // for wrapping, 70000 would become 4464 in 16 bits, 300 would become 44 in 8 bits, and
    // 4294967597 would become 301 in 32 bits, a value that looks quite valid.
    const CCase cases[] = {
        // Parts missing from the destination keep the source's; a text with two numbers resets z.
        {QStringLiteral("20,20,5"), QStringLiteral("301,302"), CPointMap(20, 20, 5), CPointMap(301, 302, 0), 0},
        {QStringLiteral("21,22"), QStringLiteral("7"), CPointMap(21, 22), CPointMap(7, 22), 0},
        {QStringLiteral("0,20"), QStringLiteral("300,300"), {}, {}, Edit::kSourceId},
        {QStringLiteral("abc"), QStringLiteral("300,300"), {}, {}, Edit::kSourceId},
        {QStringLiteral("40,40"), QStringLiteral("300,300"), {}, {}, Edit::kSourceId}, // the other one's cell
        {QStringLiteral("20,20"), QStringLiteral("300,4096"), {}, {}, Edit::kDestId},
        // A number too large for its part is refused, not taken as the number it wraps to.
        {QStringLiteral("70000,20"), QStringLiteral("300,300"), {}, {}, Edit::kSourceId},
        {QStringLiteral("20,20,300"), QStringLiteral("300,300"), {}, {}, Edit::kSourceId},
        {QStringLiteral("20,20"), QStringLiteral("300,300,0,256"), {}, {}, Edit::kDestId},
        {QStringLiteral("20,20"), QStringLiteral("300,4294967597"), {}, {}, Edit::kDestId},
        {QStringLiteral("20,20,-126,255"), QStringLiteral("300,300,126"), CPointMap(20, 20, -126, 255),
         CPointMap(300, 300, 126, 0), 0},
    };
    for (const CCase& c : cases) {
        // A fresh map puts Gate back at (20,20) and empties the undo stack, which the checks of a
        // refused row count on.
        ASSERT_TRUE(LoadMap(kEditorWorld));
        Open(QStringLiteral("Gate"));
        // Kept from before the click, so the same object can be examined whether the dialog closes
        // or stays open.
        CTeleport* gate = m_teleportDialog.GetTeleport();
        ASSERT_NE(gate, nullptr);
        Field(Edit::kSourceId)->setText(c.source);
        Field(Edit::kDestId)->setText(c.dest);
        Click(m_teleportDialog, Edit::kOkId);
        const std::string what = (c.source + QLatin1Char('=') + c.dest).toStdString();
        if (c.refusedField == 0) {
            EXPECT_FALSE(m_teleportDialog.isVisible()) << what;
            EXPECT_EQ(gate->GetSource(), c.expectedSource) << what;
            EXPECT_EQ(gate->GetDest(), c.expectedDest) << what;
            continue;
        }
        EXPECT_TRUE(m_teleportDialog.isVisible()) << what;
        // The reason must stand at the field that was refused, so an error in the destination is
        // not reported at the source.
        EXPECT_FALSE(Reason(m_teleportDialog, c.refusedField).isEmpty()) << what;
        EXPECT_EQ(Field(Edit::kSourceId)->text(), c.source) << "the user's text stays";
        EXPECT_EQ(gate->GetSource(), CPointMap(20, 20)) << what;
        EXPECT_EQ(m_doc.GetUndoStack().count(), 0) << what;
    }
}

TEST_F(Teleports, DeleteFromTheEditDialog)
{
    Open(QStringLiteral("Gate"));
    Click(m_teleportDialog, Edit::kDeleteId);
    EXPECT_FALSE(m_teleportDialog.isVisible());
    // The dialog lets go of the pointer as well as closing, so it does not keep a teleporter that
    // has left the world.
    EXPECT_EQ(m_teleportDialog.GetTeleport(), nullptr);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("new teleport")});
}

TEST_F(Teleports, EscClosesTheEditDialogWithoutApplying)
{
    Open(QStringLiteral("Gate"));
    Field(Edit::kNameId)->setText(QStringLiteral("Other"));
    // The key goes to the field being edited, so Escape has to work from inside a text field with
    // unsaved text in it.
    QTest::keyClick(Field(Edit::kNameId), Qt::Key_Escape);
    EXPECT_FALSE(m_teleportDialog.isVisible());
    EXPECT_EQ(g_World.FindTeleport(CPointMap(20, 20))->GetName().Str(), "Gate");
}

TEST_F(Teleports, TheEditDialogFollowsAnUndo)
{
    Open(QStringLiteral("Gate"));
    Field(Edit::kNameId)->setText(QStringLiteral("Portal"));
    Click(m_teleportDialog, Edit::kOkId);
    // OK closed the dialog, so it is opened again under the new name. The undo then runs while the
    // dialog shows the teleporter, and the name field has to be refilled.
    Open(QStringLiteral("Portal"));
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(Field(Edit::kNameId)->text(), QStringLiteral("Gate"));
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("Gate"), QStringLiteral("new teleport")}));
}

TEST_F(Teleports, FindDupesWithNoneSaysSo)
{
    m_teleportList.show();
    Click(m_teleportList, List::kFindDupesId);
    ASSERT_EQ(m_view.messages.size(), 1u);
    EXPECT_EQ(m_view.messages[0], QStringLiteral("No duplicate items"));
    EXPECT_EQ(m_teleportList.findChild<CReportListWindow*>(), nullptr);
}

// A pair counts only if both name and destination are equal. The unnamed one at (40,40) shares
// just the destination and the one at (50,50) just the name, so three copies remain and make three
// pairs.
TEST_F(Teleports, FindDupesReportsCopiesOnePairALine)
{
    // Three copies of Gate (same name, same destination), an unnamed one and a Gate elsewhere.
    ASSERT_TRUE(LoadMap(std::string("[TELEPORTERS]\n20,20=300,300=Gate\n900,20=300,300=Gate\n"
                                    "30,500=300,300=Gate\n40,40=300,300\n50,50=301,300=Gate\n[EOF]\n")));
    m_teleportList.show();
    Click(m_teleportList, List::kFindDupesId);
    auto* report = m_teleportList.findChild<CReportListWindow*>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle(), QStringLiteral("List of dupe teleports."));
    QStringList lines;
    for (int i = 0; i < report->count(); ++i)
        lines << report->item(i)->text();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Dupe teleport 'Gate' (20,20) with (900,20) = (300,300)"),
                                  QStringLiteral("Dupe teleport 'Gate' (20,20) with (30,500) = (300,300)"),
                                  QStringLiteral("Dupe teleport 'Gate' (900,20) with (30,500) = (300,300)")}));
    // The third line is the pair (900,20) with (30,500); the double click goes to the source of
    // the first one named.
    emit report->itemDoubleClicked(report->item(2));
    ASSERT_EQ(m_view.centres.size(), 1u);
    EXPECT_EQ(m_view.centres[0].point, CPointMap(900, 20));
}

} // namespace
