/*
 * Drives the region dialog through its own controls and checks what it shows, what it refuses and
 * what reaches the region. A test opens a region with ShowRegion, changes controls or the view's
 * point and selection, clicks, and then reads the dialog, the world or the undo stack. Name,
 * DEFNAME, extra tags and the point wait in the dialog until OK, while adding or deleting a
 * rectangle and deleting the region change the document at once. The map is loaded before each
 * test, and tests that load it again in a loop look their region up anew.
 */
#include "editors/editorfixture.h"
#include "document/regionpropertiescommand.h"
#include "editors/editorworld.h"
#include "editors/regionextratags.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

using Dlg = CRegionLabelDlg;

class RegionDialog : public EditorTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadMap(kEditorWorld));
        m_town = FindRegion("Town");
        m_inn = FindRegion("Inn");
        // The tests use both pointers unchecked, so a map without these regions stops here.
        ASSERT_TRUE(m_town && m_inn);
    }

    QLineEdit* Name() { return Control<QLineEdit>(m_regionDialog, Dlg::kNameId); }
    QLineEdit* DefName() { return Control<QLineEdit>(m_regionDialog, Dlg::kDefNameId); }
    QComboBox* Group() { return Control<QComboBox>(m_regionDialog, Dlg::kGroupId); }
    QComboBox* Rects() { return Control<QComboBox>(m_regionDialog, Dlg::kRectsId); }
    QComboBox* Classes() { return Control<QComboBox>(m_regionDialog, Dlg::kClassId); }
    QPlainTextEdit* ExtraTags() { return Control<QPlainTextEdit>(m_regionDialog, Dlg::kExtraTagsId); }
    QString PointText() { return Control<QLabel>(m_regionDialog, Dlg::kPointId)->text(); }
    // Gives the rectangles in the order of the list, which the tests rely on: a new one goes last,
    // and a deleted one returns to its old place on undo.
    QStringList RectTexts()
    {
        QStringList texts;
        for (int i = 0; i < Rects()->count(); ++i)
            texts << Rects()->itemText(i);
        return texts;
    }

    // Points into the map loaded by SetUp. After another LoadMap the region has to be found by
    // name again.
    CRegionLabel* m_town = nullptr;
    CRegionLabel* m_inn = nullptr;
};

TEST_F(RegionDialog, FillingShowsTheRegion)
{
    m_regionDialog.ShowRegion(m_town);
    ASSERT_TRUE(m_regionDialog.isVisible());
    // The title is made of the kind of region and its name, so a room reads "Region - Room - Inn"
    // and a rename changes it.
    EXPECT_EQ(m_regionDialog.windowTitle(), QStringLiteral("Region - Area - Town"));
    EXPECT_EQ(Group()->currentText(), QStringLiteral("Towns"));
    EXPECT_EQ(Name()->text(), QStringLiteral("Town"));
    EXPECT_EQ(DefName()->text(), QStringLiteral("a_town"));
    EXPECT_TRUE(DefName()->isEnabled());
    EXPECT_EQ(RectTexts(), QStringList{QStringLiteral("10,10,50,50")});
    EXPECT_EQ(Rects()->currentIndex(), 0);
    EXPECT_EQ(PointText(), QStringLiteral("30,30,5"));
    // RESOURCES was empty: only the EVENTS line, ended by CR LF.
    EXPECT_EQ(ExtraTags()->toPlainText(), QStringLiteral("EVENTS=e_town\n"));
    // The class number is kept as the entry's data, because the row depends on the sorting.
    EXPECT_EQ(Classes()->currentData().toInt(), 3);
    // Goes through the dialog's own table of boxes, so a box added there is checked here as well.
    // Town has two flags set, and the rest must be unticked.
    for (const Dlg::CFlagBox& flag : Dlg::kFlagBoxes) {
        auto* box = Control<QCheckBox>(m_regionDialog, flag.id);
        ASSERT_NE(box, nullptr) << flag.id;
        EXPECT_EQ(box->text(), QLatin1String(flag.text));
        EXPECT_EQ(box->isChecked(), flag.bit == REGFLAG_NOMAGIC || flag.bit == REGFLAG_GUARDED) << flag.text;
    }
}

