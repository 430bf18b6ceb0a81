/*
 * Runs the main window's commands in a fully started application and checks what the user would
 * notice: menu texts, enabled states, message boxes, dialogs and the map itself. A typical test
 * sets the view's current point or selection, calls OnCommand with an id, then reads g_World,
 * g_MapSettings or the recorded messages. Action states that depend on the view are refreshed by
 * hand before they are read, while undo, redo and save follow the document by themselves. Message
 * boxes and file dialogs are answered by handlers, except where a test needs the real window.
 */
#include "app/aboutdialog.h"
#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/viewprinter.h"
#include "app/vornmapview.h"
#include "appfixture.h"
#include "document/mapdocument.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPdfWriter>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// One region and one teleporter, which the tests count from: the region list starts at 1, 150,150
// lies in the region, and 20,20 touches nothing. The teleporter leads from 300,300 to 400,400.
const char* const kTownMap = "[AREA Town]\nRECT=100,100,200,180\nP=150,140,0,0\n"
                             "[TELEPORTERS]\n300,300,0,0=400,400,0,0=Door\n[EOF]\n";

// Starts each test with the fixture client and the town map loaded, no unsaved change and nothing
// to undo.
class CommandsTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteClient();
        m_mapPath = WriteMapScript("talmormap.scp", kTownMap);
        // The client set and the map script are written first because their paths go in as
        // arguments. If the start fails, the test body is not run, so m_frame is not used while
        // null.
        ASSERT_TRUE(Start({"--client-dir", ClientDir(), m_mapPath}));
        m_frame = App().GetMainFrame();
        // Shown because tests look at isVisible() after a close, and key presses need a window
        // that can become active.
        m_frame->show();
    }

    // Compares the whole title, mnemonic sign included, and answers null when no menu bears it, so
    // callers check before use.
    QMenu* Menu(const QString& title) const
    {
        for (QAction* action : m_frame->menuBar()->actions()) {
            if (action->text() == title)
                return action->menu();
        }
        return nullptr;
    }
    CMapDocument& Edits() { return *App().GetMapDocument(); }
    CVornMapView& View() { return *App().GetView(); }
    // Adds a teleporter through the Add Teleport command at the point.
    void AddTeleportAt(const CPointMap& point)
    {
        // Add Teleport takes its place from CurrentPoint, so the point is set before the states
        // are refreshed and the command run. A failed assertion here leaves only this helper; the
        // calling test goes on.
        View().CurrentPoint = point;
        m_frame->RefreshActionStates();
        ASSERT_TRUE(m_frame->OnCommand(Cmd::AddTeleport));
    }

    // The town map's full path, compared with the settings, the recent file item and the folder a
    // dialog starts from.
    QString m_mapPath;
    CMainFrame* m_frame = nullptr;
};

// One expected menu item. The id of a separator row is not compared.
struct CMenuRow
{
    const char* text; // null: a separator
    int id;
};

} // namespace

