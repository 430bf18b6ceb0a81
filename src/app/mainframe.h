// The program's main window: menu bar, dockable toolbar, status bar and the map view as its
// central widget. There is one main frame; status texts and load progress reach it from anywhere
// through CMainFrame::Get().
#pragma once

#include "world/cworldobserver.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class CVornMapView;

class CMainFrame : public QMainWindow, public CWorldObserver
{
    Q_OBJECT

public:
    // Makes the menus, the toolbar, the status bar and the map view.
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The one main frame, or nullptr before it is made and after it is gone.
    static CMainFrame* Get();

    // Pane 0 of the status bar; repainted at once. Does nothing while there is no status bar.
    void SetStatusText(const QString& text);
    void SetStatusText(const char* text); // core 8-bit text
    QString GetStatusText() const;
    // The notes on the open client files (a wider map, a damaged file) in a pane of their own that
    // stays while the files are open; hidden when there are none.
    void ShowClientFileNotes(const std::vector<std::string>& notes);
    QString GetClientFileNotesText() const;

    // "Done" when total is 0 or done >= total, otherwise "%d%%" of done * 100 / total.
    void ShowProgress(long long done, long long total);

    CVornMapView* GetView() const { return m_pView; }

    // A command's handler and its enable rule (none: always enabled). Commands without a handler
    // are disabled.
    void SetCommandHandler(int id, std::function<void()> run, std::function<bool()> enabled = {});

    // Routes one command: the view's Show toggles first, then the handler of the id, unless the
    // command is disabled. Answers whether it was handled. Enable states and check marks are
    // refreshed afterwards.
    bool OnCommand(int id);
    bool IsCommandEnabled(int id) const;

    // Sets enable states and check marks by command id on every action of the menu, so the
    // view's pop-up menu gets the same marks as the main menu.
    void OnInitMenu(QMenu* menu);
    // The same for every action of the menu bar and the toolbar.
    void RefreshActionStates();

    // Shows a pop-up menu built of actions whose data are command ids; the chosen command takes
    // the normal route.
    void TrackPopupMenu(QMenu* menu, const QPoint& globalPos);

    // The action of a command id (menu, toolbar or shortcut), or nullptr.
    QAction* GetAction(int id) const;

    // Replaces the File menu's recent-file entries (most recent first, at most four).
    void SetRecentFiles(const QStringList& paths);

    // Moves the zoom bar of the view controls window to Zoom / 16 when that window is open.
    void SetZoomBar();

    // The texts of Edit > Undo and Redo for the steps they would take (empty: none).
    void SetUndoTexts(const QString& undoText, const QString& redoText);

    // "<document title> - VornMap".
    void UpdateTitle(const QString& documentTitle);

    QToolBar* GetToolBar() const { return m_pToolBar; }

    // The world model's reports while a script is read.
    void OnLoadProgress(int64_t position, int64_t length) override;
    void OnStatusText(const char* text) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* AddAction(int id, const QString& text);
    void CreateMenus();
    void CreateToolBar();
    void CreateShortcuts();
    void CreateStatusBar();
    QMenu* AddMenu(const QString& title);
    void ApplyState(QAction* action) const;
    void ShowPrompt(const QAction* action);

    struct CCommandHandler
    {
        std::function<void()> run;
        std::function<bool()> enabled;
    };

    CVornMapView* m_pView = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QMenu* m_pFileMenu = nullptr;
    QAction* m_pRecentAnchor = nullptr; // the separator after the recent-file entries
    std::map<int, QAction*> m_Actions;
    std::map<int, CCommandHandler> m_Handlers;
    QLabel* m_pMessagePane = nullptr;
    QLabel* m_pNotesPane = nullptr;
};
