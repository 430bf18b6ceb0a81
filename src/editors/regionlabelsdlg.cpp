/*
 * Mirrors the regions of the world in a two-level sorted tree and turns clicks, label edits and
 * drops into commands on the document. Entries exist only while the window is shown: showing it
 * builds them, hiding it drops them, and in between the world's notices add, remove or re-sort
 * them one at a time. An entry carries a pointer to its region or group, which in turn holds a
 * pointer to the entry, so both ends have to be cleared together. User edits do not change the
 * entries themselves; the tree follows once the pushed command has changed the world and the
 * notice arrives.
 */
#include "editors/regionlabelsdlg.h"

#include "document/addregioncommand.h"
#include "document/deleteregioncommand.h"
#include "document/grouprenamecommand.h"
#include "document/mapdocument.h"
#include "document/regionpropertiescommand.h"
#include "editors/editorhost.h"
#include "editors/editorwidgets.h"
#include "editors/reasonlabel.h"
#include "editors/regiondupes.h"
#include "editors/regionlabeldlg.h"
#include "editors/regiontreewidget.h"
#include "editors/scripttextcheck.h"
#include "editors/sortedplace.h"
#include "paint/classiconlist.h"
#include "paint/coretext.h"
#include "world/cworldmodel.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A group whose class is negative, such as -1, shows the icon of class 0, so the icon list is not
// asked for a negative class.
int GroupIcon(const CRegionGroup& group)
{
    return group.GetClass() >= 0 ? group.GetClass() : 0;
}

} // namespace

CRegionLabelsDlg::CRegionLabelsDlg(CEditorHost& host, CMapDocument& document, CRegionLabelDlg& regionDialog,
                                   QWidget* parent)
    : QDialog(parent), m_Host(host), m_Document(document), m_World(document.GetWorld()), m_RegionDialog(regionDialog)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(tr("Talmor Regions"));
    setModal(false);
    setSizeGripEnabled(true);
    SetToolWindowIcon(*this);

    m_pTree = new CRegionTreeWidget(m_Host.GetClassIcons(), this);
    m_pTree->setObjectName(QString::number(kTreeId));
    m_pReason = new CReasonLabel(kTreeId, this);
    m_pGoto = MakeButton(tr("Goto"), kGotoId, this);
    m_pEdit = MakeButton(tr("Edit..."), kEditId, this);
    m_pNewArea = MakeButton(tr("New Area..."), kNewAreaId, this);
    m_pNewRoom = MakeButton(tr("New Room..."), kNewRoomId, this);
    m_pFindDupes = MakeButton(tr("Find dupes"), kFindDupesId, this);
    m_pDelete = MakeButton(tr("Delete"), kDeleteId, this);

    auto* left = new QVBoxLayout;
    left->addWidget(m_pTree, 1);
    left->addWidget(m_pReason);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_pGoto, m_pEdit, m_pNewArea, m_pNewRoom, m_pFindDupes, m_pDelete})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(sizeHint().width() + 120, 360);

    connect(m_pGoto, &QPushButton::clicked, this, &CRegionLabelsDlg::OnGoto);
    connect(m_pEdit, &QPushButton::clicked, this, &CRegionLabelsDlg::OnEdit);
    connect(m_pNewArea, &QPushButton::clicked, this, [this] { OnNewRegion(REGTYPE_AREA); });
    connect(m_pNewRoom, &QPushButton::clicked, this, [this] { OnNewRegion(REGTYPE_ROOM); });
    connect(m_pFindDupes, &QPushButton::clicked, this, &CRegionLabelsDlg::FindDupes);
    connect(m_pDelete, &QPushButton::clicked, this, &CRegionLabelsDlg::OnDelete);
    connect(m_pTree, &QTreeWidget::itemSelectionChanged, this, [this] {
        m_pReason->SetReason({}); // said of the entry left
        UpdateButtons();
    });
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, &CRegionLabelsDlg::OnGoto);
    m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // No menu opens. The right click has the view select the region of the selected entry, and
    // does nothing on a group.
    connect(m_pTree, &QWidget::customContextMenuRequested, this, [this] {
        if (CRegionLabel* region = GetSelectedRegion())
            m_Host.SelectRegion(region);
    });
    connect(m_pTree, &CRegionTreeWidget::LabelEdited, this, &CRegionLabelsDlg::OnLabelEdited);
    connect(m_pTree, &CRegionTreeWidget::RegionDropped, this, &CRegionLabelsDlg::OnRegionDropped);

    // Registered last, so that no notice can arrive before the tree and the buttons exist.
    m_World.AddObserver(this, WOR_REGIONTREE);
}