TEST_F(RegionDialog, ExtraTagsTextEndsEachLineWithCrLf)
{
    // Asked of the formatter directly, because the text box gives its line ends back as a bare
    // line feed and would hide the carriage return.
    EXPECT_EQ(RegionExtraTags::Format(*m_town), QStringLiteral("EVENTS=e_town\r\n"));
}

TEST_F(RegionDialog, ClassListHas52EntriesSortedWithTheirIcons)
{
    m_regionDialog.ShowRegion(m_town);
    QComboBox* classes = Classes();
    ASSERT_EQ(classes->count(), 52);
    QStringList texts;
    for (int i = 0; i < classes->count(); ++i) {
        texts << classes->itemText(i);
        // Name and icon are both looked up by the class number in the entry's data. This proves
        // that sorting moved text and number together.
        const int n = classes->itemData(i).toInt();
        EXPECT_EQ(classes->itemText(i), QLatin1String(CClassIconList::GetClassName(n)));
        EXPECT_EQ(m_view.icons.GetImage(n).size(), QSize(16, 16)) << n;
    }
    QStringList sorted = texts;
    // Sorted without regard to case, as the list is expected to be; a plain comparison would put
    // capitals before small letters.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(texts, sorted);
    // "Unspecified" shows the application icon, the first of the list.
    const int unspecified = classes->findText(QStringLiteral("Unspecified"));
    ASSERT_GE(unspecified, 0);
    EXPECT_EQ(classes->itemData(unspecified).toInt(), 0);
    EXPECT_FALSE(m_view.icons.GetImage(0).isNull());
    // The entries are 3/2 of the font's height tall, at least the icon's.
    QStyleOptionViewItem option;
    // Gives the delegate the view's own font, so that the height it answers can be compared with
    // the same font's metrics.
    option.initFrom(classes->view());
    const QSize size = classes->view()->itemDelegate()->sizeHint(option, classes->model()->index(0, 0));
    // Whole-number arithmetic: a font 15 high gives 45 / 2 = 22, while one 10 high gives 15 and is
    // raised to the 16 of the icon.
    EXPECT_EQ(size.height(), std::max(option.fontMetrics.height() * 3 / 2, 16));
}

// A room has no DEFNAME to edit. OK must still work with the field disabled, and must leave the
// room's DEFNAME empty.
TEST_F(RegionDialog, ARoomShowsAnEmptyDisabledDefNameAndOkClearsIt)
{
    m_regionDialog.ShowRegion(m_inn);
    EXPECT_EQ(m_regionDialog.windowTitle(), QStringLiteral("Region - Room - Inn"));
    EXPECT_EQ(DefName()->text(), QString());
    EXPECT_FALSE(DefName()->isEnabled());
    Click(m_regionDialog, Dlg::kOkId);
    EXPECT_FALSE(m_regionDialog.isVisible());
    EXPECT_EQ(FindRegion("Inn")->GetDefName().Str(), "");
}

TEST_F(RegionDialog, OkFollowsTheName)
{
    m_regionDialog.ShowRegion(m_town);
    auto* ok = Control<QAbstractButton>(m_regionDialog, Dlg::kOkId);
    // An empty name disables OK at once, and the first typed letter enables it again, without the
    // dialog being reopened.
    Name()->clear();
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(Name(), QStringLiteral("x"));
    EXPECT_TRUE(ok->isEnabled());
}

TEST_F(RegionDialog, EnableStates)
{
    struct CCase
    {
        const char* region;
        CPointMap current;
        CPointMap selEnd; // selStart is 100,100
        bool deleteRect, setPoint, addRect;
    };
    // Town has one rectangle, which may not be deleted, while Inn has two. A default CPointMap is
    // no usable point, so Set Point is off. A selection from 100,100 to 100,100 has no area, so
    // Add Rect is off; ending at 140,120 it is on.
    const CCase cases[] = {
        {"Town", CPointMap(5, 5), CPointMap(100, 100), false, true, false},
        {"Inn", CPointMap(5, 5), CPointMap(140, 120), true, true, true},
        {"Inn", CPointMap(), CPointMap(100, 100), true, false, false},
    };
    for (const CCase& c : cases) {
        // Point and selection are set before ShowRegion, which works out the button states when it
        // fills the dialog.
        m_view.currentPoint = c.current;
        m_view.selEnd = c.selEnd;
        m_regionDialog.ShowRegion(FindRegion(c.region));
        EXPECT_EQ(Control<QWidget>(m_regionDialog, Dlg::kDeleteRectId)->isEnabled(), c.deleteRect) << c.region;
        EXPECT_EQ(Control<QWidget>(m_regionDialog, Dlg::kSetPointId)->isEnabled(), c.setPoint) << c.region;
        EXPECT_EQ(Control<QWidget>(m_regionDialog, Dlg::kAddRectId)->isEnabled(), c.addRect) << c.region;
        // These two do not depend on the point, the selection or the number of rectangles.
        EXPECT_TRUE(Control<QWidget>(m_regionDialog, Dlg::kDeleteRegionId)->isEnabled());
        EXPECT_TRUE(Control<QWidget>(m_regionDialog, Dlg::kGoToId)->isEnabled());
    }
}

