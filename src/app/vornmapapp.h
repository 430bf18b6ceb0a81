// The application object: start-up and exit, the one document, main frame and view, the tool
// windows (one instance each for the whole run), the label font and class icons of the overlays,
// the recent-file list and the one seam through which every message box is shown.
#pragma once

#include "app/problemsdock.h"
#include "paint/classiconlist.h"

#include <QFont>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

class CEditorWindows;
class CMainFrame;
class CMapDocument;
class CMapViewCtl;
class CVornMapDoc;
class CVornMapView;
class CViewControlsLink;
class CMapTools;
class CViewPrinter;

class CVornMapApp : public QObject
{
    Q_OBJECT

public:
    // Answers a message box: the text, the icon and the buttons offered; returns the button chosen.
    using CMessageHandler = std::function<QMessageBox::StandardButton(
        const QString& text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)>;

    static constexpr const char* kAppName = "VornMap";

    CVornMapApp();
    ~CVornMapApp() override;

    // The one application object, or nullptr.
    static CVornMapApp* Get();

    // Start-up with the command line (program name and Qt's options removed). False ends the
    // program with GetExitCode(): 2 for a bad command line, 1 when the document start failed.
    bool InitInstance(const QStringList& arguments);
    int GetExitCode() const { return m_nExitCode; }
    // Exit, after the main window is gone: writes the settings (when they were read) and frees the
    // class icons.
    void ExitInstance();

    // Every message of the program, captioned "VornMap" and owned by the main window, or by the
    // window given (a tool window's own messages) while that one shows.
    QMessageBox::StandardButton MessageBox(const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           QWidget* owner = nullptr);
    // Tests answer the message boxes here; none restores the real ones.
    void SetMessageHandler(CMessageHandler handler) { m_MessageHandler = std::move(handler); }

    // Answers an open-file dialog: the title, the initial file name and the filter; returns the
    // chosen path, or an empty text for Cancel.
    using CFileDialogHandler =
        std::function<QString(const QString& title, const QString& initialName, const QString& filter)>;
    void SetFileDialogHandler(CFileDialogHandler handler) { m_FileDialogHandler = std::move(handler); }
    // The open-file dialog of the open commands: starts at the path (or the default name when it
    // is empty), the chosen file must exist. On OK the path becomes the chosen one and the answer
    // is true; on Cancel the path stays.
    bool PromptOpenFile(std::string& path, const QString& title, const QString& defaultName, const QString& filter);

    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    CVornMapView* GetView() const;
    CVornMapDoc* GetDocument() const { return m_pDocument.get(); }
    // The undo stack of the map script's edits, for every window that edits (see mapdocument.h).
    CMapDocument* GetMapDocument() const { return m_pMapDocument.get(); }

    // The overlays' label font and its average character width and height (0 when unmeasured).
    const QFont& GetLabelFont() const { return m_LabelFont; }
    int GetLabelCharWidth() const { return m_nLabelCharWidth; }
    int GetLabelCharHeight() const { return m_nLabelCharHeight; }
    const CClassIconList& GetClassIconList() const { return m_ClassIconList; }

    // Whether the tool window of a command (243, 242, 241, 244, 252) is open.
    bool IsToolWindowOpen(int id) const;
    CMapViewCtl* GetViewControls() const { return m_pViewControls.get(); }
    // The tile search, Block Statics, world overview and client link.
    CMapTools* GetTools() const { return m_pTools.get(); }
    // The region and teleport editors (after start-up).
    CEditorWindows* GetEditorWindows() const { return m_pEditorWindows.get(); }
    CProblemsDock* GetProblemsDock() const { return m_pProblems; }
    void SetZoomBar();

    // The recent-file list, most recent first (at most four entries).
    const QStringList& GetRecentFiles() const { return m_RecentFiles; }
    void AddToRecentFileList(const QString& path);

    // The document's save prompt; false when the user cancelled. A save that fails asks again.
    bool SaveModified();

    // A script was loaded: the title, the view and the command states follow.
    void OnDocumentReloaded();

private:
    void MeasureLabelFont();
    void LoadRecentFileList();
    void SaveRecentFileList() const;
    // Where the toolbar and the Problems window were and whether the status bar showed: without
    // them the stored view size would size the next run's window by another layout.
    void RestoreFrameLayout();
    void KeepFrameLayout();
    void SaveFrameLayout() const;
    void RegisterCommands();
    void ShowMainWindow();
    void OnFileNew();
    void OnOpenRecentFile(int index);
    void OnViewControls();
    void OnAbout();
    // The states that follow the document (Undo and Redo texts, Save, the enable rules) at once.
    void OnDocumentChanged();

    int m_nExitCode = 0;
    bool m_bSettingsLoaded = false;
    CMessageHandler m_MessageHandler;
    CFileDialogHandler m_FileDialogHandler;
    QFont m_LabelFont;
    int m_nLabelCharWidth = 0;
    int m_nLabelCharHeight = 0;
    CClassIconList m_ClassIconList;
    QStringList m_RecentFiles;
    QByteArray m_FrameState; // kept when the main window goes, written with the settings
    bool m_bStatusBarShown = true;
    bool m_bFrameLayoutKept = false;
    std::unique_ptr<CMapDocument> m_pMapDocument;
    std::unique_ptr<CVornMapDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<CViewControlsLink> m_pViewControlsLink;
    std::unique_ptr<CMapViewCtl> m_pViewControls;
    std::unique_ptr<CMapTools> m_pTools;
    std::unique_ptr<CViewPrinter> m_pPrinter;
    std::unique_ptr<CEditorWindows> m_pEditorWindows;
    QPointer<CProblemsDock> m_pProblems;
};