TEST_F(CommandsTest, MenusHoldTheirItemsInOrderWithTheirIds)
{
    // The ids are plain numbers rather than Cmd names, so a changed constant fails here instead of
    // being followed unnoticed. The texts include the shortcut after the tab and the mnemonic
    // signs.
    const std::vector<std::pair<const char*, std::vector<CMenuRow>>> menus = {
        {"File",
         {{"Open Map Script...\tCtrl+O", 204}, {"Save Map Script\tCtrl+S", 205}, {"Open Map Script Mask...", 212},
          {nullptr, 0}, {"Open World Script...", 202}, {"Save World Script", 206}, {"Open VerData...", 207},
          {"Save VerData", 208}, {nullptr, 0}, {"Import Script to VerData...", 211}, {"Export Picture...", 213}, {nullptr, 0},
          {"&Print...\tCtrl+P", 57607}, {"Print Pre&view", 57609}, {"P&rint Setup...", 57606}, {nullptr, 0},
          {"Recent File", 57616}, {nullptr, 0}, {"Exit", 210}}},
        {"Edit",
         {{"Undo\tCtrl+Z", 57643}, {"Redo\tCtrl+Y", 57644}, {nullptr, 0}, {"Region Labels...", 244},
          {"Teleport Labels...", 252}, {nullptr, 0}, {"Add Room Region...", 220}, {"Add Area Region...", 221},
          {"Add Teleport...", 222}, {nullptr, 0}, {"Search...", 255}}},
        {"View",
         {{"View Controls...", 243}, {"World Map...", 242}, {"Block Statics...", 241}, {"Problems", 256},
          {"&Toolbar", 59392},
          {"&Status Bar", 59393}, {nullptr, 0}, {"Sextant Readings", 248}, {"Talmor Client Link", 249}, {nullptr, 0},
          {"Zoom Select", 246}, {"Set Center", 247}, {"Refresh", 251}}},
        {"Show",
         {{"Terrain", 276}, {"Statics", 263}, {"Colors", 266}, {"VerData Changes", 279}, {"Grid", 265},
          {"Static Blocks", 264}, {"Teleports", 278}, {"Regions", 260}, {"Region Labels", 261},
          {"Region Icons", 262}, {"Characters", 274}, {"Dynamic Items", 273}}},
        {"Help", {{"About...", 280}}},
    };
    QStringList titles;
    for (QAction* action : m_frame->menuBar()->actions())
        titles.append(action->text());
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Show", "Help"}));
    for (const auto& [title, rows] : menus) {
        QMenu* menu = Menu(QString::fromLatin1(title));
        ASSERT_NE(menu, nullptr) << title;
        const QList<QAction*> actions = menu->actions();
        // Must stop the test on a mismatch, since the loop below takes the action at each row's
        // index.
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(rows.size())) << title;
        for (size_t i = 0; i < rows.size(); ++i) {
            const QAction* action = actions[static_cast<qsizetype>(i)];
            if (rows[i].text == nullptr) {
                EXPECT_TRUE(action->isSeparator()) << title << " item " << i;
                continue;
            }
            // The "Recent File" row is only a placeholder: the map given at the start is already
            // the first recent file, so its item shows a number and the path. Its id stays the one
            // in the row.
            if (rows[i].id == Cmd::FileRecentFirst) // the recent file of this run
                EXPECT_EQ(action->text(), QStringLiteral("&1 ") + QDir::toNativeSeparators(m_mapPath));
            else
                EXPECT_EQ(action->text(), QString::fromLatin1(rows[i].text)) << title << " item " << i;
            EXPECT_EQ(action->data().toInt(), rows[i].id) << rows[i].text;
        }
    }
}

