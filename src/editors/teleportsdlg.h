// The Teleports list: every teleporter of the map script by name, sorted ("new teleport" for one
// without a name). Selecting an entry makes it the view's selected teleporter, which shows it in the
// edit dialog. Entries follow the world's notices; nothing else is kept.
#pragma once

#include "world/cworldobserver.h"

#include <QDialog>

class CEditorHost;
class CMapDocument;
class CTeleport;
class CTeleportDlg;
class CWorldModel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class CTeleportsDlg : public QDialog, public CWorldObserver
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 252;
    static constexpr int kListId = 2238;
    static constexpr int kGoSrcId = 2246;
    static constexpr int kGoDstId = 2245;
    static constexpr int kEditId = 2244;
    static constexpr int kAddId = 2249;
    static constexpr int kFindDupesId = 2248;
    static constexpr int kDeleteId = 2247;

    CTeleportsDlg(CEditorHost& host, CMapDocument& document, CTeleportDlg& editDialog, QWidget* parent = nullptr);
    ~CTeleportsDlg() override;

    bool IsOpen() const { return isVisible(); }

    // Each does nothing while the window is closed.
    void AddTeleportItem(CTeleport& teleport);
    void RemoveTeleportItem(CTeleport& teleport);
    void SelectTeleportItem(CTeleport* teleport);
    CTeleport* GetSelectedTeleport() const;

    void OnGoSrc();
    void OnGoDst();
    void OnEdit();
    void OnDelete();
    // Add: a teleporter at the view's current point.
    void OnAdd();
    void FindDupes();

    QListWidget* GetList() const { return m_pList; }

    void OnMapScriptClearing() override;
    void OnMapScriptLoaded(bool opened) override;
    void OnTeleportCreated(CTeleport& teleport) override;
    void OnTeleportDeleting(CTeleport& teleport) override;
    void OnTeleportChanged(CTeleport& teleport) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Rebuild();
    void UpdateButtons();
    void OnSelectionChanged();
    QListWidgetItem* FindItem(const CTeleport& teleport) const;
    static CTeleport* GetTeleport(const QListWidgetItem* item);

    CEditorHost& m_Host;
    CMapDocument& m_Document;
    CWorldModel& m_World;
    CTeleportDlg& m_EditDialog;
    QListWidget* m_pList = nullptr;
    QPushButton* m_pGoSrc = nullptr;
    QPushButton* m_pGoDst = nullptr;
    QPushButton* m_pEdit = nullptr;
    QPushButton* m_pAdd = nullptr;
    QPushButton* m_pFindDupes = nullptr;
    QPushButton* m_pDelete = nullptr;
};