TEST_F(RegionDialog, AddRectStoresOrRefusesWithAReason)
{
    struct CCase
    {
        const char* name;
        // Opposite corners of the selection, in any order: 70,60 and 60,80 are stored as
        // 60,60,70,80, with the smaller x and y first.
        CPointMap start, end;
        QStringList rects;  // the list afterwards
        bool refused;
    };
    const QString first = QStringLiteral("10,10,50,50");
    // Town covers 10,10,50,50, so 20,20 to 30,30 would add nothing to it. From 20,60 to 40,60 the
    // height is 0. Both leave the list as it was.
    const CCase cases[] = {
        {"stored as the last entry", CPointMap(70, 60), CPointMap(60, 80), {first, QStringLiteral("60,60,70,80")}, false},
        {"inside the region", CPointMap(20, 20), CPointMap(30, 30), {first}, true},
        {"empty (a line)", CPointMap(20, 60), CPointMap(40, 60), {first}, true},
    };
    for (const CCase& c : cases) {
        ASSERT_TRUE(LoadMap(kEditorWorld));
        m_regionDialog.ShowRegion(FindRegion("Town"));
        m_view.selStart = c.start;
        m_view.selEnd = c.end;
        m_regionDialog.UpdateButtons();
        Click(m_regionDialog, Dlg::kAddRectId);
        EXPECT_EQ(RectTexts(), c.rects) << c.name;
        // A reason is shown exactly when the rectangle is refused.
        EXPECT_EQ(Reason(m_regionDialog, Dlg::kRectsId).isEmpty(), !c.refused) << c.name;
        // The region itself is counted too, so that a list showing more than was stored would be
        // noticed.
        EXPECT_EQ(FindRegion("Town")->GetRectCount(), c.rects.size()) << c.name;
        if (!c.refused) {
            // The new rectangle becomes the selected entry, and so the one the next Delete Rect
            // would take.
            EXPECT_EQ(Rects()->currentIndex(), c.rects.size() - 1) << c.name;
        }
    }
}

TEST_F(RegionDialog, AddRectThatWouldRepeatAnotherRegionIsRefused)
{
    // Wilds given Harbour's rectangle first, then deleting its own leaves the set Harbour has.
    CRegionLabel* wilds = FindRegion("Wilds");
    m_regionDialog.ShowRegion(wilds);
    // The same corners as Harbour's rectangle. Adding it is allowed, because Wilds then has two
    // rectangles and its set still differs from Harbour's.
    m_view.selStart = CPointMap(60, 10);
    m_view.selEnd = CPointMap(90, 50);
    m_regionDialog.UpdateButtons();
    Click(m_regionDialog, Dlg::kAddRectId);
    ASSERT_EQ(RectTexts().size(), 2);
    // Adding left the new entry selected, so the selection goes back to Wilds' own rectangle
    // first. Deleting the other one would cause no conflict.
    Rects()->setCurrentIndex(0);
    Click(m_regionDialog, Dlg::kDeleteRectId);
    EXPECT_EQ(RectTexts().size(), 2) << "Wilds would have Harbour's rectangles";
    EXPECT_TRUE(Reason(m_regionDialog, Dlg::kRectsId).contains(QStringLiteral("Conflicting region")));
}

