/*
 * Builds the main window with its menus, toolbar, status bar and central map view, and routes
 * commands by id. Each QAction made by AddAction ends in OnCommand, which offers the id to the
 * view first and then runs the handler registered with SetCommandHandler. ApplyState derives the
 * enabled state and check mark of an action from the handlers, the settings and the open windows,
 * so actions hold no state of their own. Prompts, progress and messages share one label in the
 * status bar. The constructor's build order matters, as later steps look up actions made by
 * earlier ones.
 */
#include "app/mainframe.h"

#include "app/commandids.h"
#include "app/commandtexts.h"
#include "app/settingcommands.h"
#include "app/vornmapapp.h"
#include "app/vornmapview.h"
#include "paint/coretext.h"
#include "paint/talmormapresources.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// The frame that Get() returns; null before the constructor and after the destructor.
CMainFrame* g_pMainFrame = nullptr;

// Marks a separator in the menu and toolbar tables, so no command may have the id 0.
constexpr int kSeparator = 0;

struct CMenuItem
{
    // Text after a tab is shown in the shortcut column and binds no key; CreateShortcuts does
    // that, and the two must be kept in step.
    const char* text;
    int id;
};

// The check mark of a command while its menu is open; false when the command has none.
bool FindCheckMark(int id, bool& checked)
{
    if (const CSettingCommand* command = FindSettingCommand(id)) {
        // The table entry holds a pointer to a bool member of the settings, so the mark is read
        // from the live setting.
        checked = g_MapSettings.*command->flag;
        return true;
    }
    switch (id) {
    case Cmd::ViewControls:
    case Cmd::WorldMap:
    case Cmd::BlockStatics:
    case Cmd::RegionLabels:
    case Cmd::TeleportLabels:
    case Cmd::Problems:
        // Without an application object the mark is off, but the answer is still true: AddAction
        // relies on it to make the action checkable.
        checked = CVornMapApp::Get() && CVornMapApp::Get()->IsToolWindowOpen(id);
        return true;
    default:
        return false;
    }
}

// Open and Save of the toolbar run the map script commands; the buttons keep their own ids.
int CommandBehindButton(int id)
{
    // So the toolbar's Open (57601) is enabled and run as Open Map Script (204), while its prompt
    // and tool tip still come from 57601.
    switch (id) {
    case Cmd::FileOpen:
        return Cmd::OpenMapScript;
    case Cmd::FileSave:
        return Cmd::SaveMapScript;
    default:
        return id;
    }
}

// The toggles the view takes before any other routing; always enabled.
bool IsViewToggle(int id)
{
    const CSettingCommand* command = FindSettingCommand(id);
    return command != nullptr && command->viewToggle;
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    g_pMainFrame = this;
    // The icon paths point into the program's resources, which have to be registered before the
    // first icon is loaded.
    InitTalmorMapResources();
    QIcon appIcon;
    for (const char* path : {TalmorMapResources::kAppIcon16, TalmorMapResources::kAppIcon32,
                             TalmorMapResources::kAppIcon48, TalmorMapResources::kAppIcon256})
        appIcon.addFile(QString::fromLatin1(path));
    setWindowIcon(appIcon);
    QApplication::setWindowIcon(appIcon); // the tool windows show it too

    // Menus come first because CreateShortcuts fetches their actions with at(), which throws for a
    // missing id. The toolbar comes after both so that it can reuse their actions.
    CreateMenus();
    CreateShortcuts();
    CreateToolBar();
    CreateStatusBar();

    // States applied during the steps above were worked out without a view; RefreshActionStates
    // below brings them up to date.
    m_pView = new CVornMapView(this);
    setCentralWidget(m_pView);

    SetCommandHandler(Cmd::ViewToolbar, [this]() { m_pToolBar->setVisible(!m_pToolBar->isVisible()); });
    SetCommandHandler(Cmd::ViewStatusBar, [this]() { statusBar()->setVisible(!statusBar()->isVisible()); });
    UpdateTitle(QString());
    RefreshActionStates();
    // Registered last, so that a notification finds the panes it writes to; the destructor removes
    // the observer again.
    g_World.AddObserver(this, WOR_MAINFRAME);
}

