/*
 * Starts the program, routes its commands and shuts it down. InitInstance loads the settings,
 * builds the map document, the main window and the parts that depend on them, starts a document
 * and shows the window last. The handlers registered with the frame pass each command to the
 * document, the view, the printer or a method here. ExitInstance takes the windows down and then
 * writes the settings, the recent files and the layout. The change flags in g_MapSettings decide
 * whether a save command is enabled and whether SaveModified asks.
 */
#include "app/vornmapapp.h"

#include "app/commandids.h"
#include "app/commandline.h"
#include "app/editorwindows.h"
#include "app/exportpicture.h"
#include "app/mainframe.h"
#include "app/maptools.h"
#include "app/settingsstore.h"
#include "app/aboutdialog.h"
#include "app/viewcontrolslink.h"
#include "app/viewprinter.h"
#include "app/vornmapdoc.h"
#include "app/vornmapview.h"
#include "clientdata/clientfiles.h"
#include "document/mapdocument.h"
#include "paint/coretext.h"
#include "paint/talmormapresources.h"
#include "tools/mapviewctl.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <cstdio>

namespace {

// Set by the constructor and cleared by the destructor of the same object; Get() is null outside
// that time.
CVornMapApp* g_pApp = nullptr;

// Groups of their own in the settings store, apart from the one LoadSettings and SaveSettings use.
constexpr const char* kRecentFileGroup = "Recent File List";
constexpr const char* kFrameGroup = "Main Window";

} // namespace

CVornMapApp::CVornMapApp()
{
    g_pApp = this;
}

// The parts built on the frame go before it, since the printer, for one, holds a reference to it;
// the map document goes after it. Once ExitInstance has run, most of these are null already and
// reset does nothing.
CVornMapApp::~CVornMapApp()
{
    m_pTools.reset();
    m_pPrinter.reset();
    m_pEditorWindows.reset();
    m_pViewControls.reset();
    m_pMainFrame.reset();
    m_pMapDocument.reset();
    if (g_pApp == this)
        g_pApp = nullptr;
}

CVornMapApp* CVornMapApp::Get()
{
    return g_pApp;
}

// Null until InitInstance has made the frame, and again once the frame is gone.
CVornMapView* CVornMapApp::GetView() const
{
    return m_pMainFrame ? m_pMainFrame->GetView() : nullptr;
}

