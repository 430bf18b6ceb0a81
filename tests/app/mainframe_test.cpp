/*
 * Checks the main frame by sending command ids, triggering its actions and feeding events to its
 * menus and buttons, then reading back the status text, the check marks and g_MapSettings. Those
 * settings are the shared state: commands flip them, and OnInitMenu() carries them over to the
 * check marks of the menu about to open. Every test starts the program with client files but
 * without a map script. Tests of a toggle remember the value they find and compare with its
 * opposite, so they don't depend on the defaults.
 */
#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/vornmapview.h"
#include "appfixture.h"
#include "tools/mapviewctl.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

class MainFrameTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteClient();
        ASSERT_TRUE(Start({"--client-dir", ClientDir()}));
        m_frame = App().GetMainFrame();
    }

    // Finds a top-level menu by its exact title, or gives null when the menu bar has none of that
    // name.
    QMenu* Menu(const QString& title) const
    {
        for (QAction* action : m_frame->menuBar()->actions()) {
            if (action->text() == title)
                return action->menu();
        }
        return nullptr;
    }

    CMainFrame* m_frame = nullptr;
};

TEST_F(MainFrameTest, ShowProgressTexts)
{
    struct CCase
    {
        long long done, total;
        const char* text;
    };
    // The percentage is cut, not rounded: 199 of 200 is 99.5 and shows 99%, so "Done" is kept for
    // the real end. A total of 0 counts as finished instead of being divided by, and so does a
    // count past the total. The last row has counts beyond 32 bits.
    const CCase cases[] = {
        {50, 200, "25%"},
        {199, 200, "99%"},
        {200, 200, "Done"},
        {5, 0, "Done"},
        {0, 7, "0%"},
        {300, 200, "Done"},
        {3000000000LL, 4000000000LL, "75%"},
    };
    for (const CCase& c : cases) {
        m_frame->ShowProgress(c.done, c.total);
        EXPECT_EQ(m_frame->GetStatusText(), QString::fromLatin1(c.text)) << c.done << "/" << c.total;
    }
}

TEST_F(MainFrameTest, ScriptLoadsReportTheirEndInTheStatusBar)
{
    std::string script;
    for (int i = 0; i < 300; ++i)
        script += "[SECTION" + std::to_string(i) + "]\nKEY=1\n";
    const QString path = WriteMapScript("big.scp", script + "[EOF]\n");
    // Puts a known text in the pane, so that "Done" can only come from the load that follows.
    m_frame->SetStatusText("Ready");
    ASSERT_TRUE(g_World.LoadMapScript(path.toLocal8Bit().constData()));
    EXPECT_EQ(m_frame->GetStatusText(), QStringLiteral("Done"));
}

TEST_F(MainFrameTest, StatusTextGoesToPaneZeroEvenWhileTheBarIsHidden)
{
    // The indicator panes are found by object name, which for this one is also its text.
    EXPECT_EQ(m_frame->statusBar()->findChild<QLabel*>(QStringLiteral("CAP"))->text(), QStringLiteral("CAP"));
    EXPECT_NE(m_frame->statusBar()->findChild<QLabel*>(QStringLiteral("NUM")), nullptr);
    EXPECT_NE(m_frame->statusBar()->findChild<QLabel*>(QStringLiteral("SCRL")), nullptr);

    m_frame->GetAction(Cmd::ViewStatusBar)->trigger();
    EXPECT_TRUE(m_frame->statusBar()->isHidden());
    EXPECT_FALSE(m_frame->GetAction(Cmd::ViewStatusBar)->isChecked());
    // The text is given as single bytes in the Western code page, where E9 is é; the expected
    // string spells the same letter in UTF-8. The bar is hidden at this point, so the text has to
    // be kept without being shown.
    m_frame->SetStatusText("caf\xe9");
    EXPECT_EQ(m_frame->GetStatusText(), QString::fromUtf8("caf\xc3\xa9"));
    m_frame->GetAction(Cmd::ViewStatusBar)->trigger();
    EXPECT_FALSE(m_frame->statusBar()->isHidden());
    EXPECT_TRUE(m_frame->GetAction(Cmd::ViewStatusBar)->isChecked());
}

