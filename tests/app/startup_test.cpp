/*
 * Drives the application object from start to exit inside the test process, over a small client
 * folder written for each test. A test usually writes the client files and any stored keys, calls
 * Start() with command-line arguments, looks at the frame, the document and the globals, and calls
 * Exit() when it needs the saved settings or a second run. Message boxes are recorded in
 * m_messages and answered from m_answers and m_answer, so their texts and order can be checked.
 * The order matters: files and keys must be in place before Start() reads them.
 */
#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/vornmapdoc.h"
#include "app/vornmapview.h"
#include "appfixture.h"
#include "clientdata/clientfiles.h"
#include "world/mapsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QStatusBar>

namespace {

// The first message names the file that failed. The second follows it unchanged whichever file
// that was, even when map0.mul itself is there.
const QString kMissingMulMessage = QStringLiteral("Can't open MUL file (map0.mul).\n");
const QString kNoMapMessage = QStringLiteral("Can't find Map0.mul on CD or HD.\nSee talmorMAP.INI.\n");

TEST_F(AppTest, StartsWithAnEmptyStoreAndAFixtureClient)
{
    WriteClient();
    ASSERT_TRUE(Start({"--client-dir", ClientDir()}));
    EXPECT_TRUE(m_messages.empty());

    CMainFrame* frame = App().GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(CMainFrame::Get(), frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_NE(App().GetView(), nullptr);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled - VornMap"));
    // The files a start cannot do without. The verdata file is left out because it may be absent.
    for (int index : {VERFILE_MAP, VERFILE_STAIDX, VERFILE_STATICS, VERFILE_RADARCOL, VERFILE_TILEDATA})
        EXPECT_TRUE(g_ClientFiles.GetFile(index).IsOpen()) << index;
    EXPECT_EQ(App().GetClassIconList().GetCount(), 52);
    EXPECT_GT(App().GetLabelCharWidth(), 0);
    EXPECT_GT(App().GetLabelCharHeight(), 0);

    Exit();
    // The exit step wrote the settings; the run's client folder was not stored.
    EXPECT_EQ(CSettingsSandbox::Stored("Zoom").toInt(), 32);
    EXPECT_EQ(CSettingsSandbox::Stored("ClientLink").toInt(), 1);
    EXPECT_FALSE(CSettingsSandbox::Stored("Install").isValid());
}

TEST_F(AppTest, VerDataIsOpenedWhenPresentAndItsAbsenceIsNoError)
{
    // Has to come before WriteClient(), which writes the files the fixture has been told of.
    m_fixture.WithVerData();
    WriteClient();
    ASSERT_TRUE(Start({"--client-dir", ClientDir()}));
    EXPECT_TRUE(g_ClientFiles.GetFile(VERFILE_VERDATA).IsOpen());
    // The first run must have ended before its file is removed and the application is started
    // again.
    Exit();

    QFile::remove(ClientDir() + QStringLiteral("/verdata.mul"));
    ASSERT_TRUE(Start({"--client-dir", ClientDir()}));
    EXPECT_FALSE(g_ClientFiles.GetFile(VERFILE_VERDATA).IsOpen());
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(AppTest, MissingMap0ShowsTheTwoMessagesInOrderAndEndsStartUp)
{
    WriteClient();
    ASSERT_TRUE(QFile::remove(ClientDir() + QStringLiteral("/map0.mul")));
    EXPECT_FALSE(Start({"--client-dir", ClientDir()}));
    EXPECT_NE(App().GetExitCode(), 0);
    // ASSERT rather than EXPECT, since the lines below index into the list.
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0].text, kMissingMulMessage);
    EXPECT_EQ(m_messages[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(m_messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(m_messages[1].text, kNoMapMessage);
    EXPECT_EQ(m_messages[1].icon, QMessageBox::Critical);
    // The failed start ends with no main window left behind.
    EXPECT_EQ(App().GetMainFrame(), nullptr);
}

TEST_F(AppTest, MissingStaticsNamesThatFile)
{
    WriteClient();
    ASSERT_TRUE(QFile::remove(ClientDir() + QStringLiteral("/statics0.mul")));
    EXPECT_FALSE(Start({"--client-dir", ClientDir()}));
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Can't open MUL file (statics0.mul).\n"));
}

TEST_F(AppTest, InstallSettingFindsTheClientAndStaysAsItWas)
{
    WriteClient();
    // No --client-dir is given below, so the stored folder is the only way to the client files.
    CSettingsSandbox::Store("Install", ClientDir());
    ASSERT_TRUE(Start({}));
    EXPECT_TRUE(m_messages.empty());
    Exit();
    EXPECT_EQ(CSettingsSandbox::Stored("Install").toString(), ClientDir());
}

TEST_F(AppTest, ClientDirReplacesTheInstallSettingForTheRunOnly)
{
    WriteClient();
    // With a folder that does not exist, the start can succeed only if the command line wins over
    // the store.
    CSettingsSandbox::Store("Install", QStringLiteral("/no/such/folder"));
    ASSERT_TRUE(Start({"--client-dir", ClientDir()}));
    EXPECT_TRUE(m_messages.empty());
    Exit();
    EXPECT_EQ(CSettingsSandbox::Stored("Install").toString(), QStringLiteral("/no/such/folder"));
}

TEST_F(AppTest, MapScriptFallbackNames)
{
    struct CCase
    {
        // The names are relative, so the folder made current for the case decides which of them
        // are found.
        std::vector<std::string> files; // map scripts in the working folder
        const char* mapScp;
        const char* expected;
    };
    // The stored name is tried first, then talmormap.scp, then talmormap2.scp. A fallback is
    // recorded without its extension: with both fallback files present, "missing.scp" becomes
    // "talmormap". When nothing is found the stored name stays, and an empty name is treated like
    // a missing file.
    const CCase cases[] = {
        {{"mine.scp", "talmormap.scp"}, "mine.scp", "mine.scp"},
        {{"talmormap.scp", "talmormap2.scp"}, "missing.scp", "talmormap"},
        {{"talmormap2.scp"}, "missing.scp", "talmormap2"},
        {{}, "missing.scp", "missing.scp"},
        {{"talmormap.scp"}, "", "talmormap"},
    };
    WriteClient();
    for (const CCase& c : cases) {
        // Each case gets its own store and working folder, or the name saved by one Exit() and the
        // scripts of one case would reach the next.
        CSettingsSandbox sandbox;
        CTempDir folder;
        QDir::setCurrent(QString::fromStdString(folder.GetPath()));
        for (const std::string& name : c.files)
            folder.WriteFile(name, "[EOF]\n");
        CSettingsSandbox::Store("MapScp", QString::fromLatin1(c.mapScp));

        ASSERT_TRUE(Start({"--client-dir", ClientDir()})) << c.mapScp;
        EXPECT_TRUE(m_messages.empty()); // a failed load shows nothing
        EXPECT_EQ(g_MapSettings.MapScp, c.expected);
        // In each case that has files, one of them is loadable by the stored name or a fallback,
        // so having files and having a script are the same here.
        EXPECT_EQ(App().GetDocument()->HasMapScript(), !c.files.empty());
        Exit();
        // The name in use replaces the stored one at exit, so after a fallback "missing.scp" is
        // gone from the store.
        EXPECT_EQ(CSettingsSandbox::Stored("MapScp").toString(), QString::fromLatin1(c.expected));
    }
}

TEST_F(AppTest, MapScriptOnTheCommandLineIsLoadedAndRemembered)
{
    WriteClient();
    const QString script = WriteMapScript("world one.scp");
    // A name relative to the working folder is remembered in full.
    ASSERT_TRUE(Start({"--client-dir", ClientDir(), QStringLiteral("world one.scp")}));
    EXPECT_EQ(g_MapSettings.MapScp, QFileInfo(script).absoluteFilePath().toStdString());
    EXPECT_TRUE(App().GetDocument()->HasMapScript());
    EXPECT_EQ(App().GetMainFrame()->windowTitle(), QStringLiteral("world one.scp - VornMap"));
    EXPECT_EQ(App().GetRecentFiles(), QStringList{QFileInfo(script).absoluteFilePath()});
    Exit();

    // The next run offers it in the File menu.
    ASSERT_TRUE(Start({"--client-dir", ClientDir()}));
    // The recent entries have consecutive ids from 57616 for the newest to 57619 for the fourth.
    QAction* recent = App().GetMainFrame()->GetAction(57616);
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->text().endsWith(QStringLiteral("world one.scp")));
    // The ampersand makes the digit the entry's shortcut key in the open menu.
    EXPECT_TRUE(recent->text().startsWith(QStringLiteral("&1 ")));
}

TEST_F(AppTest, RecentFileListKeepsFourEntriesMostRecentFirst)
{
    WriteClient();
    ASSERT_TRUE(Start({"--client-dir", ClientDir()}));
    EXPECT_FALSE(App().GetMainFrame()->GetAction(57616)->isEnabled()); // the greyed "Recent File"
    EXPECT_EQ(App().GetMainFrame()->GetAction(57616)->text(), QStringLiteral("Recent File"));
    // After the first five the list is e, d, c, b, with a pushed out. Adding b again moves it to
    // the front without a second entry, which gives b, e, d, c.
    for (const char* name : {"a.scp", "b.scp", "c.scp", "d.scp", "e.scp", "b.scp"})
        App().AddToRecentFileList(WriteMapScript(name));
    QStringList names;
    for (const QString& path : App().GetRecentFiles())
        names.append(QFileInfo(path).fileName());
    EXPECT_EQ(names, (QStringList{"b.scp", "e.scp", "d.scp", "c.scp"}));
    EXPECT_TRUE(App().GetMainFrame()->GetAction(57619)->isEnabled());
    // A fifth entry has no action at all.
    EXPECT_EQ(App().GetMainFrame()->GetAction(57620), nullptr);

    // Choosing an entry loads that map script.
    App().GetMainFrame()->GetAction(57618)->trigger();
    EXPECT_EQ(QFileInfo(QString::fromStdString(g_MapSettings.MapScp)).fileName(), QStringLiteral("d.scp"));
    EXPECT_EQ(QFileInfo(App().GetRecentFiles().first()).fileName(), QStringLiteral("d.scp"));

    // An entry whose file has gone leaves the list and keeps the map script in use.
    const std::string inUse = g_MapSettings.MapScp;
    // Index 2 is the third entry, the one that id 57618 triggers on the next line.
    ASSERT_TRUE(QFile::remove(App().GetRecentFiles()[2])); // e.scp
    App().GetMainFrame()->GetAction(57618)->trigger();
    names.clear();
    for (const QString& path : App().GetRecentFiles())
        names.append(QFileInfo(path).fileName());
    EXPECT_EQ(names, (QStringList{"d.scp", "b.scp", "c.scp"}));
    EXPECT_EQ(g_MapSettings.MapScp, inUse);
    EXPECT_TRUE(App().GetDocument()->HasMapScript());
    // Three entries are left, so the fourth action is gone and not merely greyed.
    EXPECT_EQ(App().GetMainFrame()->GetAction(57619), nullptr);
}

TEST_F(AppTest, BadCommandLineEndsWithExitCodeTwoAndWritesNothing)
{
    WriteClient();
    EXPECT_FALSE(Start({"--frobnicate"}));
    EXPECT_EQ(App().GetExitCode(), 2);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(App().GetMainFrame(), nullptr);
    // Exit() normally saves the settings. After a refused command line it must not, or the
    // defaults would fill a store that the user never touched.
    Exit();
    EXPECT_TRUE(CSettingsSandbox::OpenStore().allKeys().isEmpty());
}

TEST_F(AppTest, MainWindowReopensWithTheStoredViewSize)
{
    WriteClient();
    CSettingsSandbox::Store("SizeX", 700);
    CSettingsSandbox::Store("SizeY", 450);
    ASSERT_TRUE(Start({"--client-dir", ClientDir()}));
    // The sizes are final only after the pending layout events have been handled.
    QCoreApplication::processEvents();
    CVornMapView* view = App().GetView();
    ASSERT_NE(view, nullptr);
    // The stored size is that of the map area, not of the window with its menu and bars round it.
    EXPECT_EQ(view->viewport()->size(), QSize(700, 450));
    EXPECT_EQ(g_MapSettings.SizeX, 700);
    EXPECT_EQ(g_MapSettings.SizeY, 450);
}

TEST_F(AppTest, TheNextRunHasTheWindowOfTheLastOne)
{
    // The Problems window docked under the map, and the status bar hidden: the view is smaller,
    // and it is the view's size that is stored.
    WriteClient();
    CSettingsSandbox::Store("SizeX", 700);
    CSettingsSandbox::Store("SizeY", 450);
    ASSERT_TRUE(Start({"--client-dir", ClientDir()}));
    CMainFrame* frame = App().GetMainFrame();
    // Both commands work as switches: the first opens the Problems window, the second hides the
    // status bar that is shown at first.
    ASSERT_TRUE(frame->OnCommand(Cmd::Problems));
    ASSERT_TRUE(frame->OnCommand(Cmd::ViewStatusBar));
    QCoreApplication::processEvents();
    const QSize window = frame->size();
    const QSize view = App().GetView()->viewport()->size();
    // Proves that the docked window really changed the view. With an unchanged height the
    // comparison after the second start would say nothing.
    ASSERT_LT(view.height(), 450) << "the Problems window takes room from the map";
    Exit();

    ASSERT_TRUE(Start({"--client-dir", ClientDir()}));
    QCoreApplication::processEvents();
    frame = App().GetMainFrame();
    EXPECT_TRUE(App().IsToolWindowOpen(Cmd::Problems));
    EXPECT_TRUE(frame->statusBar()->isHidden());
    // Both sizes must match. If the stored view size were applied without allowing for the docked
    // window, each run would lose that window's height.
    EXPECT_EQ(App().GetView()->viewport()->size(), view);
    EXPECT_EQ(frame->size(), window) << "the window does not shrink from run to run";
}

TEST_F(AppTest, NewReopensTheClientFilesAndReloadsTheMapScript)
{
    WriteClient();
    WriteMapScript("talmormap.scp");
    ASSERT_TRUE(Start({"--client-dir", ClientDir()}));
    ASSERT_TRUE(App().GetDocument()->HasMapScript());

    // Without the client files New shows the messages and the program keeps running.
    QFile::remove(ClientDir() + QStringLiteral("/radarcol.mul"));
    // 57600 is the New command, called directly as the menu would do.
    App().GetMainFrame()->OnCommand(57600);
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Can't open MUL file (radarcol.mul).\n"));
    EXPECT_EQ(m_messages[1].text, kNoMapMessage);
    // The same two messages end a start-up, but here the frame must still exist.
    EXPECT_NE(App().GetMainFrame(), nullptr);
}

TEST_F(AppTest, ClosingWithUnsavedChangesAsksOnce)
{
    WriteClient();
    ASSERT_TRUE(Start({"--client-dir", ClientDir()}));
    CMainFrame* frame = App().GetMainFrame();

    g_MapSettings.MapChanged = true;
    // The answer given to each message box from here on, until it is changed.
    m_answer = QMessageBox::Cancel;
    EXPECT_FALSE(frame->close());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Do you want to save your changes ?"));
    EXPECT_EQ(m_messages[0].icon, QMessageBox::Information);
    EXPECT_EQ(m_messages[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(frame->isVisible());

    m_answer = QMessageBox::No;
    EXPECT_TRUE(frame->close());
    // One prompt for the Cancel and one for the No, so each close asked a single time.
    EXPECT_EQ(m_messages.size(), 2u);

    g_MapSettings.MapChanged = false;
    m_messages.clear();
    // The No has closed the window, so it is shown again for a close with nothing to save.
    frame->show();
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(AppTest, SaveAnswerSavesEachChangedPartInOrderAndAFailedMapSaveAsksAgain)
{
    WriteClient();
    const QString mapScript = WriteMapScript("talmormap.scp");
    ASSERT_TRUE(Start({"--client-dir", ClientDir(), mapScript}));
    CMainFrame* frame = App().GetMainFrame();

    struct CCase
    {
        // The first three are the change flags set before the close. tmpDataExists puts a
        // tmpdata.mul in the working folder, and mapSaveFails points the map script at a folder
        // that does not exist.
        bool world, map, verData, tmpDataExists, mapSaveFails;
        std::vector<QString> expected; // after the prompt
        bool mapChangedAfter, verDataChangedAfter;
        // Used up in order, one for each message box; when they run out, m_answer gives Yes.
        std::deque<QMessageBox::StandardButton> answers = {}; // then Yes
        bool closes = true;
    };
    const QString prompt = QStringLiteral("Do you want to save your changes ?");
    const QString worldError = QStringLiteral("Error on world save");
    // The reason after the path is the system's text for a missing folder, so the save has to pass
    // on the actual error.
    const QString mapError = QStringLiteral("Error on map save\n\ncannot write '%1': No such file or directory")
                                 .arg(QString::fromStdString(m_work.FilePath("missing/talmormap.scp")));
    const QString verDataError = QStringLiteral("Error on verdata save");
    // The parts go in the order world, map, verdata. In the first case the world save fails, the
    // map is saved without a message and the verdata save fails, yet the window closes. In the
    // second the answers are Yes to the prompt, Ok to the error and Cancel to the repeated prompt,
    // so the window stays; the third ends with No and closes with the map still marked as changed.
    // With a tmpdata.mul present the verdata flag is cleared without a message.
    const CCase cases[] = {
        {true, true, true, false, false, {worldError, verDataError}, false, true},
        // A failed map save asks again: the edits are never lost by a Yes.
        {false, true, false, false, true, {mapError, prompt}, true, false, {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Cancel}, false},
        {false, true, false, false, true, {mapError, prompt}, true, false, {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::No}, true},
        {false, true, true, true, false, {}, false, false},
        {false, false, true, false, false, {}, false, true}, // no prompt: VerData alone never asks
    };
    for (const CCase& c : cases) {
        // Removed before each case, because the file of an earlier case would change what the
        // verdata save reports.
        QFile::remove(QStringLiteral("tmpdata.mul"));
        if (c.tmpDataExists)
            m_work.WriteFile("tmpdata.mul", "keep");
        g_MapSettings.MapScp =
            c.mapSaveFails ? m_work.FilePath("missing/talmormap.scp") : mapScript.toStdString();
        g_MapSettings.WorldChanged = c.world;
        g_MapSettings.MapChanged = c.map;
        g_MapSettings.VerDataChanged = c.verData;
        m_messages.clear();
        m_answer = QMessageBox::Yes;
        m_answers = c.answers;
        // An earlier case may have closed the window, and each case needs it open.
        frame->show();
        EXPECT_EQ(frame->close(), c.closes);

        std::vector<QString> shown;
        for (const CShownMessage& message : m_messages) {
            shown.push_back(message.text);
            // Every box other than the prompt reports a failed save and must carry the critical
            // icon.
            if (message.text != prompt) {
                EXPECT_EQ(message.icon, QMessageBox::Critical) << message.text.toStdString();
            }
        }
        std::vector<QString> expected = c.expected;
        // The table leaves the first prompt out, since it appears exactly when the world or the
        // map has changed. A repeated prompt after a failed map save is listed in the table.
        if (c.world || c.map)
            expected.insert(expected.begin(), prompt);
        EXPECT_EQ(shown, expected) << c.world << c.map << c.verData;
        // Reads as: if the world was marked as changed, it still is, even after a close that went
        // through.
        EXPECT_TRUE(g_MapSettings.WorldChanged || !c.world); // world scripts are never written
        EXPECT_EQ(g_MapSettings.MapChanged, c.mapChangedAfter);
        EXPECT_EQ(g_MapSettings.VerDataChanged, c.verDataChangedAfter);
        // The version patch file is never made and never written.
        QFile tmpData(QStringLiteral("tmpdata.mul"));
        // The file must be there only if the case made it, and then with its content untouched.
        EXPECT_EQ(tmpData.exists(), c.tmpDataExists);
        if (c.tmpDataExists && tmpData.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(tmpData.readAll(), QByteArray("keep"));
        }
    }
    // A flag left on would make a later close of the window ask again.
    g_MapSettings.WorldChanged = g_MapSettings.MapChanged = g_MapSettings.VerDataChanged = false;
}

TEST_F(AppTest, SaveCommandsAreEnabledByTheirChangeFlags)
{
    WriteClient();
    ASSERT_TRUE(Start({"--client-dir", ClientDir()}));
    CMainFrame* frame = App().GetMainFrame();
    struct CCase
    {
        int id;
        bool CMapSettings::*flag;
    };
    // Saving the map script and the plain Save command both depend on MapChanged, so that flag
    // appears twice.
    for (const CCase& c : {CCase{Cmd::SaveMapScript, &CMapSettings::MapChanged},
                           CCase{Cmd::FileSave, &CMapSettings::MapChanged},
                           CCase{Cmd::SaveWorldScript, &CMapSettings::WorldChanged},
                           CCase{Cmd::SaveVerData, &CMapSettings::VerDataChanged}}) {
        // Asks the frame directly, before any refresh of the actions in this round.
        EXPECT_FALSE(frame->IsCommandEnabled(c.id)) << c.id;
        g_MapSettings.*c.flag = true;
        // The flag is set behind the frame's back, so the actions must be refreshed before their
        // enabled state is read.
        frame->RefreshActionStates();
        EXPECT_TRUE(frame->GetAction(c.id)->isEnabled()) << c.id;
        // Cleared again so that each command is tested with its own flag alone, and to see the
        // action go grey.
        g_MapSettings.*c.flag = false;
        frame->RefreshActionStates();
        EXPECT_FALSE(frame->GetAction(c.id)->isEnabled()) << c.id;
    }
}

} // namespace
