/*
 * Opens the client data files, loads and saves the scripts, and puts new regions and teleports on
 * the undo stack. The class keeps little state itself: the map content goes into g_World, while
 * the script paths and the change flags live in g_MapSettings. A start runs through OpenMapFiles;
 * the commands that open a map or world script change a path, load that one script and call
 * OnDocumentReloaded so that the rest of the program follows. Messages, file dialogs and the undo
 * stack are reached through the application object, which must exist before these commands run.
 */
#include "app/vornmapdoc.h"

#include "app/vornmapapp.h"
#include "clientdata/clientfilenotes.h"
#include "clientdata/clientfiles.h"
#include "clientdata/verdata.h"
#include "app/mainframe.h"
#include "app/vornmapview.h"
#include "document/addregioncommand.h"
#include "document/addteleportcommand.h"
#include "document/mapdocument.h"
#include "foundation/cgfile.h"
#include "foundation/csavefile.h"
#include "foundation/cvornerror.h"
#include "paint/coretext.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <QFileInfo>

bool CVornMapDoc::OpenMapFiles()
{
    m_ClientFileNotes.clear();
    g_ClientFiles.CloseClientFiles();
    const int failed = g_ClientFiles.OpenClientFiles(kStartFileMask);
    // VERFILE_QTY means that every requested file opened; any other answer is the index of the one
    // that did not. This way out leaves the script and m_bMapScriptLoaded as they were.
    if (failed != VERFILE_QTY) {
        const char* name = CClientFiles::GetClientFileName(failed);
        CVornMapApp::Get()->MessageBox(
            QStringLiteral("Can't open MUL file (%1).\n").arg(ToQString(name ? name : "")));
        return false;
    }

    // MapScp changes only when a fallback really loads, so the configured name stays in the
    // settings if all three attempts fail. Having no script is no error: the start still succeeds
    // and GetTitle answers Untitled.
    m_bMapScriptLoaded = g_World.LoadMapScript(g_MapSettings.MapScp.c_str());
    for (const char* fallback : {"talmormap", "talmormap2"}) {
        if (m_bMapScriptLoaded)
            break;
        if (g_World.LoadMapScript(fallback)) {
            g_MapSettings.MapScp = fallback;
            m_bMapScriptLoaded = true;
        }
    }

    try {
        LoadVerData();
    } catch (const CVornError&) {
        // A damaged verdata.mul only means that no patches show.
    }
    m_ClientFileNotes = LogClientFileNotes();
    return true;
}

bool CVornMapDoc::OnNewDocument()
{
    // OpenMapFiles has already named the file that failed, so the user sees two messages in turn.
    if (OpenMapFiles())
        return true;
    CVornMapApp::Get()->MessageBox(QStringLiteral("Can't find Map0.mul on CD or HD.\nSee talmorMAP.INI.\n"),
                                   QMessageBox::Critical);
    return false;
}

bool CVornMapDoc::LoadMapScriptFile()
{
    m_bMapScriptLoaded = g_World.LoadMapScript(g_MapSettings.MapScp.c_str());
    return m_bMapScriptLoaded;
}

QString CVornMapDoc::GetTitle() const
{
    if (!m_bMapScriptLoaded || g_MapSettings.MapScp.empty())
        return QStringLiteral("Untitled");
    // A path such as maps/north.scp gives north.scp.
    return QFileInfo(FromFileName(g_MapSettings.MapScp)).fileName();
}

void CVornMapDoc::OnSaveMapScript()
{
    if (g_World.SaveMapScript(g_MapSettings.MapScp.c_str())) {
        g_MapSettings.MapChanged = false;
        // The saved state is the undo stack's clean one.
        if (CMapDocument* edits = CVornMapApp::Get()->GetMapDocument())
            edits->SetSaved();
    } else {
        // The message says why, as far as the save knows it.
        QString message = QStringLiteral("Error on map save");
        // Without a known reason the message ends after its first line.
        if (*CSaveFile::GetLastError() != '\0')
            message += QStringLiteral("\n\n") + FromFileName(CSaveFile::GetLastError());
        CVornMapApp::Get()->MessageBox(message, QMessageBox::Critical);
    }
}

void CVornMapDoc::OnSaveWorldScript()
{
    if (g_World.SaveWorldScript(g_MapSettings.WorldScp.c_str()))
        g_MapSettings.WorldChanged = false;
    else
        CVornMapApp::Get()->MessageBox(QStringLiteral("Error on world save"), QMessageBox::Critical);
}

