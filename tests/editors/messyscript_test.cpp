// Edits made in the editor windows on a script as shards keep them (mixed-case headers and keys,
// comments, weather keys, tags holding coordinates, Central European letters in code page 852):
// a save writes what was edited and keeps every other line; undone, the save is the one before.
#include "editors/editorfixture.h"
#include "foundation/scriptcodepage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <sstream>

namespace {

// "\x9d\xa2d\xab" is "Łódź" in code page 852, "\xbd" is "Ż" and "\x97l\xa5" is "Ślą".
const char* const kMessyWorld = "// shard map script\r\n"
                                "[area \x9d\xa2" "d\xab Town]   // the capital\r\n"
                                "class=3\r\n"
                                "Rect=100,100,200,200\r\n"
                                "P=150,150,5\r\n"
                                "defname=a_lodz\r\n"
                                "group=Miasta\r\n"
                                "guarded=1\r\n"
                                "Rain=50\r\n"
                                "COLD=10\r\n"
                                "TAG.Owner=P\xa0n \x9d" "ukasz\r\n"
                                "tag.note=spot 120,130,0 near\r\n"
                                "events=e_town\r\n"
                                "// a comment inside\r\n"
                                "RESOURCES=r_town\r\n"
                                "\r\n"
                                "[Room \xbd" "ebrak Inn]\r\n"
                                "RECT=110,110,120,120\r\n"
                                "RECT=130,110,140,120\r\n"
                                "p=115,115,5\r\n"
                                "Group=Miasta\r\n"
                                "TAG.Pos=112,112,5\r\n"
                                "\r\n"
                                "[AREA Wilds]\r\n"
                                "RECT=300,300,400,400\r\n"
                                "WEATHER=3\r\n"
                                "\r\n"
                                "[Teleporters]\r\n"
                                "// source=destination=name\r\n"
                                "105,105,5=310,310,0=Brama \x97l\xa5ska\r\n"
                                "150,150=350,350=Two way\r\n"
                                "[moongates]\r\n"
                                "160,160,5=Moongate\r\n"
                                "[EOF]\r\n";

// Splits at the line feed only, so a line keeps its carriage return. That is why the expected
// changes below end in "\r\n".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines of `after` that `before` does not hold, and those of `before` that `after` lost.
std::string Changes(const std::string& before, const std::string& after)
{
    // Lines are matched by their exact bytes, whatever their position: "group=Miasta" and
    // "GROUP=Miasta" are different lines, while a line that merely moved does not show up. Lost
    // lines come first, then gained ones, each in the order of its own text.
    const std::vector<std::string> a = Lines(before), b = Lines(after);
    std::string out;
    for (const std::string& line : a)
        if (std::find(b.begin(), b.end(), line) == b.end())
            out += "-" + line + "\n";
    for (const std::string& line : b)
        if (std::find(a.begin(), a.end(), line) == a.end())
            out += "+" + line + "\n";
    return out;
}

// Runs under code page 852, in which the script's bytes are written. TearDown sets 1252 again even
// after a failed assertion, so the tests that follow are not affected.
class MessyScript : public EditorTest
{
protected:
    void SetUp() override { ASSERT_TRUE(SetScriptCodePage(852)); }
    void TearDown() override { SetScriptCodePage(1252); }
};

// Two checks complement each other. The list of changed lines shows that an edit touched nothing
// else, and the comparisons of whole saves after undo and redo also catch a changed order of
// lines, which that list ignores.
TEST_F(MessyScript, EditsChangeOnlyTheirLinesAndUndoBackToTheSameBytes)
{
    using Dlg = CRegionLabelDlg;
    struct CCase
    {
        const char* name;
        std::function<void()> edit;
        const char* changes; // the lines lost ("-") and gained ("+"), in code page 852
    };
    const CCase cases[] = {
        {"a flag ticked in the region dialog",
         [this] {
             // The head of the region list is the script's first area, the one with the mixed-case
             // keys and the comments.
             m_regionDialog.ShowRegion(g_World.GetRegionHead());
             // Ticking one box replaces the old "guarded=1" line: the flag it stood for and the
             // new one are written together in a single FLAGS line. The region's other lines keep
             // their spelling.
             Control<QCheckBox>(m_regionDialog, 2250)->setChecked(true);
             Click(m_regionDialog, Dlg::kOkId);
         },
         "-guarded=1\r\n+FLAGS=04001\r\n"},
        {"the class chosen in the region dialog",
         [this] {
             m_regionDialog.ShowRegion(g_World.GetRegionHead());
             auto* classes = Control<QComboBox>(m_regionDialog, Dlg::kClassId);
             // The key is written in capitals once its value changes, so "class=3" is lost as a
             // whole and "CLASS=1" gained.
             classes->setCurrentIndex(classes->findText(QStringLiteral("Bank")));
             Click(m_regionDialog, Dlg::kOkId);
         },
         "-class=3\r\n+CLASS=1\r\n"},
        {"the name typed in the region dialog",
         [this] {
             m_regionDialog.ShowRegion(g_World.GetRegionHead());
             // The header is written anew with AREA in capitals, but the comment behind it has to
             // survive. The name is typed as Unicode and saved as code page 852 bytes.
             Control<QLineEdit>(m_regionDialog, Dlg::kNameId)->setText(QString::fromUtf8("Łódź Miasto"));
             Click(m_regionDialog, Dlg::kOkId);
         },
         "-[area \x9d\xa2" "d\xab Town]   // the capital\r\n+[AREA \x9d\xa2" "d\xab Miasto]   // the capital\r\n"},
        {"the group typed in the region dialog",
         [this] {
             // Wilds has no group line yet, so one line is gained and none lost. It counts as new
             // although Miasta is already the group of two other regions, because their keys are
             // spelled "group" and "Group".
             m_regionDialog.ShowRegion(FindRegion("Wilds"));
             Control<QComboBox>(m_regionDialog, Dlg::kGroupId)->setEditText(QStringLiteral("Miasta"));
             Click(m_regionDialog, Dlg::kOkId);
         },
         "+GROUP=Miasta\r\n"},
        {"a teleporter renamed",
         [this] {
             m_teleportList.show();
             // Rows count from 0, so this is the second teleporter, "Two way". Selecting it fills
             // the edit dialog used next. The new name begins like the first teleporter's, whose
             // line must stay untouched.
             m_teleportList.GetList()->setCurrentRow(1);
             Control<QLineEdit>(m_teleportDialog, CTeleportDlg::kNameId)->setText(QString::fromUtf8("Brama Śląska Wielka"));
             Click(m_teleportDialog, CTeleportDlg::kOkId);
         },
         "-150,150=350,350=Two way\r\n+150,150=350,350=Brama \x97l\xa5ska Wielka\r\n"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (QWidget* window : std::initializer_list<QWidget*>{&m_regionDialog, &m_tree, &m_teleportDialog, &m_teleportList})
            window->hide();
        ASSERT_TRUE(LoadMap(kMessyWorld));
        // The reference is a save of the loaded script and not the literal above, so the
        // differences found are those of the edit alone.
        const std::string before = SaveMap("before.scp");
        c.edit();
        ASSERT_EQ(m_doc.GetUndoStack().count(), 1);
        const std::string after = SaveMap("after.scp");
        // The expected text is complete: one extra line lost or gained anywhere in the script
        // fails the case.
        EXPECT_EQ(Changes(before, after), c.changes);
        ASSERT_TRUE(m_doc.Undo());
        // Undo has to bring back the original spelling too, such as "class=3" in small letters,
        // and not just an equal value.
        EXPECT_EQ(SaveMap("undone.scp"), before);
        ASSERT_TRUE(m_doc.Redo());
        EXPECT_EQ(SaveMap("redone.scp"), after);
    }
}

} // namespace
