// The region and teleport editors of the program: the Region dialog, the region tree, the
// Teleports list and the Teleport dialog, one of each for the whole run (their windows come and
// go), and their side of the map view. The Edit menu's Region Labels... (244) and Teleport
// Labels... (252) open and close the tree and the list; the view's selection reaches the dialogs,
// and the Edit menu's Undo and Redo work in them too.
#pragma once

#include "editors/editorhost.h"
#include "editors/regionlabeldlg.h"
#include "editors/regionlabelsdlg.h"
#include "editors/teleportdlg.h"
#include "editors/teleportsdlg.h"

#include <QPointer>

class CMainFrame;
class CMapDocument;
class CVornMapView;

class CEditorWindows : public CEditorHost
{
public:
    CEditorWindows(CMainFrame& frame, CMapDocument& document);
    ~CEditorWindows() override;

    // Whether the tree (244) or the list (252) is open.
    bool IsOpen(int id) const;

    CRegionLabelDlg& GetRegionDialog() const { return *m_pRegionDialog; }
    CRegionLabelsDlg& GetRegionTree() const { return *m_pRegionTree; }
    CTeleportDlg& GetTeleportDialog() const { return *m_pTeleportDialog; }
    CTeleportsDlg& GetTeleportList() const { return *m_pTeleportList; }

    CPointMap GetCurrentPoint() const override;
    CPointMap GetSelStart() const override;
    CPointMap GetSelEnd() const override;
    bool IsSelectionPoint() const override;
    void SetCenter(const CPointMap& point, bool tellClient) override;
    void SelectTeleport(CTeleport* teleport, bool tellList, bool force) override;
    void SelectRegion(CRegionLabel* region) override;
    const CClassIconList& GetClassIcons() const override;
    QMessageBox::StandardButton MessageBox(QWidget* owner, const QString& text, QMessageBox::Icon icon) override;

private:
    void Toggle(QWidget& window);

    CMainFrame& m_Frame;
    CVornMapView& m_View;
    // Owned by the main window, which may go first; the rest go with this object.
    QPointer<CRegionLabelDlg> m_pRegionDialog;
    QPointer<CRegionLabelsDlg> m_pRegionTree;
    QPointer<CTeleportDlg> m_pTeleportDialog;
    QPointer<CTeleportsDlg> m_pTeleportList;
};