TEST_F(CommandsTest, ShortcutsRunTheirCommands)
{
    struct CKey
    {
        QKeySequence keys;
        int id; // the action holding the shortcut
    };
    const CKey keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), Cmd::FileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), Cmd::OpenMapScript},
        {QKeySequence(Qt::CTRL | Qt::Key_S), Cmd::SaveMapScript},
        {QKeySequence(Qt::CTRL | Qt::Key_P), Cmd::FilePrint},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), Cmd::EditUndo},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), Cmd::EditUndo},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), Cmd::EditRedo},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), Cmd::EditRedo},
        {QKeySequence(Qt::CTRL | Qt::Key_X), Cmd::EditCut},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), Cmd::EditCut},
        {QKeySequence(Qt::CTRL | Qt::Key_C), Cmd::EditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), Cmd::EditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_V), Cmd::EditPaste},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), Cmd::EditPaste},
        {QKeySequence(Qt::Key_F6), Cmd::NextPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), Cmd::PrevPane},
    };
    // Collects the shortcuts of every action under the frame, whether or not it sits in a menu, so
    // that one sequence held by two actions is noticed. Qt would treat such a key as ambiguous and
    // run neither.
    std::map<QKeySequence, int> holders;
    for (QAction* action : m_frame->findChildren<QAction*>()) {
        for (const QKeySequence& sequence : action->shortcuts()) {
            EXPECT_EQ(holders.count(sequence), 0u) << sequence.toString().toStdString() << " held twice";
            holders[sequence] = action->data().toInt();
        }
    }
    for (const CKey& key : keys)
        EXPECT_EQ(holders[key.keys], key.id) << key.keys.toString().toStdString();
    // Finds shortcuts that the table does not list. A listed key that no action holds is caught by
    // the loop above instead: the lookup inserts it with id 0, which also keeps the count from
    // showing it.
    EXPECT_EQ(holders.size(), std::size(keys));

    // A key press reaches the command: Ctrl+Z undoes an edit made through the menu.
    AddTeleportAt(CPointMap(500, 500));
    ASSERT_NE(g_World.FindTeleport(CPointMap(500, 500)), nullptr);
    // Window shortcuts work only in the active window, so the test waits for activation. The keys
    // are then sent to the view rather than the frame, as they would be while the user works on
    // the map.
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
    QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(g_World.FindTeleport(CPointMap(500, 500)), nullptr);
    QTest::keyClick(&View(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_NE(g_World.FindTeleport(CPointMap(500, 500)), nullptr);
}

TEST_F(CommandsTest, UndoAndRedoFollowTheDocumentAtOnce)
{
    QAction* undo = m_frame->GetAction(Cmd::EditUndo);
    QAction* redo = m_frame->GetAction(Cmd::EditRedo);
    QAction* save = m_frame->GetAction(Cmd::SaveMapScript);
    // A separate action from the menu's Save Map Script, so its state is checked on its own.
    QAction* saveButton = m_frame->GetAction(Cmd::FileSave);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(save->isEnabled());

    AddTeleportAt(CPointMap(500, 500));
    // No menu was opened: the states follow the document by themselves.
    EXPECT_TRUE(g_MapSettings.MapChanged);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Add Teleport\tCtrl+Z"));
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(saveButton->isEnabled());

    // Called on the document and not through the frame, so the new states below can only come from
    // the document's own change.
    ASSERT_TRUE(Edits().Undo());
    EXPECT_FALSE(g_MapSettings.MapChanged) << "back at the state loaded";
    EXPECT_FALSE(save->isEnabled());
    // With nothing left to undo the item loses the edit's name, and Redo takes it over.
    EXPECT_EQ(undo->text(), QStringLiteral("Undo\tCtrl+Z"));
    EXPECT_EQ(redo->text(), QStringLiteral("Redo Add Teleport\tCtrl+Y"));
    EXPECT_TRUE(redo->isEnabled());

    // Undone back to the saved state: closing asks nothing.
    EXPECT_TRUE(m_frame->close());
    EXPECT_TRUE(m_messages.empty());
}

// The clean state is a place in the undo history, and saving moves it. After the save one step
// back differs from the disk and counts as changed; one step forward matches it again.
TEST_F(CommandsTest, SaveMakesTheSavedStateTheCleanOne)
{
    AddTeleportAt(CPointMap(500, 500));
    ASSERT_TRUE(m_frame->OnCommand(Cmd::SaveMapScript));
    EXPECT_FALSE(g_MapSettings.MapChanged);
    EXPECT_TRUE(QFile(m_mapPath).open(QIODevice::ReadOnly));
    ASSERT_TRUE(Edits().Undo());
    EXPECT_TRUE(g_MapSettings.MapChanged) << "the teleporter is on the disk, not in the map";
    ASSERT_TRUE(Edits().Redo());
    EXPECT_FALSE(g_MapSettings.MapChanged);
}

TEST_F(CommandsTest, OpenMapScriptAsksToSaveFirstAndCancelKeepsEverything)
{
    const QString other = WriteMapScript("other.scp", "[AREA Other]\nRECT=1,1,9,9\n[EOF]\n");
    QStringList dialogs;
    // Takes the place of the file dialog and notes its title, starting path and filter as one
    // string. It refers to locals of this test, so it must not be called after the test body ends.
    App().SetFileDialogHandler([&](const QString& title, const QString& initial, const QString& filter) {
        dialogs.append(title + "|" + initial + "|" + filter);
        return other;
    });
    AddTeleportAt(CPointMap(500, 500));

    // The prompt has to come before the dialog: Cancel leaves the edit in place and no file is
    // asked for.
    m_answer = QMessageBox::Cancel;
    ASSERT_TRUE(m_frame->OnCommand(Cmd::OpenMapScript));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Do you want to save your changes ?"));
    EXPECT_TRUE(dialogs.isEmpty()) << "cancelled before the file dialog";
    EXPECT_NE(g_World.FindTeleport(CPointMap(500, 500)), nullptr);

    // No goes on without saving, so this time the dialog opens, starting from the map that is
    // still loaded.
    m_answer = QMessageBox::No;
    ASSERT_TRUE(m_frame->OnCommand(Cmd::OpenMapScript));
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0], QStringLiteral("Open Map File|") + m_mapPath + QStringLiteral("|Map Script (*.scp);;All Files (*.*)"));
    EXPECT_STREQ(g_World.GetRegionHead()->GetName(), "Other");
    EXPECT_EQ(g_MapSettings.MapScp, other.toStdString());
    EXPECT_FALSE(g_MapSettings.MapChanged);
    EXPECT_FALSE(Edits().CanUndo()) << "the edits of another file are gone";
    EXPECT_EQ(App().GetRecentFiles().value(0), other);
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("other.scp - VornMap"));

    // A recent file asks too.
    AddTeleportAt(CPointMap(600, 600));
    // Drops the prompts recorded so far, so that the count of 1 below belongs to the recent file
    // alone.
    m_messages.clear();
    m_answer = QMessageBox::Cancel;
    // The first recent entry is other.scp itself, so the second one is chosen; a wrongly opened
    // file would then show in MapScp.
    ASSERT_TRUE(m_frame->OnCommand(Cmd::FileRecentFirst + 1));
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(g_MapSettings.MapScp, other.toStdString());
}

