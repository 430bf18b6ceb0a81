// The Teleport edit dialog: edits one teleporter's name, source and destination. Modeless and thin
// like the Region dialog: it follows the view's selected teleporter and the world's notices, and
// OK is one command on the undo stack. Fields the user has not touched follow the teleporter.
#pragma once

#include "world/cworldobserver.h"

#include <QDialog>
#include <QString>

class CEditorHost;
class CMapDocument;
class CReasonLabel;
class CTeleport;
class CWorldModel;
class QLineEdit;
class QPushButton;

class CTeleportDlg : public QDialog, public CWorldObserver
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 253;
    static constexpr int kNameId = 2239;
    static constexpr int kSourceId = 2240;
    static constexpr int kDestId = 2241;
    static constexpr int kOkId = 1;
    static constexpr int kSetSrcId = 2242;
    static constexpr int kSetDstId = 2243;
    static constexpr int kGoSrcId = 2246;
    static constexpr int kGoDstId = 2245;
    static constexpr int kDeleteId = 2247;

    CTeleportDlg(CEditorHost& host, CMapDocument& document, QWidget* parent = nullptr);
    ~CTeleportDlg() override;

    // Shows a teleporter, opening the window when it is closed, or closes the window (null).
    void ShowTeleport(CTeleport* teleport);
    CTeleport* GetTeleport() const { return m_pTeleport; }
    bool IsOpen() const { return isVisible(); }

    void OnOK();
    void OnSetSrc();
    void OnSetDst();
    void OnGoSrc();
    void OnGoDst();
    void OnDelete();

    void OnMapScriptClearing() override;
    void OnTeleportCreated(CTeleport& teleport) override;
    void OnTeleportDeleting(CTeleport& teleport) override;
    void OnTeleportChanged(CTeleport& teleport) override;

signals:
    // OK changed the teleporter: the list puts its entry in place anew, not selected.
    void Applied(CTeleport* teleport);

protected:
    void reject() override;
    void hideEvent(QHideEvent* event) override;

private:
    struct CShown
    {
        QString name;
        QString source;
        QString dest;
    };

    void Fill(bool keepTouched);
    void UpdateButtons();

    CEditorHost& m_Host;
    CMapDocument& m_Document;
    CWorldModel& m_World;
    CTeleport* m_pTeleport = nullptr;
    CShown m_Shown;

    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pSource = nullptr;
    QLineEdit* m_pDest = nullptr;
    CReasonLabel* m_pNameReason = nullptr;
    CReasonLabel* m_pSourceReason = nullptr;
    CReasonLabel* m_pDestReason = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pSetSrc = nullptr;
    QPushButton* m_pSetDst = nullptr;
    QPushButton* m_pGoSrc = nullptr;
    QPushButton* m_pGoDst = nullptr;
    QPushButton* m_pDelete = nullptr;
};