TEST_F(MainFrameTest, ShowGridFlipsExactlyOncePerCommand)
{
    const bool before = g_MapSettings.ShowGrid;
    // A checkable action changes its own mark when triggered, and the command changes the setting.
    // If the command ran twice, the setting would be back at its old value while the mark had
    // moved.
    m_frame->GetAction(Cmd::ShowGrid)->trigger();
    EXPECT_EQ(g_MapSettings.ShowGrid, !before);
    EXPECT_EQ(m_frame->GetAction(Cmd::ShowGrid)->isChecked(), !before);
    EXPECT_TRUE(m_frame->OnCommand(Cmd::ShowGrid));
    EXPECT_EQ(g_MapSettings.ShowGrid, before);
    // The id travels in the low 16 bits.
    EXPECT_TRUE(m_frame->OnCommand(0x10000 | Cmd::ShowGrid));
    EXPECT_EQ(g_MapSettings.ShowGrid, !before);
}

TEST_F(MainFrameTest, PopupMenuCommandsTakeTheNormalRouteOnce)
{
    // TrackPopupMenu() doesn't return until the menu closes, so the keys are queued first and
    // arrive while it is open. Down highlights the first entry and Return chooses it.
    const auto choose = [this](QMenu& popup) {
        QTimer::singleShot(0, &popup, [&popup]() {
            QTest::keyClick(&popup, Qt::Key_Down);
            QTest::keyClick(&popup, Qt::Key_Return);
        });
        m_frame->TrackPopupMenu(&popup, m_frame->mapToGlobal(QPoint(100, 100)));
    };
    const bool before = g_MapSettings.ShowGrid;
    QMenu own;
    // This action belongs to the popup alone and carries just the command id as its data, so the
    // frame has to read the id and run the command itself.
    own.addAction(QStringLiteral("Grid"))->setData(Cmd::ShowGrid);
    choose(own);
    EXPECT_EQ(g_MapSettings.ShowGrid, !before);

    QMenu shared; // built of the main menu's own action
    shared.addAction(m_frame->GetAction(Cmd::ShowGrid));
    // Here the chosen action is the frame's own and already runs the command when triggered. One
    // run takes the grid from !before back to before; a second one, sent for the popup, would
    // leave it at !before.
    choose(shared);
    EXPECT_EQ(g_MapSettings.ShowGrid, before);
}

TEST_F(MainFrameTest, CheckMarksFollowTheSettingsWhenAMenuOpens)
{
    struct CCase
    {
        int id;
        // A pointer to member lets one loop set and read a different flag for each command.
        bool CMapSettings::*flag;
    };
    const CCase cases[] = {
        {Cmd::ShowTerrain, &CMapSettings::ShowMap},
        {Cmd::ShowStatics, &CMapSettings::ShowStatics},
        {Cmd::ShowStaticBlocks, &CMapSettings::ShowStaticBlocks},
        {Cmd::ShowGrid, &CMapSettings::ShowGrid},
        {Cmd::ShowColors, &CMapSettings::ShowColor},
        {Cmd::ShowRegionLabels, &CMapSettings::ShowRLabel},
        {Cmd::ShowRegionIcons, &CMapSettings::ShowRIcons},
        {Cmd::ShowRegions, &CMapSettings::ShowRegions},
        {Cmd::ShowCharacters, &CMapSettings::ShowDynChars},
        {Cmd::ShowDynamicItems, &CMapSettings::ShowDynItems},
        {Cmd::ShowTeleports, &CMapSettings::ShowTeleports},
        {Cmd::ShowVerDataChanges, &CMapSettings::ShowVerData},
        {Cmd::SextantReadings, &CMapSettings::Sextant},
        {Cmd::ClientLink, &CMapSettings::ClientLink},
    };
    // In the first pass even ids get true and odd ids false, in the second the reverse, so each
    // flag is seen both on and off. The mixture also shows up a mark that is tied to a neighbour's
    // flag.
    for (bool value : {true, false}) {
        for (const CCase& c : cases)
            g_MapSettings.*c.flag = (c.id % 2 == 0) == value; // a mixed pattern, then its opposite
        // The flags are set directly, without a command, so the marks are stale until OnInitMenu()
        // runs. The commands are spread over two menus, hence both calls.
        m_frame->OnInitMenu(Menu(QStringLiteral("Show")));
        m_frame->OnInitMenu(Menu(QStringLiteral("View")));
        for (const CCase& c : cases)
            EXPECT_EQ(m_frame->GetAction(c.id)->isChecked(), g_MapSettings.*c.flag) << c.id;
    }
}