TEST_F(CommandsTest, OpenCommandsWithoutAFileChangeNothing)
{
    // An empty path is what a cancelled dialog gives, and each command has to end there without
    // touching its setting.
    QStringList dialogs;
    App().SetFileDialogHandler([&](const QString& title, const QString& initial, const QString&) {
        dialogs.append(title + "|" + initial);
        return QString();
    });
    // With no world script set, the dialog has to offer the default name instead of an empty one.
    g_MapSettings.WorldScp.clear();
    ASSERT_TRUE(m_frame->OnCommand(Cmd::OpenWorldScript));
    ASSERT_TRUE(m_frame->OnCommand(Cmd::OpenVerData));
    // No edit has been made, so this goes straight to the dialog and the message list stays empty.
    ASSERT_TRUE(m_frame->OnCommand(Cmd::OpenMapScript));
    ASSERT_EQ(dialogs.size(), 3);
    EXPECT_EQ(dialogs[0], QStringLiteral("Open World File|talmorworld.scp"));
    EXPECT_TRUE(dialogs[1].startsWith(QStringLiteral("Open VerData File|"))) << dialogs[1].toStdString();
    EXPECT_TRUE(dialogs[1].endsWith(QStringLiteral("verdata.mul"))) << dialogs[1].toStdString();
    EXPECT_EQ(g_MapSettings.WorldScp, "");
    EXPECT_EQ(g_MapSettings.MapScp, m_mapPath.toStdString());
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(CommandsTest, UnfinishedVersionPatchCommandsSaySo)
{
    // A path has to be returned here: with an empty one Open VerData ends silently, as the test
    // above shows, and its refusal would not be reached.
    App().SetFileDialogHandler([this](const QString&, const QString&, const QString&) { return m_mapPath; });
    ASSERT_TRUE(m_frame->OnCommand(Cmd::OpenVerData));
    ASSERT_TRUE(m_frame->OnCommand(Cmd::ImportScriptToVerData));
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Sorry can't load new Verdata files yet"));
    EXPECT_EQ(m_messages[1].text, QStringLiteral("Sorry can't import scripts to Verdata files yet"));
    EXPECT_EQ(m_messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(m_messages[1].icon, QMessageBox::Critical);
}

TEST_F(CommandsTest, ExitClosesTheWindowThroughTheSavePrompt)
{
    AddTeleportAt(CPointMap(500, 500));
    m_answer = QMessageBox::Cancel;
    // OnCommand answers true although the exit was cancelled: its result does not tell whether the
    // command was carried through. The window's visibility does.
    ASSERT_TRUE(m_frame->OnCommand(Cmd::Exit));
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(m_messages.size(), 1u);
    m_answer = QMessageBox::No;
    ASSERT_TRUE(m_frame->OnCommand(Cmd::Exit));
    EXPECT_FALSE(m_frame->isVisible());
}

TEST_F(CommandsTest, AddCommandsFollowTheirEnableRules)
{
    // Equal ends make an empty selection, and a default CPointMap counts as no current point, so
    // the commands that need either are off.
    View().SelStart = View().SelEnd = CPointMap(50, 50);
    View().CurrentPoint = CPointMap();
    m_frame->RefreshActionStates();
    for (int id : {Cmd::AddRoomRegion, Cmd::AddAreaRegion, Cmd::ZoomSelect, Cmd::AddTeleport})
        EXPECT_FALSE(m_frame->GetAction(id)->isEnabled()) << id;
    // These depend on neither the selection nor the current point.
    for (int id : {Cmd::SetCenter, Cmd::ClientLink, Cmd::Search, Cmd::Refresh})
        EXPECT_TRUE(m_frame->GetAction(id)->isEnabled()) << id;

    View().SelEnd = CPointMap(60, 50); // a line: enabled, but no region can be made of it
    View().CurrentPoint = CPointMap(50, 50);
    m_frame->RefreshActionStates();
    for (int id : {Cmd::AddRoomRegion, Cmd::AddAreaRegion, Cmd::ZoomSelect, Cmd::AddTeleport})
        EXPECT_TRUE(m_frame->GetAction(id)->isEnabled()) << id;
    ASSERT_TRUE(m_frame->OnCommand(Cmd::AddRoomRegion));
    // From 50,50 to 60,50 the selection is ten cells wide but has no height, so Town stays the
    // only region and the map is not marked as changed.
    EXPECT_EQ(g_World.m_RegionList.GetCount(), 1);
    EXPECT_FALSE(g_MapSettings.MapChanged);
    ASSERT_EQ(m_messages.size(), 1u) << "the refusal is told";

    // Now 20 by 30 cells. The region is added at the tail of the list, and its rectangle takes the
    // selection's corners as they are, 50,50 to 70,80, without adding one at the far edges.
    View().SelEnd = CPointMap(70, 80);
    ASSERT_TRUE(m_frame->OnCommand(Cmd::AddAreaRegion));
    ASSERT_EQ(g_World.m_RegionList.GetCount(), 2);
    EXPECT_STREQ(g_World.GetRegionTail()->GetName(), "New Area");
    EXPECT_EQ(g_World.GetRegionTail()->GetRect(0), CGRect(50, 50, 70, 80));
    EXPECT_EQ(m_frame->GetAction(Cmd::EditUndo)->text(), QStringLiteral("Undo Add Area Region\tCtrl+Z"));

    // Add Teleport selects the new teleporter.
    AddTeleportAt(CPointMap(55, 56, 3, 0));
    // Looked up without the height of 3 it was added with, so the search goes by the cell.
    CTeleport* teleport = g_World.FindTeleport(CPointMap(55, 56));
    ASSERT_NE(teleport, nullptr);
    // A new teleporter leads to its own place, height included, until its destination is edited.
    EXPECT_EQ(teleport->GetDest(), CPointMap(55, 56, 3, 0));
    EXPECT_EQ(View().SelectedTeleport, teleport);
}

TEST_F(CommandsTest, EditRegionAndEditTeleportSelectWhatIsAtTheCurrentPoint)
{
    std::vector<CRegionLabel*> regions;
    std::vector<std::pair<CTeleport*, bool>> teleports;
    // The two commands report their choice through the view's signals, so the test records those
    // instead of looking for dialogs.
    QObject::connect(&View(), &CVornMapView::RegionSelected, [&](CRegionLabel* region) { regions.push_back(region); });
    QObject::connect(&View(), &CVornMapView::TeleportSelected,
                     [&](CTeleport* teleport, bool, bool force) { teleports.emplace_back(teleport, force); });
    View().CurrentPoint = CPointMap(20, 20);
    m_frame->RefreshActionStates();
    EXPECT_FALSE(m_frame->IsCommandEnabled(Cmd::EditRegion));
    EXPECT_FALSE(m_frame->IsCommandEnabled(Cmd::EditTeleport));

    // Inside Town's rectangle, which runs from 100,100 to 200,180.
    View().CurrentPoint = CPointMap(150, 150);
    ASSERT_TRUE(m_frame->OnCommand(Cmd::EditRegion));
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_STREQ(regions[0]->GetName(), "Town");

    // This step has to come before the check at 400,400: it selects the teleporter, and a
    // destination counts only for the selected one.
    View().CurrentPoint = CPointMap(300, 300);
    ASSERT_TRUE(m_frame->OnCommand(Cmd::EditTeleport));
    ASSERT_EQ(teleports.size(), 1u);
    EXPECT_EQ(teleports[0].first, g_World.FindTeleport(CPointMap(300, 300)));
    EXPECT_TRUE(teleports[0].second) << "forced: the edit dialog opens";
    // The selected teleporter's destination counts too.
    View().CurrentPoint = CPointMap(400, 400);
    EXPECT_TRUE(m_frame->IsCommandEnabled(Cmd::EditTeleport));
}

TEST_F(CommandsTest, ZoomSelectFitsTheSelection)
{
    // The view's frame and scroll bars take part of its size, so the difference between view and
    // viewport is added to make the drawing area itself 640 by 480. The zoom values below depend
    // on that size.
    View().resize(640 + View().width() - View().viewport()->width(), 480 + View().height() - View().viewport()->height());
    ASSERT_EQ(View().ClientWidth, 640);
    ASSERT_EQ(View().ClientHeight, 480);
    View().SelStart = CPointMap(1000, 1000);
    View().SelEnd = CPointMap(1100, 1010);
    ASSERT_TRUE(m_frame->OnCommand(Cmd::ZoomSelect));
    // At zoom 32 a cell takes one pixel. The 100 cells across allow 640 * 32 / 100, about 205, and
    // the 10 down allow 480 * 32 / 10 = 1536. The smaller one decides so that both fit, and it is
    // brought down to 192.
    EXPECT_EQ(g_MapSettings.Zoom, 192); // zx 205, zy 1536
    const CPointMap center = View().GetCenter();
    // The selection's middle is 1050,1005; the view's centre may lie up to 8 cells from it.
    EXPECT_LE(std::abs(center.x - 1050), 8);
    EXPECT_LE(std::abs(center.y - 1005), 8);
    // The end gets the start's y of 1000, and x becomes 1010 on the next line: ten cells wide,
    // none high. The width alone would allow 640 * 32 / 10 = 2048, so a result of 32 shows that
    // the missing height decides.
    View().SelEnd = CPointMap(1000, 5000 - 4000); // no height: -1 for y, zoom falls to 32 at least
    View().SelEnd.x = 1010;
    ASSERT_TRUE(m_frame->OnCommand(Cmd::ZoomSelect));
    EXPECT_EQ(g_MapSettings.Zoom, 32);
}

TEST_F(CommandsTest, AboutShowsTheVersion)
{
    // This dialog is never shown; it only lets the label be found by its object name and read.
    CAboutDialog about(m_frame);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About TalmorMap"));
    auto* version = about.findChild<QLabel*>(QStringLiteral("1002"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("TalmorMap v0.54v"));
    bool shown = false;
    // The command does not return until its modal dialog closes, so the closing is queued
    // beforehand and runs in the dialog's own event loop. If no dialog appears, `shown` stays
    // false.
    QTimer::singleShot(0, [&shown]() {
        if (auto* dialog = qobject_cast<CAboutDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->accept();
        }
    });
    ASSERT_TRUE(m_frame->OnCommand(Cmd::About));
    EXPECT_TRUE(shown);
}

TEST_F(CommandsTest, MessageBoxesAreCaptionedVornMap)
{
    // Removes the fixture's handler, so a real message box opens and its caption can be read. As
    // with the About dialog, the timer must be queued before the call that blocks.
    App().SetMessageHandler({});
    QString caption;
    QTimer::singleShot(0, [&caption]() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            box->accept();
        }
    });
    App().MessageBox(QStringLiteral("x"));
    EXPECT_EQ(caption, QStringLiteral("VornMap"));
}

TEST_F(CommandsTest, ThePrintPreviewTakesMostOfTheMainWindow)
{
    m_frame->resize(900, 700);
    // A plain widget is enough, since FitPreview only sets a window's size and place from the main
    // window's.
    QWidget preview;
    preview.resize(771, 109); // the size the preview window gives itself
    CViewPrinter::FitPreview(preview, *m_frame);
    // The frame geometry includes the title bar and borders, so for a window of 900 by 700 the
    // preview must be at least 720 by 560.
    EXPECT_GE(preview.width(), m_frame->frameGeometry().width() * 8 / 10);
    EXPECT_GE(preview.height(), m_frame->frameGeometry().height() * 8 / 10);
    const QRect screen = m_frame->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(QRect(preview.pos(), preview.size()))) << "on the main window's screen";
    // A main window larger than its screen gives a preview the screen holds.
    m_frame->resize(screen.width() * 2, screen.height() * 2);
    CViewPrinter::FitPreview(preview, *m_frame);
    EXPECT_TRUE(screen.contains(QRect(preview.pos(), preview.size())));
}

