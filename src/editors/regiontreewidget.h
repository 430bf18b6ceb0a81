// The tree of the region tree dialog. Entries carry the region or group they show; a region entry
// can be dragged onto another entry or onto empty space, and labels are edited in place. Neither
// a drop nor a label edit changes the tree itself: both are handed to the dialog, whose edits
// come back through the world's notices.
#pragma once

#include <QPersistentModelIndex>
#include <QTreeWidget>

class CClassIconList;
class CRegionGroup;
class CRegionLabel;
class QLineEdit;

class CRegionTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    enum EDataRole
    {
        ObjectRole = Qt::UserRole, // the region or group, as a pointer
        IsGroupRole,
    };

    CRegionTreeWidget(const CClassIconList& icons, QWidget* parent);

    static CRegionLabel* GetRegion(const QTreeWidgetItem* item);
    static CRegionGroup* GetGroup(const QTreeWidgetItem* item);

    // The entry whose icon or label lies under the point (viewport coordinates), or null.
    QTreeWidgetItem* GetEntryAt(const QPoint& point) const;
    // The open label editor, or null (an editor just closed is hidden until it is deleted).
    QLineEdit* GetLabelEditor() const;

signals:
    // A region entry was dropped on an entry, or on no entry (null).
    void RegionDropped(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
    // A label edit ended with a new text (not when cancelled).
    void LabelEdited(QTreeWidgetItem* item, const QString& text);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    const CClassIconList& m_Icons;
    QTreeWidgetItem* m_pDragged = nullptr;
    // The entry whose label is being edited (an index, which forgets an entry deleted meanwhile),
    // and an edit that ended: handed on once the editor is closed, since the edit may replace the
    // entry.
    QPersistentModelIndex m_Editing;
    QPersistentModelIndex m_Edited;
    QString m_EditedText;
};
