/*
 * Keeps a sorted list of teleporters in step with the world while the window is open, and passes
 * the user's choices on to the view, the document and the edit dialog. The list is built when the
 * window is shown and emptied when it is hidden; in between, notices add, remove or move single
 * entries. Each item carries its teleporter's address, so it has to go before the teleporter does.
 * Changes the code makes to the open list block its signals, so they are not mistaken for a
 * selection by the user, and the buttons are updated by direct calls.
 */
#include "editors/teleportsdlg.h"

#include "document/addteleportcommand.h"
#include "document/deleteteleportcommand.h"
#include "document/mapdocument.h"
#include "editors/editorhost.h"
#include "editors/editorwidgets.h"
#include "editors/sortedplace.h"
#include "editors/teleportdlg.h"
#include "editors/teleportdupes.h"
#include "paint/coretext.h"
#include "world/cteleport.h"
#include "world/cworldmodel.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Sorting and the test for a changed name both use this text, so teleporters without a name stand
// among the others under "new teleport".
QString EntryText(const CTeleport& teleport)
{
    return teleport.GetName().IsEmpty() ? QStringLiteral("new teleport") : ToQString(teleport.GetName().View());
}

} // namespace

CTeleportsDlg::CTeleportsDlg(CEditorHost& host, CMapDocument& document, CTeleportDlg& editDialog, QWidget* parent)
    : QDialog(parent), m_Host(host), m_Document(document), m_World(document.GetWorld()), m_EditDialog(editDialog)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(tr("Teleports"));
    setModal(false);
    setSizeGripEnabled(true);
    SetToolWindowIcon(*this);

    m_pList = new QListWidget(this);
    m_pList->setObjectName(QString::number(kListId));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pGoSrc = MakeButton(tr("Go Src"), kGoSrcId, this);
    m_pGoDst = MakeButton(tr("Go Dst"), kGoDstId, this);
    m_pEdit = MakeButton(tr("Edit..."), kEditId, this);
    m_pAdd = MakeButton(tr("Add"), kAddId, this);
    m_pFindDupes = MakeButton(tr("Find dupes"), kFindDupesId, this);
    m_pDelete = MakeButton(tr("Delete"), kDeleteId, this);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_pGoSrc, m_pGoDst, m_pEdit, m_pAdd, m_pFindDupes, m_pDelete})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addLayout(buttons);
    resize(sizeHint().width() + 100, 320);

    connect(m_pGoSrc, &QPushButton::clicked, this, &CTeleportsDlg::OnGoSrc);
    connect(m_pGoDst, &QPushButton::clicked, this, &CTeleportsDlg::OnGoDst);
    connect(m_pEdit, &QPushButton::clicked, this, &CTeleportsDlg::OnEdit);
    connect(m_pAdd, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_pFindDupes, &QPushButton::clicked, this, &CTeleportsDlg::FindDupes);
    connect(m_pDelete, &QPushButton::clicked, this, &CTeleportsDlg::OnDelete);
    connect(m_pList, &QListWidget::itemSelectionChanged, this, &CTeleportsDlg::OnSelectionChanged);
    // Double-clicking an entry that is already selected raises no selection change, so the view is
    // told of the teleporter again here.
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (CTeleport* teleport = GetTeleport(item)) {
            m_Host.SelectTeleport(teleport, false, true);
            m_Host.SetCenter(teleport->GetSource(), true);
        }
    });

    // After OK the entry takes the new name in its sorted place and is not selected.
    connect(&m_EditDialog, &CTeleportDlg::Applied, this, [this](CTeleport* teleport) {
        if (!isVisible())
            return;
        // The entry is taken out and put in anew because another name can belong at another place.
        // The new item starts out unselected.
        RemoveTeleportItem(*teleport);
        AddTeleportItem(*teleport);
    });
    m_World.AddObserver(this, WOR_TELEPORTLIST);
}

CTeleportsDlg::~CTeleportsDlg()
{
    m_World.RemoveObserver(this);
}

// Turns the number stored by AddTeleportItem back into a pointer. The item does not own the
// teleporter, and nothing here can tell whether it still exists.
CTeleport* CTeleportsDlg::GetTeleport(const QListWidgetItem* item)
{
    return item == nullptr ? nullptr : reinterpret_cast<CTeleport*>(item->data(Qt::UserRole).value<quintptr>());
}

void CTeleportsDlg::showEvent(QShowEvent* event)
{
    // A restore from minimized is spontaneous and keeps the list with its selection. On a real
    // show Qt has already marked the window visible, which AddTeleportItem depends on.
    if (!event->spontaneous())
        Rebuild();
    QDialog::showEvent(event);
}

void CTeleportsDlg::hideEvent(QHideEvent* event)
{
    // Emptying the list leaves no addresses behind while the window is closed, when entries are no
    // longer added.
    if (!event->spontaneous())
        m_pList->clear();
    QDialog::hideEvent(event);
}

// Enter is caught before QDialog can turn it into a click on a default button; Esc is left to
// QDialog, which calls reject().
void CTeleportsDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc close the window, as OK and Cancel would.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CTeleportsDlg::Rebuild()
{
    // Each blocker restores the state it found, so the nested one in AddTeleportItem does not let
    // signals through early.
    const QSignalBlocker quiet(m_pList);
    m_pList->clear();
    for (int s = 0; s < SECTOR_QTY; ++s) {
        CWorldSector& sector = m_World.GetSector(s);
        for (int i = 0; i < sector.m_Teleports.GetCount(); ++i)
            AddTeleportItem(*sector.m_Teleports[i]);
    }
    UpdateButtons();
}