// False means the program should end with m_nExitCode: after bad arguments, after help or version
// text, or when the document could not be started.
bool CVornMapApp::InitInstance(const QStringList& arguments)
{
    // Parsed before anything else is set up, so a wrong argument or a call for help ends the run
    // without reading the store or opening a window.
    CCommandLine commandLine;
    if (!commandLine.Parse(arguments)) {
        std::fprintf(stderr, "%s\n", qPrintable(commandLine.GetError()));
        m_nExitCode = CCommandLine::kBadArgumentsExitCode;
        return false;
    }
    if (commandLine.WantsHelp() || commandLine.WantsVersion()) {
        // Help wins when both are asked for.
        std::printf("%s\n", qPrintable(commandLine.WantsHelp() ? CCommandLine::Usage() : CCommandLine::VersionText()));
        m_nExitCode = 0;
        return false;
    }

    // The settings store's company and application names.
    QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganization));
    // A QSettings made without arguments, as for the recent files and the frame layout, takes both
    // names from here, so they must be set before LoadRecentFileList.
    QCoreApplication::setApplicationName(QString::fromLatin1(kSettingsApplication));
    InitTalmorMapResources();

    MeasureLabelFont();
    g_ClientFiles.LocateInstall(); // no registry entries is no error
    LoadRecentFileList();
    LoadSettings();
    // ExitInstance writes the store only when this is set. Without it, a run that ended on its
    // arguments would overwrite the stored values with ones never loaded.
    m_bSettingsLoaded = true;
    // Must follow LoadSettings, which sets the same folder from the store. SaveSettings does not
    // write it, so the command line's folder holds for this run only.
    if (commandLine.HasClientDir())
        g_ClientFiles.m_sInstallDir = ToFileName(commandLine.GetClientDir()).c_str();
    m_ClassIconList.Build();

    m_pMapDocument = std::make_unique<CMapDocument>(g_World);
    connect(m_pMapDocument.get(), &CMapDocument::Refused, this,
            [this](const QString& message) { MessageBox(message, QMessageBox::Warning); });
    m_pDocument = std::make_unique<CVornMapDoc>();
    m_pMainFrame = std::make_unique<CMainFrame>();
    m_pPrinter = std::make_unique<CViewPrinter>(*m_pMainFrame);
    // Needs the frame with its view, the document and the map document, because it takes
    // references to all of them.
    RegisterCommands();
    m_pTools = std::make_unique<CMapTools>(*m_pMainFrame);
    m_pTools->RegisterCommands();
    m_pEditorWindows = std::make_unique<CEditorWindows>(*m_pMainFrame, *m_pMapDocument);
    // Made after the editor windows, which serve as its host. The frame deletes it, so nothing
    // here may.
    m_pProblems = new CProblemsDock(*m_pMainFrame, *m_pEditorWindows, g_World); // owned by the frame
    // Toggles on the dock's own hidden flag, which does not depend on whether the main window is
    // showing.
    m_pMainFrame->SetCommandHandler(Cmd::Problems, [this] { m_pProblems->setVisible(m_pProblems->isHidden()); });
    m_pMainFrame->SetRecentFiles(m_RecentFiles);
    // Comes after the Problems dock is made: restoreState can only place docks and tool bars that
    // already exist.
    RestoreFrameLayout();
    m_pMainFrame->RefreshActionStates();

    if (!commandLine.GetMapScript().isEmpty()) {
        // Stored in full, so that the next run finds it from any working folder.
        g_MapSettings.MapScp = ToFileName(QFileInfo(commandLine.GetMapScript()).absoluteFilePath());
        // The frame exists by now, so its recent files menu is updated along with the list.
        AddToRecentFileList(commandLine.GetMapScript());
    }
    // With the frame gone, a later KeepFrameLayout finds nothing to keep, so the stored layout
    // survives a failed start.
    if (!m_pDocument->OnNewDocument()) {
        m_pTools.reset();
        m_pMainFrame.reset();
        m_nExitCode = 1;
        return false;
    }
    m_pTools->OnDocumentStarted();
    m_pMainFrame->UpdateTitle(m_pDocument->GetTitle());
    m_pMainFrame->ShowClientFileNotes(m_pDocument->GetClientFileNotes());

    ShowMainWindow();
    m_pMainFrame->GetView()->setFocus(); // the navigation keys reach the map at once
    m_pMainFrame->repaint();
    return true;
}

// The tools are told first, while the frame and the other windows still exist. KeepFrameLayout has
// to read the frame before it is destroyed; SaveFrameLayout then writes from that copy.
void CVornMapApp::ExitInstance()
{
    if (m_pTools)
        m_pTools->OnMainWindowClosing();
    m_pTools.reset();
    m_pPrinter.reset();
    m_pEditorWindows.reset();
    m_pViewControls.reset();
    KeepFrameLayout();
    m_pMainFrame.reset();
    if (m_bSettingsLoaded) {
        SaveSettings();
        SaveRecentFileList();
        SaveFrameLayout();
    }
    m_ClassIconList.Clear();
}

void CVornMapApp::MeasureLabelFont()
{
    m_LabelFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QFontMetrics metrics(m_LabelFont);
    m_nLabelCharWidth = metrics.averageCharWidth();
    m_nLabelCharHeight = metrics.height();
}