// The world must still exist here. Regions and groups that outlive the dialog would otherwise keep
// pointers to entries deleted with the tree, and the hideEvent override no longer runs once the
// base destructor hides a window that is still open.
CRegionLabelsDlg::~CRegionLabelsDlg()
{
    m_World.RemoveObserver(this);
    ClearEntries();
}

void CRegionLabelsDlg::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored. The entries are still there then, and a rebuild would lose the selection and the
    // expanded groups.
    if (!event->spontaneous())
        Rebuild();
    QDialog::showEvent(event);
}

void CRegionLabelsDlg::hideEvent(QHideEvent* event)
{
    // A minimized window still counts as visible in Qt, so it keeps its entries and the notices go
    // on updating them.
    if (!event->spontaneous())
        ClearEntries();
    QDialog::hideEvent(event);
}

// Enter is taken before QDialog sees it, since QDialog would click a default button instead. Esc
// is left to QDialog, which rejects.
void CRegionLabelsDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc close the window, as OK and Cancel would.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The old entries have to go first: AddGroupItem reuses any entry a group still points to, and
// AddRegionItem would give a region a second one. Only regions are walked, so a group without
// regions gets no entry.
void CRegionLabelsDlg::Rebuild()
{
    ClearEntries();
    for (CRegionLabel* region = m_World.GetRegionHead(); region != nullptr; region = region->GetNext())
        AddRegionItem(*region);
    m_pReason->SetReason({});
    UpdateButtons();
}

// Walks the world's lists rather than the tree, so both lists must still be intact. The pointers
// are reset before clear() deletes the items, so that none is left pointing at a deleted entry.
void CRegionLabelsDlg::ClearEntries()
{
    for (CRegionLabel* region = m_World.GetRegionHead(); region != nullptr; region = region->GetNext())
        region->SetTreeItem(nullptr);
    for (CRegionGroup* group = m_World.m_GroupList.GetHead(); group != nullptr;
         group = static_cast<CRegionGroup*>(group->GetNext()))
        group->SetTreeItem(nullptr);
    m_pTree->clear();
}

// The item must not be in the tree yet, or it would be compared with itself. The place is found
// from the label at this moment only, so an entry whose text changes later has to be taken out and
// inserted again. With a null parent, groups and ungrouped regions are sorted together at the top
// level.
void CRegionLabelsDlg::InsertSorted(QTreeWidgetItem* parent, QTreeWidgetItem* item)
{
    const QString text = item->text(0);
    if (parent == nullptr) {
        const int place = SortedPlace(
            m_pTree->topLevelItemCount(), [this](int i) { return m_pTree->topLevelItem(i)->text(0); }, text);
        m_pTree->insertTopLevelItem(place, item);
    } else {
        const int place = SortedPlace(parent->childCount(), [parent](int i) { return parent->child(i)->text(0); }, text);
        parent->insertChild(place, item);
    }
}

// Returns the group's entry, making it when the first region of the group needs it.
QTreeWidgetItem* CRegionLabelsDlg::AddGroupItem(CRegionGroup& group)
{
    auto* entry = static_cast<QTreeWidgetItem*>(group.GetTreeItem());
    if (entry == nullptr) {
        entry = new QTreeWidgetItem(QStringList(ToQString(group.GetName().View())));
        entry->setData(0, CRegionTreeWidget::ObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(&group)));
        entry->setData(0, CRegionTreeWidget::IsGroupRole, true);
        // Without the drag flag a group stays where it is, but it can be renamed and takes drops.
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDropEnabled);
        InsertSorted(nullptr, entry);
        group.SetTreeItem(entry);
    }
    // Set on an existing entry too, so that a changed group class shows as soon as one of its
    // regions is added again.
    entry->setIcon(0, m_Host.GetClassIcons().GetIcon(GroupIcon(group)));
    return entry;
}

// Expects the region to have no entry yet; OnRegionChanged removes the old one first. While the
// window is closed nothing is made, as showEvent builds all entries later.
void CRegionLabelsDlg::AddRegionItem(CRegionLabel& region)
{
    if (!isVisible())
        return;
    QTreeWidgetItem* parent = region.GetGroup() != nullptr ? AddGroupItem(*region.GetGroup()) : nullptr;
    auto* entry = new QTreeWidgetItem(QStringList(ToQString(region.GetName())));
    entry->setData(0, CRegionTreeWidget::ObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(&region)));
    entry->setData(0, CRegionTreeWidget::IsGroupRole, false);
    entry->setIcon(0, m_Host.GetClassIcons().GetIcon(region.GetClass()));
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
                    Qt::ItemIsDropEnabled);
    InsertSorted(parent, entry);
    region.SetTreeItem(entry);
}