void CVornMapDoc::OnSaveVerData()
{
    CGFile file;
    if (!file.Open("tmpdata.mul", OPENF_WRITE | OPENF_QUIET)) {
        CVornMapApp::Get()->MessageBox(QStringLiteral("Error on verdata save"), QMessageBox::Critical);
        return;
    }
    g_MapSettings.VerDataChanged = false;
    file.Close();
}

void CVornMapDoc::SaveChanges()
{
    // Nothing is returned: a flag that is still set afterwards tells the caller which save did not
    // succeed.
    if (g_MapSettings.WorldChanged)
        OnSaveWorldScript();
    if (g_MapSettings.MapChanged)
        OnSaveMapScript();
    if (g_MapSettings.VerDataChanged)
        OnSaveVerData();
}

void CVornMapDoc::OnOpenMapScript()
{
    CVornMapApp* app = CVornMapApp::Get();
    // The save prompt has to come before the dialog. OnSaveMapScript writes to MapScp, and
    // PromptOpenFile replaces that path on OK; the other way round, the old map's edits would be
    // written into the file just chosen.
    if (!app->SaveModified())
        return;
    if (!app->PromptOpenFile(g_MapSettings.MapScp, QStringLiteral("Open Map File"), QStringLiteral("talmormap.scp"),
                             QStringLiteral("Map Script (*.scp);;All Files (*.*)")))
        return;
    LoadMapScriptFile();
    app->AddToRecentFileList(FromFileName(g_MapSettings.MapScp));
    app->OnDocumentReloaded();
}

void CVornMapDoc::OpenMapScript(const QString& path)
{
    CVornMapApp* app = CVornMapApp::Get();
    if (!app->SaveModified())
        return;
    // Set after the save prompt, which may still write to the old path, and before
    // LoadMapScriptFile, which reads the new one from here.
    g_MapSettings.MapScp = ToFileName(path);
    app->AddToRecentFileList(path);
    LoadMapScriptFile();
    app->OnDocumentReloaded();
}

void CVornMapDoc::OnOpenWorldScript()
{
    CVornMapApp* app = CVornMapApp::Get();
    if (!app->PromptOpenFile(g_MapSettings.WorldScp, QStringLiteral("Open World File"),
                             QStringLiteral("talmorworld.scp"), QStringLiteral("World Script (*.scp);;All Files (*.*)")))
        return;
    g_World.LoadWorldScript(g_MapSettings.WorldScp.c_str());
    app->OnDocumentReloaded();
}

void CVornMapDoc::OnOpenVerData()
{
    CVornMapApp* app = CVornMapApp::Get();
    // This is a local copy, so a path chosen in the dialog is dropped on return and no setting
    // changes.
    std::string path = g_ClientFiles.GetClientFilePath(VERFILE_VERDATA).GetPtr();
    if (!app->PromptOpenFile(path, QStringLiteral("Open VerData File"), QStringLiteral("VERDATA.MUL"),
                             QStringLiteral("Mul Files (*.MUL);;All Files (*.*)")))
        return;
    app->MessageBox(QStringLiteral("Sorry can't load new Verdata files yet"), QMessageBox::Critical);
    app->OnDocumentReloaded();
}

void CVornMapDoc::OnImportScriptToVerData()
{
    CVornMapApp::Get()->MessageBox(QStringLiteral("Sorry can't import scripts to Verdata files yet"),
                                   QMessageBox::Critical);
}

void CVornMapDoc::OnAddRegion(uint32_t type)
{
    CMapDocument* document = CVornMapApp::Get()->GetMapDocument();
    const CVornMapView* view = CVornMapView::Get();
    // The two corners go over as they were dragged, unsorted: SelStart may lie to the right of
    // SelEnd or below it.
    if (document != nullptr && view != nullptr)
        document->Push(new CAddRegionCommand(*document, type, view->SelStart, view->SelEnd));
}

void CVornMapDoc::OnAddTeleport()
{
    CMapDocument* document = CVornMapApp::Get()->GetMapDocument();
    const CVornMapView* view = CVornMapView::Get();
    // Without a valid current point nothing is pushed, so the undo stack gains no step.
    if (document != nullptr && view != nullptr && view->CurrentPoint.IsValid())
        document->Push(new CAddTeleportCommand(*document, view->CurrentPoint));
}