// Empty or missing keys are skipped, so gaps close up: with File1 and File3 stored, the list holds
// these two in that order.
void CVornMapApp::LoadRecentFileList()
{
    QSettings store;
    store.beginGroup(QString::fromLatin1(kRecentFileGroup));
    m_RecentFiles.clear();
    for (int i = 1; i <= Cmd::RecentFileCount; ++i) {
        const QString path = store.value(QStringLiteral("File%1").arg(i)).toString();
        if (!path.isEmpty())
            m_RecentFiles.append(path);
    }
}

void CVornMapApp::SaveRecentFileList() const
{
    QSettings store;
    store.beginGroup(QString::fromLatin1(kRecentFileGroup));
    for (int i = 1; i <= Cmd::RecentFileCount; ++i) {
        const QString key = QStringLiteral("File%1").arg(i);
        // Keys past the end are removed, or entries dropped from the list would return on the next
        // start. With two files, File1 and File2 are written and every later key is deleted.
        if (i <= m_RecentFiles.size())
            store.setValue(key, m_RecentFiles[i - 1]);
        else
            store.remove(key);
    }
}

void CVornMapApp::RestoreFrameLayout()
{
    QSettings store;
    store.beginGroup(QString::fromLatin1(kFrameGroup));
    // A state Qt does not recognise (another version, a hand edit) is refused and changes nothing.
    m_pMainFrame->restoreState(store.value(QStringLiteral("State")).toByteArray());
    // Qt's saved state covers tool bars and docks but not the status bar, which therefore has its
    // own key and shows by default.
    m_pMainFrame->statusBar()->setVisible(store.value(QStringLiteral("StatusBar"), true).toBool());
}

void CVornMapApp::KeepFrameLayout()
{
    // A failed start-up has no main window left, and no layout worth keeping.
    if (!m_pMainFrame)
        return;
    m_FrameState = m_pMainFrame->saveState();
    // isHidden rather than isVisible: once the main window is closed its status bar is not visible
    // either, though the user never switched it off.
    m_bStatusBarShown = !m_pMainFrame->statusBar()->isHidden();
    m_bFrameLayoutKept = true;
}

void CVornMapApp::SaveFrameLayout() const
{
    // Without a copy taken from a live frame, writing would replace the stored layout with an
    // empty one.
    if (!m_bFrameLayoutKept)
        return;
    QSettings store;
    store.beginGroup(QString::fromLatin1(kFrameGroup));
    store.setValue(QStringLiteral("State"), m_FrameState);
    store.setValue(QStringLiteral("StatusBar"), m_bStatusBarShown);
}

void CVornMapApp::AddToRecentFileList(const QString& path)
{
    // Made absolute so that a file named by a relative and by a full path is one entry.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Removing before prepending moves a known file to the front instead of listing it twice: A,
    // B, C with C added becomes C, A, B.
    m_RecentFiles.removeAll(absolute);
    m_RecentFiles.prepend(absolute);
    while (m_RecentFiles.size() > Cmd::RecentFileCount)
        m_RecentFiles.removeLast();
    // During start-up the list can change before there is a frame; InitInstance hands it over
    // later.
    if (m_pMainFrame)
        m_pMainFrame->SetRecentFiles(m_RecentFiles);
}