// Deleting the item also takes it out of the tree. A group entry that loses its last region here
// stays until the group is deleted or the tree is cleared.
void CRegionLabelsDlg::RemoveRegionItem(CRegionLabel& region)
{
    auto* entry = static_cast<QTreeWidgetItem*>(region.GetTreeItem());
    if (!isVisible() || entry == nullptr)
        return;
    region.SetTreeItem(nullptr);
    delete entry;
    UpdateButtons();
}

void CRegionLabelsDlg::SelectRegionItem(CRegionLabel& region)
{
    auto* entry = static_cast<QTreeWidgetItem*>(region.GetTreeItem());
    if (isVisible() && entry != nullptr) {
        m_pTree->setCurrentItem(entry);
        m_pTree->scrollToItem(entry);
    }
}

// The tree allows one selected entry at most, so the front one is the selection. A selected group
// gives null, like no selection.
CRegionLabel* CRegionLabelsDlg::GetSelectedRegion() const
{
    const QList<QTreeWidgetItem*> selected = m_pTree->selectedItems();
    return selected.isEmpty() ? nullptr : CRegionTreeWidget::GetRegion(selected.front());
}

void CRegionLabelsDlg::UpdateButtons()
{
    if (!isVisible())
        return;
    const bool region = GetSelectedRegion() != nullptr;
    m_pDelete->setEnabled(region);
    m_pEdit->setEnabled(region);
    m_pGoto->setEnabled(region);
    // The New buttons depend on the view's selection, not on the tree's. Nothing in this class
    // listens to the view, so its selection changes show here only when this method is called.
    const bool selection = !m_Host.IsSelectionPoint();
    m_pNewArea->setEnabled(selection);
    m_pNewRoom->setEnabled(selection);
    m_pFindDupes->setEnabled(true);
}

void CRegionLabelsDlg::OnGoto()
{
    if (CRegionLabel* region = GetSelectedRegion())
        m_Host.SetCenter(region->GetPoint(), true);
}

void CRegionLabelsDlg::OnEdit()
{
    // With a group or nothing selected this passes null, which closes the Region dialog. The Edit
    // button is disabled in that case.
    m_RegionDialog.ShowRegion(GetSelectedRegion());
}

void CRegionLabelsDlg::OnDelete()
{
    if (CRegionLabel* region = GetSelectedRegion())
        m_Document.Push(new CDeleteRegionCommand(m_Document, region));
}

void CRegionLabelsDlg::OnNewRegion(uint32_t type)
{
    // The selection is not checked here. The buttons are disabled while it is a single point, and
    // a direct caller has to see to that itself.
    m_Document.Push(new CAddRegionCommand(m_Document, type, m_Host.GetSelStart(), m_Host.GetSelEnd()));
}

void CRegionLabelsDlg::FindDupes()
{
    ShowDupeReport(m_Host, *this, tr("List of dupe regions."), FindRegionDupes(m_World));
}

// The editor opens with the label stored in the entry, so the refused text is put in afterwards.
// If no editor opens, the entry is merely made current.
void CRegionLabelsDlg::EditAgain(QTreeWidgetItem* item, const QString& text)
{
    m_pTree->setCurrentItem(item);
    m_pTree->editItem(item);
    if (QLineEdit* editor = m_pTree->GetLabelEditor())
        editor->setText(text);
}

// Trims and checks the text, then pushes a rename, or shows the reason and reopens the editor.
// Pushing a region rename can delete the item, because OnRegionChanged replaces the entry; the
// item is therefore used again only when there is a reason, and then nothing was pushed.
void CRegionLabelsDlg::OnLabelEdited(QTreeWidgetItem* item, const QString& text)
{
    QString reason;
    if (CRegionLabel* region = CRegionTreeWidget::GetRegion(item)) {
        CRegionProperties after = CRegionProperties::Take(*region);
        const QString name = text.trimmed();
        reason = name.isEmpty() ? tr("A region needs a name.") : ScriptTextCheck::CheckSectionName(name, after.name);
        // Compares the checked name with the current one, so that an edit which changes nothing
        // leaves no step on the undo stack. Typing " Harbor " over "Harbor" is trimmed to the same
        // name.
        if (reason.isEmpty() && after.name != region->GetName())
            m_Document.Push(new CRegionPropertiesCommand(m_Document, region, after, tr("Rename Region")));
    } else if (CRegionGroup* group = CRegionTreeWidget::GetGroup(item)) {
        std::string name;
        const QString trimmed = text.trimmed();
        reason = trimmed.isEmpty() ? tr("A group needs a name.") : ScriptTextCheck::CheckKeyValue("GROUP", trimmed, name);
        if (reason.isEmpty() && name != group->GetName().Str()) {
            auto* command = new CGroupRenameCommand(m_Document, *group, name);
            // Asked before pushing, so that a rename which cannot be carried out does not reach
            // the undo stack. The refused command still belongs to this method, which deletes it.
            reason = command->RedoRefusal();
            if (reason.isEmpty())
                m_Document.Push(command);
            else
                delete command;
        }
    }
    m_pReason->SetReason(reason);
    if (!reason.isEmpty())
        EditAgain(item, text);
}