CMainFrame::~CMainFrame()
{
    g_World.RemoveObserver(this);
    // A frame built later may have taken the place; then the pointer is left alone.
    if (g_pMainFrame == this)
        g_pMainFrame = nullptr;
}

CMainFrame* CMainFrame::Get()
{
    return g_pMainFrame;
}

QAction* CMainFrame::AddAction(int id, const QString& text)
{
    auto* action = new QAction(text, this);
    action->setData(id);
    // The id is captured by value, so the route does not depend on the action's data, which serves
    // state and prompts.
    connect(action, &QAction::triggered, this, [this, id]() { OnCommand(id); });
    bool checked = false;
    // The two bars are named here because FindCheckMark does not know them; ApplyState sets their
    // marks from the widgets.
    if (FindCheckMark(id, checked) || id == Cmd::ViewToolbar || id == Cmd::ViewStatusBar)
        action->setCheckable(true);
    // emplace keeps an existing entry. A second action with the same id would work but would not
    // be found by GetAction or refreshed, so callers first look for the old one or erase it.
    m_Actions.emplace(id, action);
    return action;
}

QMenu* CMainFrame::AddMenu(const QString& title)
{
    QMenu* menu = menuBar()->addMenu(title);
    // Enabled tests can depend on things that changed since the last command, so the items are
    // brought up to date just before they show.
    connect(menu, &QMenu::aboutToShow, this, [this, menu]() { OnInitMenu(menu); });
    connect(menu, &QMenu::hovered, this, [this](QAction* action) { ShowPrompt(action); });
    connect(menu, &QMenu::aboutToHide, this, [this]() { SetStatusText(tr("Ready")); });
    menu->installEventFilter(this); // prompts of disabled items
    return menu;
}

