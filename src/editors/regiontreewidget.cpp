/*
 * Turns drags and label edits into signals and leaves its own items unchanged. startDrag remembers
 * the dragged entry for as long as the drag runs, and dropEvent emits it with the entry under the
 * pointer. A label edit passes through three overrides in order: edit notes the index, commitData
 * keeps the typed text, and closeEditor emits it once the editor is closed.
 */
#include "editors/regiontreewidget.h"

#include "paint/classiconlist.h"
#include "world/cregionlabel.h"

#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>

namespace {

constexpr const char* kDragFormat = "application/x-talmormap-region";

} // namespace

CRegionTreeWidget::CRegionTreeWidget(const CClassIconList& icons, QWidget* parent)
    : QTreeWidget(parent), m_Icons(icons)
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setIconSize(QSize(CClassIconList::kIconSize, CClassIconList::kIconSize));
}

CRegionLabel* CRegionTreeWidget::GetRegion(const QTreeWidgetItem* item)
{
    if (item == nullptr || item->data(0, IsGroupRole).toBool())
        return nullptr;
    return reinterpret_cast<CRegionLabel*>(item->data(0, ObjectRole).value<quintptr>());
}

CRegionGroup* CRegionTreeWidget::GetGroup(const QTreeWidgetItem* item)
{
    if (item == nullptr || !item->data(0, IsGroupRole).toBool())
        return nullptr;
    return reinterpret_cast<CRegionGroup*>(item->data(0, ObjectRole).value<quintptr>());
}

QTreeWidgetItem* CRegionTreeWidget::GetEntryAt(const QPoint& point) const
{
    QTreeWidgetItem* item = itemAt(point);
    if (item == nullptr)
        return nullptr;
    // Only the icon and the label count, not the rest of the row.
    const QRect row = visualItemRect(item);
    // With the row starting at 20, an icon 16 wide and a label 50 wide, the end is 20 + 16 + 8 +
    // 50 = 94: x from 20 to 93 hits the entry, and 94 counts as empty space.
    const int labelEnd = row.left() + iconSize().width() + 8 + fontMetrics().horizontalAdvance(item->text(0));
    return point.x() >= row.left() && point.x() < labelEnd ? item : nullptr;
}

QLineEdit* CRegionTreeWidget::GetLabelEditor() const
{
    for (QLineEdit* editor : viewport()->findChildren<QLineEdit*>()) {
        if (!editor->isHidden())
            return editor;
    }
    return nullptr;
}

void CRegionTreeWidget::startDrag(Qt::DropActions /*supportedActions*/)
{
    QTreeWidgetItem* item = currentItem();
    CRegionLabel* region = GetRegion(item);
    if (region == nullptr)
        return;
    auto* data = new QMimeData;
    // The data is empty because only the format name is tested; the entry itself travels in
    // m_pDragged.
    data->setData(QLatin1String(kDragFormat), QByteArray());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(m_Icons.GetImage(region->GetClass())));
    drag->setHotSpot(QPoint(8, 8));
    // exec() returns only when the drag is over, so the pointer is set exactly while dropEvent may
    // need it.
    m_pDragged = item;
    drag->exec(Qt::MoveAction);
    m_pDragged = nullptr;
}

void CRegionTreeWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->source() == this && event->mimeData()->hasFormat(QLatin1String(kDragFormat)))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The base class is not asked, so a drag is accepted over empty space as well, where a drop means
// no group.
void CRegionTreeWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() == this && event->mimeData()->hasFormat(QLatin1String(kDragFormat)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CRegionTreeWidget::dropEvent(QDropEvent* event)
{
    if (event->source() != this || m_pDragged == nullptr) {
        event->ignore();
        return;
    }
    // The tree is left as it is: the move comes back as a notice of the world.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    emit RegionDropped(m_pDragged, GetEntryAt(event->position().toPoint()));
}

bool CRegionTreeWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool editing = QTreeWidget::edit(index, trigger, event);
    // The base also returns false for clicks that start no edit, and those must not disturb the
    // index of an edit under way.
    if (editing)
        m_Editing = index;
    return editing;
}

// The base class is not called, so the text is not written to the item and the old label stays
// until the world reports the change.
void CRegionTreeWidget::commitData(QWidget* editor)
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line != nullptr && m_Editing.isValid()) {
        m_Edited = m_Editing;
        m_EditedText = line->text();
    }
}

void CRegionTreeWidget::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeWidget::closeEditor(editor, hint);
    // Both indexes are reset before the signal, because its handler may open the editor again and
    // set m_Editing anew. After a cancelled edit m_Edited is invalid, so nothing is emitted.
    m_Editing = QPersistentModelIndex();
    QTreeWidgetItem* item = m_Edited.isValid() ? itemFromIndex(m_Edited) : nullptr;
    m_Edited = QPersistentModelIndex();
    if (item != nullptr)
        emit LabelEdited(item, m_EditedText);
}