QMessageBox::StandardButton CVornMapApp::MessageBox(const QString& text, QMessageBox::Icon icon,
                                                    QMessageBox::StandardButtons buttons, QWidget* owner)
{
    // A handler, when set, answers in place of the box: no window opens and the owner is ignored.
    if (m_MessageHandler)
        return m_MessageHandler(text, icon, buttons);
    // Owned by the main window once it shows; before that (start-up) centred on the screen.
    if (owner == nullptr || !owner->isVisible())
        owner = m_pMainFrame && m_pMainFrame->isVisible() ? m_pMainFrame.get() : nullptr;
    QMessageBox box(icon, QString::fromLatin1(kAppName), text, buttons, owner);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// The handlers keep references to the frame, the document, the view and the map document, so these
// objects must not be replaced while commands can still run. The optional last argument tells
// whether a command is enabled.
void CVornMapApp::RegisterCommands()
{
    CMainFrame& frame = *m_pMainFrame;
    CVornMapDoc& document = *m_pDocument;
    CVornMapView& view = *frame.GetView();
    frame.SetCommandHandler(Cmd::FileNew, [this]() { OnFileNew(); });
    frame.SetCommandHandler(Cmd::ViewControls, [this]() { OnViewControls(); });

    // File.
    frame.SetCommandHandler(Cmd::ExportPicture, [&view, this]() { ExportPicture(view, m_pMainFrame.get()); });
    frame.SetCommandHandler(Cmd::OpenMapScript, [&document]() { document.OnOpenMapScript(); });
    frame.SetCommandHandler(Cmd::OpenWorldScript, [&document]() { document.OnOpenWorldScript(); });
    frame.SetCommandHandler(Cmd::OpenVerData, [&document]() { document.OnOpenVerData(); });
    frame.SetCommandHandler(Cmd::ImportScriptToVerData, [&document]() { document.OnImportScriptToVerData(); });
    // The save commands are enabled by their change flags.
    frame.SetCommandHandler(
        Cmd::SaveMapScript, [&document]() { document.OnSaveMapScript(); }, []() { return g_MapSettings.MapChanged; });
    frame.SetCommandHandler(
        Cmd::SaveWorldScript, [&document]() { document.OnSaveWorldScript(); },
        []() { return g_MapSettings.WorldChanged; });
    frame.SetCommandHandler(
        Cmd::SaveVerData, [&document]() { document.OnSaveVerData(); }, []() { return g_MapSettings.VerDataChanged; });
    frame.SetCommandHandler(Cmd::FilePrint, [this]() { m_pPrinter->Print(); });
    frame.SetCommandHandler(Cmd::FilePrintPreview, [this]() { m_pPrinter->PrintPreview(); });
    frame.SetCommandHandler(Cmd::FilePrintSetup, [this]() { m_pPrinter->PrintSetup(); });
    // One command for each slot, with i captured by value so that each keeps its own index. A slot
    // past the end of the list is disabled.
    for (int i = 0; i < Cmd::RecentFileCount; ++i) {
        frame.SetCommandHandler(
            Cmd::FileRecentFirst + i, [this, i]() { OnOpenRecentFile(i); },
            [this, i]() { return i < m_RecentFiles.size(); });
    }
    // Exit closes the main window, which runs the save prompt.
    frame.SetCommandHandler(Cmd::Exit, [&frame]() { frame.close(); });

    // Edit.
    CMapDocument& edits = *m_pMapDocument;
    frame.SetCommandHandler(
        Cmd::EditUndo, [&edits]() { edits.Undo(); }, [&edits]() { return edits.CanUndo(); });
    frame.SetCommandHandler(
        Cmd::EditRedo, [&edits]() { edits.Redo(); }, [&edits]() { return edits.CanRedo(); });
    // A region is made from the selected area, so both region commands wait for one; a teleporter
    // needs only a valid current point.
    frame.SetCommandHandler(
        Cmd::AddRoomRegion, [&document]() { document.OnAddRegion(REGTYPE_ROOM); },
        [&view]() { return view.HasAreaSelection(); });
    frame.SetCommandHandler(
        Cmd::AddAreaRegion, [&document]() { document.OnAddRegion(REGTYPE_AREA); },
        [&view]() { return view.HasAreaSelection(); });
    frame.SetCommandHandler(
        Cmd::AddTeleport, [&document]() { document.OnAddTeleport(); },
        [&view]() { return view.CurrentPoint.IsValid(); });

    // View: the view's own commands (the tools and the client link register theirs).
    view.RegisterCommands(frame);

    // Help.
    frame.SetCommandHandler(Cmd::About, [this]() { OnAbout(); });

    // The states that follow the document and the view's selection change with them at once.
    connect(&edits, &CMapDocument::Changed, this, &CVornMapApp::OnDocumentChanged);
    connect(&view, &CVornMapView::SelectionChanged, &frame, &CMainFrame::RefreshActionStates);
    // No change has been signalled yet, so the undo texts and the command states are set once by
    // hand.
    OnDocumentChanged();
}

void CVornMapApp::OnDocumentChanged()
{
    // The map document outlives the frame on shutdown, so a change can be signalled when there is
    // no frame left to update.
    if (!m_pMainFrame || !m_pMapDocument)
        return;
    m_pMainFrame->SetUndoTexts(m_pMapDocument->UndoText(), m_pMapDocument->RedoText());
    m_pMainFrame->RefreshActionStates();
}

void CVornMapApp::OnDocumentReloaded()
{
    if (!m_pMainFrame)
        return;
    m_pMainFrame->UpdateTitle(m_pDocument->GetTitle());
    if (CVornMapView* view = GetView())
        view->RefreshView();
    m_pMainFrame->RefreshActionStates();
}

// `path` is both input and result: it supplies the file selected at first, or `defaultName` does
// when it is empty, and it is overwritten only when a file is chosen.
bool CVornMapApp::PromptOpenFile(std::string& path, const QString& title, const QString& defaultName,
                                 const QString& filter)
{
    const QString initial = path.empty() ? defaultName : FromFileName(path);
    QString chosen;
    if (m_FileDialogHandler) {
        // A handler, when set, stands in for the dialog; an empty answer from it counts as a
        // cancel.
        chosen = m_FileDialogHandler(title, initial, filter);
    } else {
        QFileDialog dialog(m_pMainFrame.get(), title, QString(), filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("scp"));
        dialog.selectFile(initial);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    // Cancelled: `path` keeps its old value.
    if (chosen.isEmpty())
        return false;
    path = ToFileName(chosen);
    return true;
}

void CVornMapApp::OnAbout()
{
    CAboutDialog dialog(m_pMainFrame.get());
    dialog.exec();
}

// On a first run a screen of 1920 x 1040 gives a window of 1440 x 780. On one only 900 wide, the
// 960 minimum is cut back to 900.
void CVornMapApp::ShowMainWindow()
{
    CMainFrame& frame = *m_pMainFrame;
    const QRect available = frame.screen() ? frame.screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    if (!SettingsHadStoredViewSize()) {
        // A first run: most of the screen rather than the small default.
        frame.resize(std::min(available.width(), std::max(960, available.width() * 3 / 4)),
                     std::min(available.height(), std::max(700, available.height() * 3 / 4)));
        frame.show();
    } else {
        // The view's client area gets the stored size (as far as the screen allows): size the
        // frame by a guess at its bars, then correct by what the laid-out view actually got.
        const QSize wanted(std::max(1, g_MapSettings.SizeX), std::max(1, g_MapSettings.SizeY));
        frame.resize(wanted + QSize(8, 100));
        frame.show();
        QWidget* client = frame.centralWidget();
        // The viewport is the area without scroll bars, and that is what the stored size
        // describes.
        if (auto* scrollArea = qobject_cast<QAbstractScrollArea*>(client))
            client = scrollArea->viewport();
        // Only a shown frame has a laid-out view to measure. If 800 x 600 is wanted, the frame
        // starts at 808 x 700; should the view get 796 x 610, the frame becomes 812 x 690.
        frame.resize((frame.size() + (wanted - client->size())).boundedTo(available.size()));
    }
    // Done last, as centring needs the final size.
    frame.move(available.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

void CVornMapApp::OnFileNew()
{
    // False means the user cancelled, so the present document stays untouched.
    if (!SaveModified())
        return;
    // A failure has shown its messages; the program keeps running.
    if (m_pDocument->OnNewDocument())
        m_pTools->OnDocumentStarted();
    // Title and notes are refreshed after a failure too, since the attempt may have changed them.
    m_pMainFrame->UpdateTitle(m_pDocument->GetTitle());
    m_pMainFrame->ShowClientFileNotes(m_pDocument->GetClientFileNotes());
    if (CVornMapView* view = GetView())
        view->update();
}

void CVornMapApp::OnOpenRecentFile(int index)
{
    if (index < 0 || index >= m_RecentFiles.size())
        return;
    // A copy, because the entry itself may be removed from the list below.
    const QString path = m_RecentFiles[index];
    if (!QFileInfo(path).isFile()) {
        // A file that has gone leaves the list; the map script in use stays as it is.
        m_RecentFiles.removeAt(index);
        m_pMainFrame->SetRecentFiles(m_RecentFiles);
        return;
    }
    m_pDocument->OpenMapScript(path);
}

// Opens the window or hides it again. It is built on first use and then kept, so hiding loses
// nothing.
void CVornMapApp::OnViewControls()
{
    const bool bFirstOpening = !m_pViewControls;
    if (bFirstOpening) {
        // The link comes first: the window is constructed with a reference to it.
        m_pViewControlsLink = std::make_unique<CViewControlsLink>();
        m_pViewControls = std::make_unique<CMapViewCtl>(*m_pViewControlsLink, m_pMainFrame.get());
    }
    if (m_pViewControls->isVisible()) {
        m_pViewControls->hide();
        return;
    }
    // Placed on the first opening only; later the window comes back where the user left it.
    if (bFirstOpening) {
        // Off the middle of the map, which is what a zoom keeps in place: the view's top-right corner.
        m_pViewControls->adjustSize();
        const QWidget* client = m_pMainFrame->centralWidget();
        const QPoint corner = client->mapToGlobal(QPoint(client->width(), 0));
        // Leaves 32 pixels to the right edge and 16 to the top: with the corner at x 1500 and a
        // window 300 wide, its left edge is at 1168.
        m_pViewControls->move(corner + QPoint(-m_pViewControls->frameGeometry().width() - 32, 16));
    }
    m_pViewControls->show();
    m_pViewControls->raise();
}

// A part that has not been made yet counts as closed; the view controls, for instance, do not
// exist before their first use.
bool CVornMapApp::IsToolWindowOpen(int id) const
{
    switch (id) {
    case Cmd::ViewControls:
        return m_pViewControls && m_pViewControls->isVisible();
    case Cmd::BlockStatics:
        return m_pTools && m_pTools->IsBlockStaticsOpen();
    case Cmd::WorldMap:
        return m_pTools && m_pTools->IsWorldMapOpen();
    case Cmd::RegionLabels:
    case Cmd::TeleportLabels:
        return m_pEditorWindows && m_pEditorWindows->IsOpen(id);
    case Cmd::Problems:
        return m_pProblems && m_pProblems->isVisible();
    default:
        return false; // the other tool windows come with their own commands
    }
}

void CVornMapApp::SetZoomBar()
{
    // Until the window has been opened once there is no zoom bar to update.
    if (m_pViewControls)
        m_pViewControls->SetZoomBar();
}

// True lets the caller go on: nothing was changed, the user chose No, or the map changes are
// saved. False means the question was cancelled.
bool CVornMapApp::SaveModified()
{
    // Asked again while a save fails: a Yes never ends in lost edits.
    while (g_MapSettings.WorldChanged || g_MapSettings.MapChanged) {
        const QMessageBox::StandardButton answer =
            MessageBox(tr("Do you want to save your changes ?"), QMessageBox::Information,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The change flags stay set here, as nothing was saved.
        if (answer == QMessageBox::No)
            return true;
        if (answer != QMessageBox::Yes)
            return false;
        m_pDocument->SaveChanges();
        // A failed map save has shown its message: ask again. (World scripts are never saved, so
        // their flag alone cannot hold the window.)
        if (!g_MapSettings.MapChanged)
            return true;
    }
    return true;
}