void CMainFrame::CreateMenus()
{
    static const CMenuItem fileItems[] = {
        {"Open Map Script...\tCtrl+O", Cmd::OpenMapScript},
        {"Save Map Script\tCtrl+S", Cmd::SaveMapScript},
        {"Open Map Script Mask...", Cmd::OpenMapScriptMask},
        {nullptr, kSeparator},
        {"Open World Script...", Cmd::OpenWorldScript},
        {"Save World Script", Cmd::SaveWorldScript},
        {"Open VerData...", Cmd::OpenVerData},
        {"Save VerData", Cmd::SaveVerData},
        {nullptr, kSeparator},
        {"Import Script to VerData...", Cmd::ImportScriptToVerData},
        {"Export Picture...", Cmd::ExportPicture},
        {nullptr, kSeparator},
        {"&Print...\tCtrl+P", Cmd::FilePrint},
        {"Print Pre&view", Cmd::FilePrintPreview},
        {"P&rint Setup...", Cmd::FilePrintSetup},
        {nullptr, kSeparator},
        {"Recent File", Cmd::FileRecentFirst},
        {nullptr, kSeparator},
        {"Exit", Cmd::Exit},
    };
    static const CMenuItem editItems[] = {
        {"Undo\tCtrl+Z", Cmd::EditUndo},
        {"Redo\tCtrl+Y", Cmd::EditRedo},
        {nullptr, kSeparator},
        {"Region Labels...", Cmd::RegionLabels},
        {"Teleport Labels...", Cmd::TeleportLabels},
        {nullptr, kSeparator},
        {"Add Room Region...", Cmd::AddRoomRegion},
        {"Add Area Region...", Cmd::AddAreaRegion},
        {"Add Teleport...", Cmd::AddTeleport},
        {nullptr, kSeparator},
        {"Search...", Cmd::Search},
    };
    static const CMenuItem viewItems[] = {
        {"View Controls...", Cmd::ViewControls},
        {"World Map...", Cmd::WorldMap},
        {"Block Statics...", Cmd::BlockStatics},
        {"Problems", Cmd::Problems},
        {"&Toolbar", Cmd::ViewToolbar},
        {"&Status Bar", Cmd::ViewStatusBar},
        {nullptr, kSeparator},
        {"Sextant Readings", Cmd::SextantReadings},
        {"Talmor Client Link", Cmd::ClientLink},
        {nullptr, kSeparator},
        {"Zoom Select", Cmd::ZoomSelect},
        {"Set Center", Cmd::SetCenter},
        {"Refresh", Cmd::Refresh},
    };
    static const CMenuItem showItems[] = {
        {"Terrain", Cmd::ShowTerrain},
        {"Statics", Cmd::ShowStatics},
        {"Colors", Cmd::ShowColors},
        {"VerData Changes", Cmd::ShowVerDataChanges},
        {"Grid", Cmd::ShowGrid},
        {"Static Blocks", Cmd::ShowStaticBlocks},
        {"Teleports", Cmd::ShowTeleports},
        {"Regions", Cmd::ShowRegions},
        {"Region Labels", Cmd::ShowRegionLabels},
        {"Region Icons", Cmd::ShowRegionIcons},
        {"Characters", Cmd::ShowCharacters},
        {"Dynamic Items", Cmd::ShowDynamicItems},
    };
    static const CMenuItem helpItems[] = {
        {"About...", Cmd::About},
    };

    // Generic in the array type, so that the length of each table is known to the loop.
    const auto fill = [this](QMenu* menu, const auto& items) {
        for (const CMenuItem& item : items) {
            if (item.id == kSeparator)
                menu->addSeparator();
            else
                menu->addAction(AddAction(item.id, QString::fromLatin1(item.text)));
        }
    };
    m_pFileMenu = AddMenu(QStringLiteral("File"));
    fill(m_pFileMenu, fileItems);
    fill(AddMenu(QStringLiteral("Edit")), editItems);
    fill(AddMenu(QStringLiteral("View")), viewItems);
    fill(AddMenu(QStringLiteral("Show")), showItems);
    fill(AddMenu(QStringLiteral("Help")), helpItems);

    // The separator after the recent-file entries marks where they end.
    const QList<QAction*> fileActions = m_pFileMenu->actions();
    // The "Recent File" entry must exist and be followed by another item, here a separator. New
    // entries are inserted before that one, which stays in place while the list changes.
    const qsizetype recentIndex = fileActions.indexOf(m_Actions.at(Cmd::FileRecentFirst));
    m_pRecentAnchor = fileActions.at(recentIndex + 1);
    // Replaces the entry from the table by the placeholder for an empty list, so both cases go
    // through the same code.
    SetRecentFiles({});
}