TEST_F(MainFrameTest, ViewControlsOpenAndCloseWithTheirCheckMark)
{
    QAction* action = m_frame->GetAction(Cmd::ViewControls);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    ASSERT_NE(App().GetViewControls(), nullptr);
    EXPECT_TRUE(App().GetViewControls()->isVisible());
    m_frame->OnInitMenu(Menu(QStringLiteral("View")));
    EXPECT_TRUE(action->isChecked());

    // A pop-up menu with the same id gets the same mark.
    QMenu popup;
    // Not the frame's own action: the id in its data is all that links it to the command, and it
    // must be checkable to show a mark.
    QAction* item = popup.addAction(QStringLiteral("View Controls..."));
    item->setData(Cmd::ViewControls);
    item->setCheckable(true);
    m_frame->OnInitMenu(&popup);
    EXPECT_TRUE(item->isChecked());

    // Closes the window without going through the command, so the mark has to come from the
    // window's real state when the menu next opens.
    App().GetViewControls()->reject(); // Esc or the close box
    m_frame->OnInitMenu(&popup);
    EXPECT_FALSE(item->isChecked());
    // After being closed that way, the next trigger must open the window again, not close it a
    // second time.
    action->trigger();
    EXPECT_TRUE(App().GetViewControls()->isVisible());
    action->trigger();
    EXPECT_FALSE(App().GetViewControls()->isVisible());
}

TEST_F(MainFrameTest, ViewControlsZoomKeepsTheMiddleCell)
{
    CVornMapView* view = App().GetView();
    view->SetCenter(CPointMap(3000, 2000), false);
    // Read back instead of taken as 3000,2000, because the view may settle on a nearby cell.
    const CPointMap before = view->GetCenter();
    m_frame->GetAction(Cmd::ViewControls)->trigger();
    // One step of the bar is 16 units of zoom: position 5 gives 80, and the zoom of 192 set below
    // puts the bar at 12.
    App().GetViewControls()->OnZoomBarRequest(CMapViewCtl::EScrollRequest::ThumbPosition, 5);
    EXPECT_EQ(g_MapSettings.Zoom, 80);
    const CPointMap after = view->GetCenter();
    // Cells may shift by up to 8 either way, since the centre is not kept to the exact cell.
    EXPECT_LE(std::abs(after.x - before.x), 8);
    EXPECT_LE(std::abs(after.y - before.y), 8);
    // The view's own zoom changes move the bar.
    view->SetZoom(192);
    EXPECT_EQ(App().GetViewControls()->GetZoomBar()->value(), 12);
}

TEST_F(MainFrameTest, CommandsOfLaterWorkAreDisabledAndDoNothing)
{
    for (int id : {Cmd::OpenMapScriptMask, Cmd::EditCut, Cmd::EditCopy, Cmd::EditPaste, Cmd::AppAbout,
                   Cmd::NextPane}) {
        // These commands do have an action, but it is greyed out, and OnCommand() reports them as
        // not handled by returning false.
        ASSERT_NE(m_frame->GetAction(id), nullptr) << id;
        EXPECT_FALSE(m_frame->GetAction(id)->isEnabled()) << id;
        EXPECT_FALSE(m_frame->OnCommand(id)) << id;
    }
    for (int id : {Cmd::FileNew, Cmd::ViewControls, Cmd::ViewToolbar, Cmd::ViewStatusBar, Cmd::ShowGrid,
                   Cmd::SextantReadings, Cmd::Refresh, Cmd::Exit, Cmd::SetCenter, Cmd::ClientLink, Cmd::Search})
        EXPECT_TRUE(m_frame->GetAction(id)->isEnabled()) << id;
}