TEST_F(RegionDialog, DeleteRectAndUndo)
{
    m_regionDialog.ShowRegion(m_inn);
    Rects()->setCurrentIndex(0);
    Click(m_regionDialog, Dlg::kDeleteRectId);
    EXPECT_EQ(RectTexts(), QStringList{QStringLiteral("120,100,130,110")});
    // The last rectangle cannot be deleted, so the button goes off as soon as one is left.
    EXPECT_FALSE(Control<QWidget>(m_regionDialog, Dlg::kDeleteRectId)->isEnabled());
    // The point 105,105 lay in the deleted 100,100,110,110 and in no other region. Finding nothing
    // there shows that the lookup by place was updated along with the region's list.
    EXPECT_EQ(g_World.FindRegion(CPointMap(105, 105), REGTYPE_ANY), nullptr) << "the sectors follow";
    ASSERT_TRUE(m_doc.Undo());
    // The open dialog follows the undo by itself, and the rectangle returns as the first entry,
    // where it was before.
    EXPECT_EQ(RectTexts(), (QStringList{QStringLiteral("100,100,110,110"), QStringLiteral("120,100,130,110")}));
    EXPECT_EQ(g_World.FindRegion(CPointMap(105, 105), REGTYPE_ANY), m_inn);
}

TEST_F(RegionDialog, SetPointChangesOnlyThePointText)
{
    m_regionDialog.ShowRegion(m_town);
    // Typed before Set Point is clicked: if the click filled the whole dialog again from the
    // region, this text would be lost.
    DefName()->setText(QStringLiteral("typed_def"));
    m_view.currentPoint = CPointMap(44, 45, 7);
    Click(m_regionDialog, Dlg::kSetPointId);
    EXPECT_EQ(PointText(), QStringLiteral("44,45,7"));
    EXPECT_EQ(DefName()->text(), QStringLiteral("typed_def")) << "what the user typed stays";
    EXPECT_EQ(m_town->GetPoint(), CPointMap(30, 30, 5)) << "the region changes with OK only";
    Click(m_regionDialog, Dlg::kOkId);
    // The point and the typed DEFNAME arrive together, with the same OK.
    EXPECT_EQ(m_town->GetPoint(), CPointMap(44, 45, 7));
    EXPECT_EQ(m_town->GetDefName().Str(), "typed_def");
}

TEST_F(RegionDialog, CancelAndEscApplyNothing)
{
    // Both ways out run on the same map, since neither may change it. The empty stack shows that
    // no command was pushed, not even one without effect.
    for (bool esc : {false, true}) {
        m_regionDialog.ShowRegion(m_town);
        Name()->setText(QStringLiteral("Changed"));
        if (esc)
            QTest::keyClick(Name(), Qt::Key_Escape);
        else
            Click(m_regionDialog, Dlg::kCancelId);
        EXPECT_FALSE(m_regionDialog.isVisible());
        EXPECT_STREQ(m_town->GetName(), "Town");
        EXPECT_EQ(m_doc.GetUndoStack().count(), 0);
    }
}

TEST_F(RegionDialog, EnterInTheNameFieldIsOk)
{
    m_regionDialog.ShowRegion(m_town);
    Name()->setText(QStringLiteral("Capital"));
    // The key goes to the line edit and not to the button, so this checks that Enter typed in the
    // field reaches OK.
    QTest::keyClick(Name(), Qt::Key_Return);
    EXPECT_FALSE(m_regionDialog.isVisible());
    EXPECT_STREQ(m_town->GetName(), "Capital");
}

// While the dialog is open, the region may change through another window or an undo. A field the
// user has not touched then shows the new value, and one with typed text keeps it.
TEST_F(RegionDialog, UntouchedFieldsFollowTheRegionTouchedOnesKeepTheirText)
{
    m_regionDialog.ShowRegion(m_town);
    DefName()->setText(QStringLiteral("mine"));
    // Starts from the region's present properties, so that the command differs from them in name
    // and DEFNAME only.
    CRegionProperties renamed = CRegionProperties::Take(*m_town);
    renamed.name = "Renamed";
    renamed.defName = "theirs";
    ASSERT_TRUE(m_doc.Push(new CRegionPropertiesCommand(m_doc, m_town, renamed, QStringLiteral("Rename"))));
    EXPECT_EQ(Name()->text(), QStringLiteral("Renamed"));
    EXPECT_EQ(m_regionDialog.windowTitle(), QStringLiteral("Region - Area - Renamed"));
    // The region now holds "theirs", but the user's text stays in the field until OK or Cancel
    // decides.
    EXPECT_EQ(DefName()->text(), QStringLiteral("mine"));
    ASSERT_TRUE(m_doc.Undo());
    // An undo reaches the untouched field in the same way as the command did.
    EXPECT_EQ(Name()->text(), QStringLiteral("Town"));
}

