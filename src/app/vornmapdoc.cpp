#include "app/vornmapdoc.h"

#include "app/vornmapapp.h"
#include "clientdata/clientfilenotes.h"
#include "clientdata/clientfiles.h"
#include "clientdata/verdata.h"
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
    if (failed != VERFILE_QTY) {
        const char* name = CClientFiles::GetClientFileName(failed);
        CVornMapApp::Get()->MessageBox(
            QStringLiteral("Can't open MUL file (%1).\n").arg(ToQString(name ? name : "")));
        return false;
    }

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
    if (g_MapSettings.WorldChanged)
        OnSaveWorldScript();
    if (g_MapSettings.MapChanged)
        OnSaveMapScript();
    if (g_MapSettings.VerDataChanged)
        OnSaveVerData();
}