TEST_F(CommandsTest, PrintingPaintsTheViewAndItsFooter)
{
    View().SetCenter(CPointMap(150, 140), false);
    // Makes the view draw itself on screen first; with no picture there, the printed page would
    // prove nothing.
    QImage shown = View().viewport()->grab().toImage();
    ASSERT_FALSE(shown.isNull());

    // The page shows the view's own picture. A PDF writer stands for the printer: it paints the
    // same page without the system's printing service, whose thread-local state the leak checker
    // cannot read.
    const QString pdf = QString::fromStdString(m_work.FilePath("page.pdf"));
    QPdfWriter printer(pdf);
    printer.setResolution(96);
    CViewPrinter viewPrinter(*m_frame);
    viewPrinter.PaintPage(printer);
    // A rough check by file size: the picture on the page is not compared with the one grabbed
    // above.
    EXPECT_GT(QFile(pdf).size(), 2000) << "a page with the map on it";

    // The cell size in millimetres is passed in and must come back in the text. The origin is read
    // from the view because it depends on the window's size, while 32 is the zoom the program
    // starts with, as this test sets none.
    const QString footer = CViewPrinter::FooterText(View(), 0.35);
    EXPECT_TRUE(footer.startsWith(QStringLiteral("Map %1,%2 to ").arg(View().Origin.x).arg(View().Origin.y)))
        << footer.toStdString();
    EXPECT_TRUE(footer.endsWith(QStringLiteral("zoom 32 - 1 cell = 0.35 mm"))) << footer.toStdString();
}
