/*
 * Connects the region and teleport windows with the map view in both directions. Signals of the
 * view are passed on to the dialogs, the tree and the list, while requests from those windows
 * arrive through the CEditorHost overrides and are forwarded to the view or the application
 * object. The selection itself stays in the view and is read from there at each call. The frame
 * must already have its view and its actions when this object is built.
 */
#include "app/editorwindows.h"

#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/vornmapapp.h"
#include "app/vornmapview.h"
#include "world/cregionlabel.h"
#include "world/cteleport.h"

#include <QAction>

// The order of the members matters: the tree takes a reference to the region dialog and the list
// one to the teleport dialog, so each dialog comes first. The windows receive this host while it
// is still being built; m_View is set before them, so calls forwarded to the view already work.
CEditorWindows::CEditorWindows(CMainFrame& frame, CMapDocument& document)
    : m_Frame(frame), m_View(*frame.GetView()),
      m_pRegionDialog(new CRegionLabelDlg(*this, document, &frame)),
      m_pRegionTree(new CRegionLabelsDlg(*this, document, *m_pRegionDialog, &frame)),
      m_pTeleportDialog(new CTeleportDlg(*this, document, &frame)),
      m_pTeleportList(new CTeleportsDlg(*this, document, *m_pTeleportDialog, &frame))
{
    QObject::connect(&m_View, &CVornMapView::TeleportSelected, m_pTeleportList,
                     [this](CTeleport* teleport, bool tellList, bool force) {
                         // A closed dialog stays closed unless force is set. The list's current
                         // item follows only when tellList asks for it.
                         if (m_pTeleportDialog->IsOpen() || force)
                             m_pTeleportDialog->ShowTeleport(teleport);
                         if (tellList)
                             m_pTeleportList->SelectTeleportItem(teleport);
                     });
    QObject::connect(&m_View, &CVornMapView::RegionSelected, m_pRegionTree, [this](CRegionLabel* region) {
        // The tree takes a reference and can't be told of an empty selection; the dialog takes the
        // pointer and gets the null too.
        if (region != nullptr)
            m_pRegionTree->SelectRegionItem(*region);
        m_pRegionDialog->ShowRegion(region);
    });
    QObject::connect(&m_View, &CVornMapView::RegionRectDragged, m_pRegionDialog,
                     [this](CRegionLabel* region, int index) { m_pRegionDialog->OnRectChanged(*region, index); });
    QObject::connect(&m_View, &CVornMapView::SelectionChanged, m_pRegionTree, [this] {
        m_pRegionDialog->UpdateButtons();
        m_pRegionTree->UpdateButtons();
    });
    // The tool-window toggles; the frame's check marks follow IsOpen.
    frame.SetCommandHandler(Cmd::RegionLabels, [this] { Toggle(*m_pRegionTree); });
    frame.SetCommandHandler(Cmd::TeleportLabels, [this] { Toggle(*m_pTeleportList); });
    const std::initializer_list<QDialog*> windows = {m_pRegionDialog, m_pRegionTree, m_pTeleportDialog, m_pTeleportList};
    for (QDialog* window : windows) {
        // Ctrl+Z and the other shortcuts of Undo and Redo, whichever of the windows has the focus.
        for (int id : {Cmd::EditUndo, Cmd::EditRedo}) {
            // The window shares the frame's own QAction, so its text, shortcuts and enabled state
            // need no second copy here.
            if (QAction* action = frame.GetAction(id))
                window->addAction(action);
        }
    }
    // Closed by Enter, Esc or the close box: the menu's check marks follow.
    for (QDialog* window : {static_cast<QDialog*>(m_pRegionTree), static_cast<QDialog*>(m_pTeleportList)})
        QObject::connect(window, &QDialog::finished, &frame, [&frame] { frame.RefreshActionStates(); });
}

CEditorWindows::~CEditorWindows()
{
    // Each window goes before the dialog it refers to, which also ends the signal connections
    // bound to it while that dialog still exists. A window already deleted by its parent left its
    // QPointer null, and deleting null does nothing.
    delete m_pTeleportList;
    delete m_pTeleportDialog;
    delete m_pRegionTree;
    delete m_pRegionDialog;
}

bool CEditorWindows::IsOpen(int id) const
{
    switch (id) {
    case Cmd::RegionLabels:
        return m_pRegionTree->IsOpen();
    case Cmd::TeleportLabels:
        return m_pTeleportList->IsOpen();
    default:
        return false;
    }
}

void CEditorWindows::Toggle(QWidget& window)
{
    if (window.isVisible()) {
        // QDialog does not emit finished on hide(), so the check mark is not refreshed from there;
        // the frame's OnCommand does it after running this handler.
        window.hide();
        return;
    }
    window.show();
    window.raise();
}

CPointMap CEditorWindows::GetCurrentPoint() const
{
    return m_View.CurrentPoint;
}

CPointMap CEditorWindows::GetSelStart() const
{
    return m_View.SelStart;
}

CPointMap CEditorWindows::GetSelEnd() const
{
    return m_View.SelEnd;
}

bool CEditorWindows::IsSelectionPoint() const
{
    return !m_View.HasAreaSelection();
}

void CEditorWindows::SetCenter(const CPointMap& point, bool tellClient)
{
    m_View.SetCenter(point, tellClient);
}

void CEditorWindows::SelectTeleport(CTeleport* teleport, bool tellList, bool force)
{
    m_View.SelectTeleport(teleport, tellList, force);
}

void CEditorWindows::SelectRegion(CRegionLabel* region)
{
    m_View.SelectRegion(region);
}

const CClassIconList& CEditorWindows::GetClassIcons() const
{
    return CVornMapApp::Get()->GetClassIconList();
}

QMessageBox::StandardButton CEditorWindows::MessageBox(QWidget* owner, const QString& text, QMessageBox::Icon icon)
{
    return CVornMapApp::Get()->MessageBox(text, icon, QMessageBox::Ok, owner);
}