TEST_F(RegionDialog, DeleteRegionClosesTheDialogAndUndoBringsItBack)
{
    m_regionDialog.ShowRegion(m_town);
    Click(m_regionDialog, Dlg::kDeleteRegionId);
    EXPECT_FALSE(m_regionDialog.isVisible());
    EXPECT_EQ(FindRegion("Town"), nullptr);
    ASSERT_TRUE(m_doc.Undo());
    // Found by name again instead of through m_town, since the region was taken out of the world
    // in between.
    ASSERT_NE(FindRegion("Town"), nullptr);
}

TEST_F(RegionDialog, GoToCentresTheViewTellingTheClient)
{
    m_regionDialog.ShowRegion(m_town);
    Click(m_regionDialog, Dlg::kGoToId);
    // The view records its calls. One entry means that the click centred it once, on the region's
    // own point including its height.
    ASSERT_EQ(m_view.centres.size(), 1u);
    EXPECT_EQ(m_view.centres[0].point, CPointMap(30, 30, 5));
    EXPECT_TRUE(m_view.centres[0].tellClient);
}

TEST_F(RegionDialog, ExtraTagsAreAppliedOrRefusedLineByLine)
{
    struct CCase
    {
        QString text;
        bool refused;
        CExtraKeyList reloaded; // the region's own keys after a save and a load, when taken
    };
    // Blank lines are skipped and blanks around key and value dropped. An empty text is valid and
    // removes the EVENTS line Town had. Refused are keys the dialog handles elsewhere, a missing
    // key or value, a blank inside a key, a comment mark, and a key given twice, where TAG.a and
    // TAG.A are the same. ONE is taken although ON is not, so that key is compared whole and not
    // by its beginning. TAG.n and TAG.HOME return in another order than typed.
    const CCase cases[] = {
        {QStringLiteral("EVENTS=e_town\nTAG.MAYOR=Bob\n"), false, {{"EVENTS", "e_town"}, {"TAG.MAYOR", "Bob"}}},
        {QStringLiteral("\n  TAG.x = spaced  \n\n"), false, {{"TAG.x", "spaced"}}},
        {QStringLiteral("TAG.n=5\nTAG.HOME=2065,1377"), false, {{"TAG.HOME", "2065,1377"}, {"TAG.n", "5"}}},
        {QStringLiteral("TITLE="), true, {}},
        {QStringLiteral(""), false, {}},
        {QStringLiteral("RECT=1,1,2,2"), true, {}},
        {QStringLiteral("GROUP=Other"), true, {}},
        {QStringLiteral("DEFNAME.x=abc"), true, {}},
        {QStringLiteral("ON=@Enter"), true, {}},
        {QStringLiteral("ONE=1"), false, {{"ONE", "1"}}},
        {QStringLiteral("TAG.a=1\nTAG.A=2"), true, {}},
        {QStringLiteral("TAG.note=see // here"), true, {}},
        {QStringLiteral("my key=1"), true, {}},
        {QStringLiteral("=novalue"), true, {}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ASSERT_TRUE(LoadMap(kEditorWorld));
        m_regionDialog.ShowRegion(FindRegion("Town"));
        ExtraTags()->setPlainText(c.text);
        Click(m_regionDialog, Dlg::kOkId);
        EXPECT_EQ(m_regionDialog.isVisible(), c.refused);
        EXPECT_EQ(!Reason(m_regionDialog, Dlg::kExtraTagsId).isEmpty(), c.refused);
        if (c.refused) {
            EXPECT_EQ(ExtraTags()->toPlainText(), c.text) << "the user's text stays";
            // The reason begins with the line it is about, so the user can find the fault in a
            // longer text.
            EXPECT_TRUE(Reason(m_regionDialog, Dlg::kExtraTagsId).startsWith(QStringLiteral("Line ")));
            continue;
        }
        // Checked after a save and a load, because a key could look right in memory and still be
        // read differently from the script.
        ASSERT_TRUE(LoadMap(SaveMap()));
        EXPECT_EQ(CRegionProperties::TakeExtraKeys(*FindRegion("Town")), c.reloaded);
    }
}

} // namespace