TEST_F(MainFrameTest, ToolbarButtonsInOrderWithPromptsAndTips)
{
    QList<int> ids;
    // Separators have no command id and are entered as 0, so the list below checks the grouping as
    // well as the order.
    for (QAction* action : m_frame->GetToolBar()->actions())
        ids.append(action->isSeparator() ? 0 : action->data().toInt());
    EXPECT_EQ(ids, (QList<int>{57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 0, 57664}));
    EXPECT_EQ(m_frame->GetAction(Cmd::FileNew)->toolTip(), QStringLiteral("New"));
    EXPECT_FALSE(m_frame->GetAction(Cmd::FileNew)->icon().isNull());

    // The prompt follows the pointer over the button widget, not the action, so the enter and
    // leave events are sent to the widget. Leaving puts the idle text back.
    QWidget* newButton = m_frame->GetToolBar()->widgetForAction(m_frame->GetAction(Cmd::FileNew));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(newButton, &enter);
    EXPECT_EQ(m_frame->GetStatusText(), QStringLiteral("Create a new document"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(newButton, &leave);
    EXPECT_EQ(m_frame->GetStatusText(), QStringLiteral("Ready"));
}

TEST_F(MainFrameTest, HighlightedMenuItemShowsItsPrompt)
{
    QMenu* view = Menu(QStringLiteral("View"));
    ASSERT_NE(view, nullptr);
    // The signal is emitted by hand, which tests the prompt without opening the menu or moving a
    // pointer.
    emit view->hovered(m_frame->GetAction(Cmd::ClientLink));
    EXPECT_EQ(m_frame->GetStatusText(), QStringLiteral("Link the movements on the map to the local client"));
    emit view->hovered(m_frame->GetAction(Cmd::ViewToolbar));
    EXPECT_EQ(m_frame->GetStatusText(), QStringLiteral("Show or hide the toolbar"));
    // The pane still holds the toolbar's prompt here, so a command without one has to clear it.
    emit view->hovered(m_frame->GetAction(Cmd::WorldMap)); // no string: an empty pane
    EXPECT_EQ(m_frame->GetStatusText(), QString());

    // The menu does not report disabled items as hovered; the mouse over one shows its prompt.
    QMenu* edit = Menu(QStringLiteral("Edit"));
    ASSERT_NE(edit, nullptr);
    QAction* addRoom = m_frame->GetAction(Cmd::AddRoomRegion);
    ASSERT_FALSE(addRoom->isEnabled());
    // The menu must be open for actionGeometry() to give the entry's real place.
    edit->popup(m_frame->mapToGlobal(QPoint(0, 0)));
    const QPointF inside = edit->actionGeometry(addRoom).center();
    QMouseEvent move(QEvent::MouseMove, inside, edit->mapToGlobal(inside), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &move);
    EXPECT_EQ(m_frame->GetStatusText(), QStringLiteral("Add Room Region..."));
    // An open popup would go on grabbing mouse and keyboard input.
    edit->close();
}

TEST_F(MainFrameTest, MenuBarHasTheFiveMenus)
{
    QStringList titles;
    for (QAction* action : m_frame->menuBar()->actions())
        titles.append(action->text());
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Show", "Help"}));
    // Qt draws what follows the tab in the shortcut column; the shortcut that really reacts is set
    // apart from the text, so both are checked.
    EXPECT_EQ(m_frame->GetAction(Cmd::OpenMapScript)->text(), QStringLiteral("Open Map Script...\tCtrl+O"));
    EXPECT_EQ(m_frame->GetAction(Cmd::OpenMapScript)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(m_frame->GetAction(Cmd::EditCopy)->shortcuts().size(), 2);
}

} // namespace
