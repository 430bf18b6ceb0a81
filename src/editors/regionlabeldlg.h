// The Region dialog: edits one region of the map script at a time. It is modeless and thin: it
// shows the region the view selected, follows what the world says about it (a rename in the tree,
// a rectangle dragged on the map, an undo) and changes it only through commands on the document's
// undo stack. A field the user has not touched always shows the region as it is now; a touched one
// keeps the user's text until OK or Cancel.
#pragma once

#include "world/cworldobserver.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class CEditorHost;
class CMapDocument;
class CReasonLabel;
class CRegionLabel;
class CWorldModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CRegionLabelDlg : public QDialog, public CWorldObserver
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 245;
    static constexpr int kGroupId = 2229;
    static constexpr int kNameId = 2220;
    static constexpr int kRectsId = 2223;
    static constexpr int kDefNameId = 2230;
    static constexpr int kExtraTagsId = 2221;
    static constexpr int kClassId = 2263;
    static constexpr int kPointId = 2236;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kAddRectId = 2225;
    static constexpr int kDeleteRectId = 2224;
    static constexpr int kSetPointId = 2232;
    static constexpr int kDeleteRegionId = 2233;
    static constexpr int kGoToId = 1001;
    // Longest group name the group box takes.
    static constexpr int kMaxGroupLength = 259;

    struct CFlagBox
    {
        int id;
        const char* text;
        uint32_t bit;
    };
    static const std::array<CFlagBox, 12> kFlagBoxes;

    CRegionLabelDlg(CEditorHost& host, CMapDocument& document, QWidget* parent = nullptr);
    ~CRegionLabelDlg() override;

    // Shows a region, opening the window when it is closed, or closes the window (null). Edits not
    // applied yet are dropped.
    void ShowRegion(CRegionLabel* region);
    CRegionLabel* GetRegion() const { return m_pRegion; }
    bool IsOpen() const { return isVisible(); }

    // Reloads the rectangle list after a rectangle of the region was dragged and selects it.
    void OnRectChanged(CRegionLabel& region, int index);
    // Enable states; the view calls it while it drags, as the selection changes.
    void UpdateButtons();

    void OnOK();
    void OnAddRect();
    void OnDeleteRect();
    void OnSetPoint();
    void OnDeleteRegion();
    void OnGoTo();

    // The world's notices.
    void OnMapScriptClearing() override;
    void OnRegionCreated(CRegionLabel& region) override;
    void OnRegionDeleting(CRegionLabel& region) override;
    void OnRegionChanged(CRegionLabel& region) override;
    void OnGroupDeleting(CRegionGroup& group) override;
    void OnGroupRenamed(CRegionGroup& group) override;

protected:
    void reject() override;
    void hideEvent(QHideEvent* event) override;

private:
    // The texts and states last shown from the region: a control still showing its value is
    // untouched and follows the region.
    struct CShown
    {
        QString group;
        QString name;
        QString defName;
        QString point;
        QString extraTags;
        uint32_t flags = 0;
        int classIcon = 0;
    };

    void CreateControls();
    void Fill(bool keepTouched);
    void FillGroups();
    void FillRects(int select);
    void FillClasses(int classIcon);
    void SetCaption();
    int GetSelectedClass() const;
    void SelectClass(int classIcon);
    void ClearReasons();
    QString ExtraTagsText() const;

    CEditorHost& m_Host;
    CMapDocument& m_Document;
    CWorldModel& m_World;
    CRegionLabel* m_pRegion = nullptr;
    CShown m_Shown;

    QComboBox* m_pGroup = nullptr;
    QLineEdit* m_pName = nullptr;
    QComboBox* m_pRects = nullptr;
    QLineEdit* m_pDefName = nullptr;
    QPlainTextEdit* m_pExtraTags = nullptr;
    QComboBox* m_pClass = nullptr;
    QLabel* m_pPoint = nullptr;
    std::array<QCheckBox*, 12> m_FlagBoxes{};
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pAddRect = nullptr;
    QPushButton* m_pDeleteRect = nullptr;
    QPushButton* m_pSetPoint = nullptr;
    QPushButton* m_pDeleteRegion = nullptr;
    QPushButton* m_pGoTo = nullptr;
    CReasonLabel* m_pGroupReason = nullptr;
    CReasonLabel* m_pNameReason = nullptr;
    CReasonLabel* m_pRectsReason = nullptr;
    CReasonLabel* m_pDefNameReason = nullptr;
    CReasonLabel* m_pExtraTagsReason = nullptr;
};
