// Texts typed into every text field of the editors either come back unchanged from the saved
// script, or are refused with a reason and change nothing.
#include "editors/editorfixture.h"
#include "document/regionproperties.h"
#include "editors/editorworld.h"
#include "editors/regiontreewidget.h"
#include "foundation/scriptcodepage.h"
#include "paint/coretext.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <functional>

namespace {

using Dlg = CRegionLabelDlg;

// Carries a text through the widgets as a user would. Whether it was taken shows afterwards in the
// undo stack, so the helpers return nothing.
class HostileText : public EditorTest
{
protected:
    // The region and teleporter the fields edit, found by place (their names may change).
    static CRegionLabel* Town() { return static_cast<CRegionLabel*>(g_World.FindRegion(CPointMap(20, 20), REGTYPE_ANY)); }
    // The teleporter stands at 20,20, which also lies inside Town's rectangle 10,10,50,50, so one
    // point serves both lookups.
    static CTeleport* Gate() { return g_World.FindTeleport(CPointMap(20, 20)); }

    // A refused label edit opens the editor again: it is left with Esc.
    void RenameInTree(QTreeWidgetItem* item, const QString& text)
    {
        EditTreeLabel(item, text);
        // An editor still present means the text was refused. After Esc the event loop runs once,
        // so that what the key queued is done before the caller reads the result.
        if (QLineEdit* again = m_tree.GetTree()->GetLabelEditor()) {
            QTest::keyClick(again, Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
    }
    // Shows Town afresh, changes one field and presses OK. The fields are different kinds of
    // widget, hence the branches. An extra tag needs a key to be a valid line, so the text becomes
    // the value of TAG.h, replacing whatever the box held.
    void OkInRegionDialog(int field, const QString& text)
    {
        m_regionDialog.ShowRegion(Town());
        if (field == Dlg::kGroupId)
            Control<QComboBox>(m_regionDialog, field)->setEditText(text);
        else if (field == Dlg::kExtraTagsId)
            Control<QPlainTextEdit>(m_regionDialog, field)->setPlainText(QStringLiteral("TAG.h=") + text);
        else
            Control<QLineEdit>(m_regionDialog, field)->setText(text);
        // OK is disabled while the dialog cannot accept the name. That counts as a refusal too: no
        // click, no undo step.
        if (Control<QWidget>(m_regionDialog, Dlg::kOkId)->isEnabled())
            Click(m_regionDialog, Dlg::kOkId);
    }
};

// Gives a marker instead of an empty string when the key is missing, so a lost tag cannot pass for
// an empty value. Town has no TAG.h after a load, so a refused text must still read as the marker.
std::string ExtraTagValue(const CRegionLabel& region)
{
    for (const CExtraKey& key : CRegionProperties::TakeExtraKeys(region)) {
        if (key.key == "TAG.h")
            return key.value;
    }
    return "<none>";
}

// Seven fields times 21 texts, each pair on a newly loaded map. The test does not say which texts
// a field must refuse. It demands that a field does one or the other completely: keep the text
// through a save and a load, or leave the document alone.
TEST_F(HostileText, EveryFieldKeepsWhatItTakes)
{
    // The type member drives the widgets and read fetches the stored value from the world, so the
    // check does not trust what the control displays. Both look the region or teleporter up at
    // each call, since the map is replaced between calls.
    struct CField
    {
        const char* name;
        std::function<void(const QString&)> type;
        std::function<std::string()> read;
        int maxLength = 0; // the field takes no more
        bool lines = false; // a box of lines: its first line is the value
    };
    const CField fields[] = {
        {"region name", [this](const QString& s) { OkInRegionDialog(Dlg::kNameId, s); },
         [] { return std::string(Town()->GetName()); }},
        {"group", [this](const QString& s) { OkInRegionDialog(Dlg::kGroupId, s); },
         [] { return Town()->GetGroup() ? Town()->GetGroup()->GetName().Str() : std::string(); },
         Dlg::kMaxGroupLength},
        {"DEFNAME", [this](const QString& s) { OkInRegionDialog(Dlg::kDefNameId, s); },
         [] { return Town()->GetDefName().Str(); }},
        {"extra tag value", [this](const QString& s) { OkInRegionDialog(Dlg::kExtraTagsId, s); },
         [] { return ExtraTagValue(*Town()); }, 0, true},
        {"region renamed in the tree",
         [this](const QString& s) {
             m_tree.show();
             RenameInTree(static_cast<QTreeWidgetItem*>(Town()->GetTreeItem()), s);
         },
         [] { return std::string(Town()->GetName()); }},
        {"group renamed in the tree",
         [this](const QString& s) {
             m_tree.show();
             // Relies on Town being in a group after the load.
             RenameInTree(static_cast<QTreeWidgetItem*>(Town()->GetGroup()->GetTreeItem()), s);
         },
         [] { return Town()->GetGroup() ? Town()->GetGroup()->GetName().Str() : std::string(); }},
        {"teleport name",
         [this](const QString& s) {
             m_teleportDialog.ShowTeleport(Gate());
             Control<QLineEdit>(m_teleportDialog, CTeleportDlg::kNameId)->setText(s);
             if (Control<QWidget>(m_teleportDialog, CTeleportDlg::kOkId)->isEnabled())
                 Click(m_teleportDialog, CTeleportDlg::kOkId);
         },
         [] { return Gate()->GetName().Str(); }},
    };
    // Chosen for what the script format gives a meaning to: line ends, the brackets of a header,
    // the // of a comment, the = between key and value, blanks at the ends. Others lie inside or
    // outside the code page, look like a header or a printf format, or are simply very long.
    const QString hostile[] = {
        QStringLiteral("line\nbreak"),
        QStringLiteral("cr\r\nlf"),
        QStringLiteral("close]bracket"),
        QStringLiteral("[AREA Evil]"),
        QStringLiteral("a // comment"),
        QStringLiteral("x//"),
        QStringLiteral("/ single / slashes /"),
        QStringLiteral("  padded  "),
        QStringLiteral("tab\tinside"),
        QStringLiteral("=leading"),
        QStringLiteral("a=b=c"),
        QStringLiteral(", comma"),
        QStringLiteral("caf\u00e9 \u00c4rger"),
        QStringLiteral("\u20acuro \u2122"),
        QStringLiteral("\u4e2d\u6587"),
        QStringLiteral("nb\u00a0sp\u00a0"),
        QStringLiteral("ctl\u0001x"),
        QStringLiteral("EOF"),
        QStringLiteral("%s%n%d"),
        QStringLiteral("12345"),
        QString(1100, QLatin1Char('x')),
    };
    for (const CField& field : fields) {
        for (const QString& text : hostile) {
            SCOPED_TRACE(std::string(field.name) + ": " + text.toStdString());
            for (QWidget* window : std::initializer_list<QWidget*>{&m_regionDialog, &m_tree, &m_teleportDialog, &m_teleportList})
                window->hide();
            ASSERT_TRUE(LoadMap(kEditorWorld));
            const std::string before = field.read();
            field.type(text);
            // The load leaves the stack empty, so a count of 0 means that no command was pushed
            // and the text was refused.
            if (m_doc.GetUndoStack().count() == 0) {
                EXPECT_EQ(field.read(), before) << "refused: nothing changed";
                continue;
            }
            const std::string held = field.read();
            // The expected value is built in the order limit, first line, blanks. A maxLength of 0
            // means no limit; for the group, the 1100 letters shrink to kMaxGroupLength.
            QString taken = field.maxLength > 0 ? text.left(field.maxLength) : text;
            if (field.lines)
                taken = taken.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
            EXPECT_EQ(held, FromQString(taken.trimmed())) << "taken as typed, without the blanks at its ends";
            // Saving and loading replaces the world, which is why read has to find the region
            // again by its place.
            ASSERT_TRUE(LoadMap(SaveMap()));
            EXPECT_EQ(field.read(), held) << "reads back unchanged";
        }
    }
}

// One load serves all four cases, because a refused text leaves the map as it was.
TEST_F(HostileText, RefusalsAreShownBesideTheField)
{
    ASSERT_TRUE(LoadMap(kEditorWorld));
    struct CCase
    {
        int field;
        QString text;
        // A part of the expected reason, enough to tell one ground for refusal from another.
        const char* says;
    };
    const CCase cases[] = {
        {Dlg::kNameId, QStringLiteral("a]b"), "']'"},
        {Dlg::kNameId, QStringLiteral("a//b"), "comment"},
        {Dlg::kDefNameId, QStringLiteral("a\nb"), "line break"},
        {Dlg::kGroupId, QStringLiteral("\u4e2d"), "Windows-1252"},
    };
    for (const CCase& c : cases) {
        OkInRegionDialog(c.field, c.text);
        // A dialog still open after OK is the sign of a refusal.
        EXPECT_TRUE(m_regionDialog.isVisible());
        EXPECT_TRUE(Reason(m_regionDialog, c.field).contains(QLatin1String(c.says))) << Reason(m_regionDialog, c.field).toStdString();
        // Readable: its text stands out from the window's background, in a colour of its own.
        auto* label = m_regionDialog.findChild<QLabel*>(QStringLiteral("reason%1").arg(c.field));
        const QColor text = label->palette().color(label->foregroundRole());
        // Lightness runs from 0 to 255. The absolute difference lets the check hold for dark text
        // on a light window as well as the reverse.
        EXPECT_GT(std::abs(text.lightness() - label->palette().color(label->backgroundRole()).lightness()), 100);
        EXPECT_NE(text, m_regionDialog.palette().color(QPalette::WindowText));
        m_regionDialog.hide();
    }
}

TEST_F(HostileText, LettersAreThoseOfTheScriptsCodePage)
{
    // Set before the load, so that the map is read and the typed text judged by the same code
    // page.
    ASSERT_TRUE(SetScriptCodePage(852));
    ASSERT_TRUE(LoadMap(kEditorWorld));
    OkInRegionDialog(Dlg::kGroupId, QString::fromUtf8("\xe2\x82\xac")); // the euro sign is no DOS letter
    EXPECT_TRUE(m_regionDialog.isVisible());
    EXPECT_TRUE(Reason(m_regionDialog, Dlg::kGroupId).contains(QLatin1String("Central European (DOS 852)")))
        << Reason(m_regionDialog, Dlg::kGroupId).toStdString();
    m_regionDialog.hide();
    // The d is written as \x64 because a plain d after \xb3 would be read as one more hex digit.
    // The four letters take seven bytes in UTF-8 and four in code page 852.
    OkInRegionDialog(Dlg::kGroupId, QString::fromUtf8("\xc5\x81\xc3\xb3\x64\xc5\xba")); // Lodz
    ASSERT_NE(Town()->GetGroup(), nullptr);
    EXPECT_EQ(Town()->GetGroup()->GetName().Str(), "\x9d\xa2\x64\xab") << "saved in the DOS letters";
    // The code page is a global setting that outlives the test, so it goes back to 1252.
    SetScriptCodePage(1252);
}

} // namespace
