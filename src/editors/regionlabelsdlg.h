// The region tree dialog ("Talmor Regions"): every region of the map script under its group, groups
// and ungrouped regions at the top. From it the user goes to a region, opens it in the Region
// dialog, makes areas and rooms from the view's selection, deletes, renames in place, moves regions
// between groups by drag and drop and asks for the duplicate report. It keeps nothing but its
// entries, which follow the world's notices; every change is a command on the undo stack.
#pragma once

#include "world/cworldobserver.h"

#include <QDialog>
#include <cstdint>

class CEditorHost;
class CMapDocument;
class CReasonLabel;
class CRegionLabelDlg;
class CRegionTreeWidget;
class CWorldModel;
class QPushButton;
class QTreeWidgetItem;

class CRegionLabelsDlg : public QDialog, public CWorldObserver
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 244;
    static constexpr int kTreeId = 1000;
    static constexpr int kGotoId = 2006;
    static constexpr int kEditId = 2007;
    static constexpr int kNewAreaId = 2002;
    static constexpr int kNewRoomId = 2003;
    static constexpr int kFindDupesId = 2010;
    static constexpr int kDeleteId = 2005;

    CRegionLabelsDlg(CEditorHost& host, CMapDocument& document, CRegionLabelDlg& regionDialog,
                     QWidget* parent = nullptr);
    ~CRegionLabelsDlg() override;

    bool IsOpen() const { return isVisible(); }

    void AddRegionItem(CRegionLabel& region);
    void RemoveRegionItem(CRegionLabel& region);
    void SelectRegionItem(CRegionLabel& region);
    CRegionLabel* GetSelectedRegion() const;
    void UpdateButtons();
    void FindDupes();

    void OnGoto();
    void OnEdit();
    void OnDelete();
    // New Area... and New Room...: a region of the view's selection.
    void OnNewRegion(uint32_t type);
    // The end of a label edit with the new text, and a drop of a region on an entry (null: empty
    // space). Refusals are shown under the tree.
    void OnLabelEdited(QTreeWidgetItem* item, const QString& text);
    void OnRegionDropped(QTreeWidgetItem* dragged, QTreeWidgetItem* target);

    CRegionTreeWidget* GetTree() const { return m_pTree; }

    // The world's notices.
    void OnMapScriptClearing() override;
    void OnMapScriptLoaded(bool opened) override;
    void OnRegionCreated(CRegionLabel& region) override;
    void OnRegionDeleting(CRegionLabel& region) override;
    void OnRegionChanged(CRegionLabel& region) override;
    void OnGroupDeleting(CRegionGroup& group) override;
    void OnGroupRenamed(CRegionGroup& group) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Rebuild();
    // Deletes every entry; every region and group forgets its entry.
    void ClearEntries();
    QTreeWidgetItem* AddGroupItem(CRegionGroup& group);
    void InsertSorted(QTreeWidgetItem* parent, QTreeWidgetItem* item);
    // Reopens the label editor on an entry with the text the user typed.
    void EditAgain(QTreeWidgetItem* item, const QString& text);

    CEditorHost& m_Host;
    CMapDocument& m_Document;
    CWorldModel& m_World;
    CRegionLabelDlg& m_RegionDialog;
    CRegionTreeWidget* m_pTree = nullptr;
    CReasonLabel* m_pReason = nullptr;
    QPushButton* m_pGoto = nullptr;
    QPushButton* m_pEdit = nullptr;
    QPushButton* m_pNewArea = nullptr;
    QPushButton* m_pNewRoom = nullptr;
    QPushButton* m_pFindDupes = nullptr;
    QPushButton* m_pDelete = nullptr;
};