// A drop on a group means that group, a drop on a region means the group of that region, and a
// drop on empty space or on an ungrouped region takes the dragged region out of its group.
void CRegionLabelsDlg::OnRegionDropped(QTreeWidgetItem* dragged, QTreeWidgetItem* target)
{
    CRegionLabel* region = CRegionTreeWidget::GetRegion(dragged);
    if (region == nullptr)
        return;
    const CRegionGroup* targetGroup = nullptr;
    if (const CRegionLabel* targetRegion = CRegionTreeWidget::GetRegion(target))
        targetGroup = targetRegion->GetGroup();
    else
        targetGroup = CRegionTreeWidget::GetGroup(target);
    // Covers a drop of the region on itself, on a neighbour in its group or on its own group, and
    // an ungrouped region dropped on empty space.
    if (targetGroup == region->GetGroup())
        return;
    CRegionProperties after = CRegionProperties::Take(*region);
    after.group = targetGroup != nullptr ? targetGroup->GetName().Str() : std::string();
    m_Document.Push(new CRegionPropertiesCommand(m_Document, region, after, tr("Move Region to Group")));
}

void CRegionLabelsDlg::OnMapScriptClearing()
{
    // The entries hold plain pointers to regions and groups, so they have to go while those still
    // exist.
    ClearEntries();
    UpdateButtons();
}

void CRegionLabelsDlg::OnMapScriptLoaded(bool /*opened*/)
{
    // A closed window needs nothing now, since showEvent reads the new regions when it opens.
    if (isVisible())
        Rebuild();
}

void CRegionLabelsDlg::OnRegionCreated(CRegionLabel& region)
{
    AddRegionItem(region);
}

void CRegionLabelsDlg::OnRegionDeleting(CRegionLabel& region)
{
    RemoveRegionItem(region);
}

// The name decides the place among the siblings, the group decides the parent and the class
// decides the icon, so the entry is replaced whatever has changed.
void CRegionLabelsDlg::OnRegionChanged(CRegionLabel& region)
{
    if (!isVisible())
        return;
    // Has to be read before the removal, which deletes the selected entry and with it the
    // selection.
    const bool selected = GetSelectedRegion() == &region;
    RemoveRegionItem(region);
    AddRegionItem(region);
    if (selected)
        SelectRegionItem(region);
}

void CRegionLabelsDlg::OnGroupDeleting(CRegionGroup& group)
{
    auto* entry = static_cast<QTreeWidgetItem*>(group.GetTreeItem());
    if (entry == nullptr)
        return;
    // Deleting the group's entry deletes the child entries as well, so the regions below it must
    // forget theirs first. Such a region gets a new entry with its next change notice or a
    // rebuild.
    for (int i = 0; i < entry->childCount(); ++i) {
        if (CRegionLabel* region = CRegionTreeWidget::GetRegion(entry->child(i)))
            region->SetTreeItem(nullptr);
    }
    group.SetTreeItem(nullptr);
    delete entry;
    UpdateButtons();
}

void CRegionLabelsDlg::OnGroupRenamed(CRegionGroup& group)
{
    auto* entry = static_cast<QTreeWidgetItem*>(group.GetTreeItem());
    if (entry == nullptr)
        return;
    // Taking an entry out of the tree loses its expanded and current state, so both are noted
    // first and restored after the insertion. The child entries stay attached to it throughout.
    const bool expanded = entry->isExpanded();
    const bool current = m_pTree->currentItem() == entry;
    m_pTree->takeTopLevelItem(m_pTree->indexOfTopLevelItem(entry));
    entry->setText(0, ToQString(group.GetName().View()));
    InsertSorted(nullptr, entry);
    entry->setExpanded(expanded);
    if (current)
        m_pTree->setCurrentItem(entry);
}
