// The program's main window: menu bar, dockable toolbar, status bar and the map view as its
// central widget. There is one main frame; status texts and load progress reach it from anywhere
// through CMainFrame::Get().
#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <map>

class QAction;
class QLabel;
class QMenu;
class CVornMapView;

class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The one main frame, or nullptr before it is made and after it is gone.
    static CMainFrame* Get();

    // Pane 0 of the status bar; repainted at once. Does nothing while there is no status bar.
    void SetStatusText(const QString& text);
    void SetStatusText(const char* text); // core 8-bit text
    QString StatusText() const;

    // "Done" when total is 0 or done >= total, otherwise "%d%%" of done * 100 / total.
    void ShowProgress(long long done, long long total);

    CVornMapView* View() const { return m_pView; }

    // Routes one command: the view's Show toggles first, then the view, the document, the frame
    // and the application. A disabled command is ignored. Returns whether anyone handled it.
    bool OnCommand(int id);

    // Sets enable states and check marks by command id on every action of the menu, so the
    // view's pop-up menu gets the same marks as the main menu.
    void OnInitMenu(QMenu* menu);

    // Shows a pop-up menu built of actions whose data are command ids; the chosen command takes
    // the normal route.
    void TrackPopupMenu(QMenu* menu, const QPoint& globalPos);

    // The main menu's action of a command id, or nullptr.
    QAction* Action(int id) const;

    // Moves the zoom bar of the view controls window to Zoom / 16 when that window is open.
    void SetZoomBar();

    // "<document title> - VornMap".
    void UpdateTitle();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void RefreshActionStates();
    void ShowPrompt(QAction* action);

    CVornMapView* m_pView = nullptr;
    std::map<int, QAction*> m_Actions;
    QLabel* m_pMessagePane = nullptr;
    QLabel* m_pCapPane = nullptr;
    QLabel* m_pNumPane = nullptr;
    QLabel* m_pScrlPane = nullptr;
};