void CMainFrame::CreateShortcuts()
{
    // Framework commands with only a key (New) or with nothing behind them here (the clipboard
    // and the pane keys: they do nothing).
    struct CShortcut
    {
        int id;
        QKeySequence keys[2];
    };
    const CShortcut shortcuts[] = {
        {Cmd::FileNew, {QKeySequence(Qt::CTRL | Qt::Key_N), {}}},
        {Cmd::EditCut, {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
        {Cmd::EditCopy, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {Cmd::EditPaste, {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
        {Cmd::NextPane, {QKeySequence(Qt::Key_F6), {}}},
        {Cmd::PrevPane, {QKeySequence(Qt::SHIFT | Qt::Key_F6), {}}},
    };
    for (const CShortcut& shortcut : shortcuts) {
        // AddAction is the frame's own method; the addAction below is Qt's and attaches the action
        // to the window. These actions are in no menu, so without it their keys would not work.
        QAction* action = AddAction(shortcut.id, CommandToolTip(shortcut.id));
        QList<QKeySequence> keys{shortcut.keys[0]};
        // An unused second place holds an empty sequence and is left out.
        if (!shortcut.keys[1].isEmpty())
            keys.append(shortcut.keys[1]);
        action->setShortcuts(keys);
        addAction(action);
    }
    m_Actions.at(Cmd::OpenMapScript)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_Actions.at(Cmd::SaveMapScript)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_Actions.at(Cmd::FilePrint)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m_Actions.at(Cmd::EditUndo)->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    m_Actions.at(Cmd::EditRedo)->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
}

void CMainFrame::SetUndoTexts(const QString& undoText, const QString& redoText)
{
    // "Undo Move Region Corner"; the shortcut stays after the tab.
    const auto compose = [](const char* verb, const QString& text, const char* keys) {
        // The three texts go in with one arg call, so a percent sign in an undo text is not taken
        // for a placeholder. An empty text gives plain "Undo".
        return QStringLiteral("%1%2\t%3")
            .arg(QString::fromLatin1(verb), text.isEmpty() ? QString() : QStringLiteral(" ") + text,
                 QString::fromLatin1(keys));
    };
    m_Actions.at(Cmd::EditUndo)->setText(compose("Undo", undoText, "Ctrl+Z"));
    m_Actions.at(Cmd::EditRedo)->setText(compose("Redo", redoText, "Ctrl+Y"));
}

void CMainFrame::CreateToolBar()
{
    m_pToolBar = new QToolBar(tr("Standard"), this);
    m_pToolBar->setObjectName(QStringLiteral("toolbar"));
    m_pToolBar->setIconSize(QSize(16, 16));
    m_pToolBar->setMovable(true);
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);

    struct CButton
    {
        int id;
        const char* icon;
    };
    const CButton buttons[] = {
        {Cmd::FileNew, TalmorMapResources::kToolbarNew},
        {Cmd::FileOpen, TalmorMapResources::kToolbarOpen},
        {Cmd::FileSave, TalmorMapResources::kToolbarSave},
        {kSeparator, nullptr},
        {Cmd::EditCut, TalmorMapResources::kToolbarCut},
        {Cmd::EditCopy, TalmorMapResources::kToolbarCopy},
        {Cmd::EditPaste, TalmorMapResources::kToolbarPaste},
        {kSeparator, nullptr},
        {Cmd::FilePrint, TalmorMapResources::kToolbarPrint},
        {kSeparator, nullptr},
        {Cmd::AppAbout, TalmorMapResources::kToolbarAbout},
    };
    for (const CButton& button : buttons) {
        if (button.id == kSeparator) {
            m_pToolBar->addSeparator();
            continue;
        }
        // New, Cut, Copy, Paste and Print already have actions, and sharing them keeps key, menu
        // item and button in the same state. Open, Save and About get their own here, since their
        // toolbar ids differ from the menu ids.
        QAction* action = GetAction(button.id);
        if (!action)
            action = AddAction(button.id, CommandToolTip(button.id));
        action->setIcon(QIcon(QString::fromLatin1(button.icon)));
        action->setToolTip(CommandToolTip(button.id));
        m_pToolBar->addAction(action);
        // The button widget, not the action, receives the mouse events; eventFilter recognises it
        // by this property.
        if (QWidget* widget = m_pToolBar->widgetForAction(action)) {
            widget->setProperty("commandId", button.id);
            widget->installEventFilter(this);
        }
    }
}

void CMainFrame::CreateStatusBar()
{
    m_pMessagePane = new QLabel(this);
    m_pMessagePane->setObjectName(QStringLiteral("messagePane"));
    // Replaces the label's text width as its minimum, so a long message is cut off and does not
    // force the window wider.
    m_pMessagePane->setMinimumWidth(1);
    statusBar()->addWidget(m_pMessagePane, 1);
    m_pNotesPane = new QLabel(this);
    m_pNotesPane->setObjectName(QStringLiteral("clientFileNotes"));
    m_pNotesPane->hide();
    statusBar()->addPermanentWidget(m_pNotesPane);
    // The key-state indicators; their state is not known portably, so they are shown dimmed.
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* pane = new QLabel(QString::fromLatin1(indicator), this);
        pane->setObjectName(QString::fromLatin1(indicator));
        pane->setAlignment(Qt::AlignCenter);
        // Sized for the longest of the three words, so the panes come out equally wide where the
        // font is the same.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
        pane->setEnabled(false);
        statusBar()->addPermanentWidget(pane);
    }
    SetStatusText(tr("Ready"));
}

void CMainFrame::SetCommandHandler(int id, std::function<void()> run, std::function<bool()> enabled)
{
    // Registering an id again replaces its handler. Without an enabled test the command counts as
    // enabled whenever it has a handler.
    m_Handlers[id] = CCommandHandler{std::move(run), std::move(enabled)};
    if (QAction* action = GetAction(id))
        ApplyState(action);
}

bool CMainFrame::IsCommandEnabled(int id) const
{
    const auto found = m_Handlers.find(CommandBehindButton(id));
    // A command without a handler is disabled, which greys its menu item or button until one is
    // registered.
    if (found == m_Handlers.end())
        return false;
    return !found->second.enabled || found->second.enabled();
}

bool CMainFrame::OnCommand(int id)
{
    // Ids are cut to 16 bits; the largest one in use, 59393, fits.
    id = CommandBehindButton(id & 0xFFFF);
    bool handled = m_pView && m_pView->OnShowCommand(id);
    // Tested again at this moment, as the state shown in the menu may be out of date. It also
    // guarantees that at() below finds the handler.
    if (!handled && IsCommandEnabled(id)) {
        // Copied: a handler may replace itself.
        const std::function<void()> run = m_Handlers.at(id).run;
        run();
        handled = true;
    }
    // Needed even when nothing was handled: Qt flips the mark of a checkable action by itself on a
    // click, and this sets it back to the real state.
    RefreshActionStates();
    return handled;
}

void CMainFrame::ApplyState(QAction* action) const
{
    const int id = action->data().toInt();
    // View toggles have no handler of their own to enable them, since the view takes them in
    // OnCommand; they need just the view.
    action->setEnabled(IsCommandEnabled(id) || (m_pView && IsViewToggle(id)));
    bool checked = false;
    if (FindCheckMark(id, checked))
        action->setChecked(checked);
    else if (id == Cmd::ViewToolbar)
        action->setChecked(m_pToolBar && !m_pToolBar->isHidden());
    else if (id == Cmd::ViewStatusBar)
        action->setChecked(!statusBar()->isHidden());
}

void CMainFrame::OnInitMenu(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        // An item without an id, such as a submenu, is not the frame's to enable or disable.
        if (!action->isSeparator() && action->data().isValid())
            ApplyState(action);
    }
}

void CMainFrame::RefreshActionStates()
{
    // Runs the enabled tests while walking the map, so such a test must not add or remove actions.
    for (const auto& [id, action] : m_Actions)
        ApplyState(action);
}

void CMainFrame::TrackPopupMenu(QMenu* menu, const QPoint& globalPos)
{
    // A pop-up menu was not made by AddMenu, so its states, prompts and event filter are set up
    // here for one showing and taken off afterwards. A menu that is used again thus does not
    // collect connections.
    OnInitMenu(menu);
    const QMetaObject::Connection prompts =
        connect(menu, &QMenu::hovered, this, [this](QAction* action) { ShowPrompt(action); });
    menu->installEventFilter(this);
    // Blocks until the menu closes; the result is null when nothing was chosen.
    QAction* chosen = menu->exec(globalPos);
    menu->removeEventFilter(this);
    disconnect(prompts);
    SetStatusText(tr("Ready"));
    // The frame's own actions route themselves when triggered; others are routed here, once.
    if (chosen && chosen->data().isValid() && GetAction(chosen->data().toInt()) != chosen)
        OnCommand(chosen->data().toInt());
}

QAction* CMainFrame::GetAction(int id) const
{
    const auto found = m_Actions.find(id);
    return found == m_Actions.end() ? nullptr : found->second;
}

void CMainFrame::SetRecentFiles(const QStringList& paths)
{
    // The entries sit between the separator after Print Setup and m_pRecentAnchor.
    for (int i = 0; i < Cmd::RecentFileCount; ++i) {
        if (QAction* old = GetAction(Cmd::FileRecentFirst + i)) {
            m_pFileMenu->removeAction(old);
            m_Actions.erase(Cmd::FileRecentFirst + i);
            // Deleted later because this may be running inside the action's own triggered signal,
            // when a recent file was just chosen. The map entry goes at once, since AddAction
            // would not replace it.
            old->deleteLater();
        }
    }
    // The placeholder has the first recent-file id and is greyed as long as that id has no enabled
    // handler.
    if (paths.isEmpty()) {
        QAction* placeholder = AddAction(Cmd::FileRecentFirst, QStringLiteral("Recent File"));
        m_pFileMenu->insertAction(m_pRecentAnchor, placeholder);
        ApplyState(placeholder);
        return;
    }
    // Paths beyond the fourth are ignored. The second path gets the id 57617 and the access key 2.
    for (int i = 0; i < paths.size() && i < Cmd::RecentFileCount; ++i) {
        // A single ampersand would mark an access key, so "a&b" is written "a&&b" to show as it
        // is.
        const QString shown =
            QDir::toNativeSeparators(paths[i]).replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = AddAction(Cmd::FileRecentFirst + i, QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        m_pFileMenu->insertAction(m_pRecentAnchor, entry);
        ApplyState(entry);
    }
}

void CMainFrame::SetStatusText(const QString& text)
{
    if (!m_pMessagePane)
        return;
    m_pMessagePane->setText(text);
    // Painted at once, so that progress is seen during long work that does not return to the event
    // loop.
    m_pMessagePane->repaint();
}

void CMainFrame::ShowClientFileNotes(const std::vector<std::string>& notes)
{
    QStringList lines;
    for (const std::string& note : notes)
        lines.append(ToQString(note.c_str()));
    // One line in the pane, one line per note in the tool tip; an empty list hides the pane.
    m_pNotesPane->setText(lines.join(QStringLiteral("; ")));
    m_pNotesPane->setToolTip(lines.join(QLatin1Char('\n')));
    m_pNotesPane->setVisible(!lines.isEmpty());
}

QString CMainFrame::GetClientFileNotesText() const
{
    return m_pNotesPane->text();
}

void CMainFrame::SetStatusText(const char* text)
{
    SetStatusText(ToQString(text ? text : ""));
}

QString CMainFrame::GetStatusText() const
{
    return m_pMessagePane ? m_pMessagePane->text() : QString();
}

void CMainFrame::ShowProgress(long long done, long long total)
{
    // A total of 0 counts as done, which also keeps the division below from failing. 50 of 200
    // shows "25%", and 200 of 200 shows "Done".
    if (total == 0 || done >= total)
        SetStatusText(tr("Done"));
    else
        SetStatusText(QStringLiteral("%1%").arg(static_cast<int>(done * 100 / total)));
}

void CMainFrame::OnLoadProgress(int64_t position, int64_t length)
{
    ShowProgress(position, length);
}

void CMainFrame::OnStatusText(const char* text)
{
    SetStatusText(text);
}

void CMainFrame::ShowPrompt(const QAction* action)
{
    if (action && !action->isSeparator() && action->data().isValid())
        SetStatusText(CommandPrompt(action->data().toInt()));
}

void CMainFrame::SetZoomBar()
{
    if (CVornMapApp* app = CVornMapApp::Get())
        app->SetZoomBar();
}

void CMainFrame::UpdateTitle(const QString& documentTitle)
{
    setWindowTitle(
        QStringLiteral("%1 - VornMap").arg(documentTitle.isEmpty() ? tr("Untitled") : documentTitle));
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    CVornMapApp* app = CVornMapApp::Get();
    // A false answer keeps the window open, and so the program running with its unsaved data.
    if (app && !app->SaveModified()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool CMainFrame::event(QEvent* event)
{
    // Prompts come from the string table (ShowPrompt), not from Qt's status tips.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A menu reports only enabled items as hovered; a disabled item under the mouse shows its
    // prompt too.
    if (event->type() == QEvent::MouseMove) {
        if (const auto* menu = qobject_cast<QMenu*>(watched)) {
            const QAction* action = menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (action && !action->isEnabled())
                ShowPrompt(action);
        }
    }
    // A toolbar button under the mouse shows its command's prompt.
    if (event->type() == QEvent::Enter) {
        const QVariant id = watched->property("commandId");
        if (id.isValid())
            SetStatusText(CommandPrompt(id.toInt()));
    } else if (event->type() == QEvent::Leave && watched->property("commandId").isValid()) {
        SetStatusText(tr("Ready"));
    }
    // The events are watched, not taken: the menu or button still gets them.
    return QMainWindow::eventFilter(watched, event);
}