void CTeleportsDlg::AddTeleportItem(CTeleport& teleport)
{
    if (!isVisible())
        return;
    const QString text = EntryText(teleport);
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&teleport)));
    // The search works only while the whole list is in this order. With Bath, Gate, Gate in the
    // list, a new "gate" gets place 3, after its equals, as case is ignored.
    const int place = SortedPlace(m_pList->count(), [this](int i) { return m_pList->item(i)->text(); }, text);
    const QSignalBlocker quiet(m_pList);
    // The list owns the item from here on.
    m_pList->insertItem(place, item);
}

// Entries are matched by address, since several teleporters can have the same name.
QListWidgetItem* CTeleportsDlg::FindItem(const CTeleport& teleport) const
{
    for (int i = 0; i < m_pList->count(); ++i) {
        if (GetTeleport(m_pList->item(i)) == &teleport)
            return m_pList->item(i);
    }
    return nullptr;
}

void CTeleportsDlg::RemoveTeleportItem(CTeleport& teleport)
{
    if (QListWidgetItem* item = FindItem(teleport)) {
        // No other entry takes over the selection.
        const QSignalBlocker quiet(m_pList);
        // The selection state is read before the item is deleted. Deleting takes the item out of
        // the list, and Qt may then select a neighbour; that is undone only if the removed entry
        // was the selected one, so a selection elsewhere survives.
        const bool selected = item->isSelected();
        delete item;
        if (selected)
            m_pList->clearSelection();
    }
    UpdateButtons();
}

void CTeleportsDlg::SelectTeleportItem(CTeleport* teleport)
{
    // A teleporter already selected is left as it is, without scrolling the list. Null, or a
    // teleporter without an entry, clears the selection below.
    if (!isVisible() || GetSelectedTeleport() == teleport)
        return;
    QListWidgetItem* item = teleport != nullptr ? FindItem(*teleport) : nullptr;
    const QSignalBlocker quiet(m_pList);
    m_pList->clearSelection();
    if (item != nullptr) {
        // In single selection mode this selects the item as well as making it current.
        m_pList->setCurrentItem(item);
        m_pList->scrollToItem(item);
    }
    UpdateButtons();
}

// The answer rests on the selection and not on the current item, which Qt keeps even after
// clearSelection().
CTeleport* CTeleportsDlg::GetSelectedTeleport() const
{
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    return selected.isEmpty() ? nullptr : GetTeleport(selected.front());
}

void CTeleportsDlg::UpdateButtons()
{
    const bool selected = GetSelectedTeleport() != nullptr;
    for (QPushButton* button : {m_pGoDst, m_pGoSrc, m_pDelete, m_pEdit})
        button->setEnabled(selected);
    m_pAdd->setEnabled(true);
    m_pFindDupes->setEnabled(true);
}

void CTeleportsDlg::OnSelectionChanged()
{
    UpdateButtons();
    // Losing the selection only disables buttons; the view is not told.
    if (CTeleport* teleport = GetSelectedTeleport())
        m_Host.SelectTeleport(teleport, false, true);
}

void CTeleportsDlg::OnGoSrc()
{
    if (CTeleport* teleport = GetSelectedTeleport())
        m_Host.SetCenter(teleport->GetSource(), true);
}

void CTeleportsDlg::OnGoDst()
{
    if (CTeleport* teleport = GetSelectedTeleport())
        m_Host.SetCenter(teleport->GetDest(), true);
}

void CTeleportsDlg::OnEdit()
{
    // Without a selection this passes null, which closes the edit dialog.
    m_EditDialog.ShowTeleport(GetSelectedTeleport());
}

void CTeleportsDlg::OnDelete()
{
    // The entry is not removed here; that is left to OnTeleportDeleting.
    if (CTeleport* teleport = GetSelectedTeleport())
        m_Document.Push(new CDeleteTeleportCommand(m_Document, teleport));
}

void CTeleportsDlg::OnAdd()
{
    // The new entry likewise comes from OnTeleportCreated.
    m_Document.Push(new CAddTeleportCommand(m_Document, m_Host.GetCurrentPoint()));
}

void CTeleportsDlg::FindDupes()
{
    ShowDupeReport(m_Host, *this, tr("List of dupe teleports."), FindTeleportDupes(m_World));
}

void CTeleportsDlg::OnMapScriptClearing()
{
    // The items go whether or not the window is open, as their addresses must not outlast the
    // teleporters.
    const QSignalBlocker quiet(m_pList);
    m_pList->clear();
    UpdateButtons();
}

void CTeleportsDlg::OnMapScriptLoaded(bool /*opened*/)
{
    // Refills the list that OnMapScriptClearing emptied; a closed window waits for its next
    // showEvent.
    if (isVisible())
        Rebuild();
}

void CTeleportsDlg::OnTeleportCreated(CTeleport& teleport)
{
    if (isVisible())
        AddTeleportItem(teleport);
}

void CTeleportsDlg::OnTeleportDeleting(CTeleport& teleport)
{
    // No test for an open window is needed: a closed list is empty, so no entry is found.
    RemoveTeleportItem(teleport);
}

void CTeleportsDlg::OnTeleportChanged(CTeleport& teleport)
{
    if (!isVisible())
        return;
    // An end moved on the map leaves the entry as it is; a name changed by an undo or a redo
    // takes its sorted place, keeping the selection. (OK of the edit dialog is Applied.)
    const QListWidgetItem* item = FindItem(teleport);
    if (item == nullptr || item->text() == EntryText(teleport))
        return;
    // RemoveTeleportItem deletes the item, so its state is read first and item is not used
    // afterwards. Selecting the new entry happens with signals blocked, so the view is not asked
    // to select the teleporter again.
    const bool selected = item->isSelected();
    RemoveTeleportItem(teleport);
    AddTeleportItem(teleport);
    if (selected)
        SelectTeleportItem(&teleport);
}
