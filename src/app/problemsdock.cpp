/*
 * Lists the problems of the loaded scripts in a dock, with a count in the status bar, and keeps
 * both current as the world reports changes. CheckAll rebuilds everything at construction and
 * after a map script load. A single edit only collects the affected records in pending sets, which
 * FlushEdits rechecks once control is back in the event loop. Rows are tracked in three groups, by
 * record, other and world objects, so that one group can be replaced without the rest. Rows and
 * pending sets hold plain record addresses, so a deletion must be reported while the record still
 * exists.
 */
#include "app/problemsdock.h"

#include "editors/editorhost.h"
#include "paint/coretext.h"
#include "world/clocationlabel.h"
#include "world/cmoongate.h"
#include "world/cregionlabel.h"
#include "world/cteleport.h"
#include "world/cworldmodel.h"

#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

namespace {

// What a row keeps of its problem to go there.
enum ProblemRole
{
    ROLE_SUBJECT = Qt::UserRole,
    ROLE_OBJECT,
    ROLE_X,
    ROLE_Y,
    ROLE_Z,
    ROLE_PLANE,
};

// An invalid place gives an empty cell instead of made-up coordinates.
QString PlaceText(const CPointMap& where)
{
    return where.IsValid() ? QString::fromLatin1(where.FormatText()) : QString();
}

} // namespace

CProblemsDock::CProblemsDock(QMainWindow& frame, CEditorHost& host, CWorldModel& world)
    : QDockWidget(QStringLiteral("Problems"), &frame), m_Host(host), m_World(world), m_Checker(world)
{
    setObjectName(QStringLiteral("ProblemsDock"));
    m_pList = new QTreeWidget(this);
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setSortingEnabled(true);
    m_pList->setHeaderLabels({QStringLiteral("Severity"), QStringLiteral("Kind"), QStringLiteral("Place"),
                              QStringLiteral("Message"), QStringLiteral("Record"), QStringLiteral("Line")});
    // Every column wide enough for what it usually holds; the message takes the rest of the width.
    QHeaderView* header = m_pList->header();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    const char* const samples[] = {"warning", "teleport-duplicate-source", "6143,4095,-128,3", nullptr,
                                   "LOCATION Brightwater Bridge", "100000"};
    for (int column = 0; column < 6; ++column) {
        // The null sample is the message column, which is stretched below. Elsewhere the width is
        // the sample's plus three average characters: a 36 pixel sample at 6 pixels a character
        // gives 54.
        if (samples[column] != nullptr)
            header->resizeSection(column, m_pList->fontMetrics().horizontalAdvance(QLatin1String(samples[column])) +
                                              3 * m_pList->fontMetrics().averageCharWidth());
    }
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    m_pList->sortByColumn(-1, Qt::AscendingOrder); // in the order found until a header is clicked
    setWidget(m_pList);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { GoTo(item); });
    frame.addDockWidget(Qt::BottomDockWidgetArea, this);
    hide();
    // Sits in the status bar and not in the dock, so the count shows while the dock is hidden. It
    // must exist before CheckAll, which writes its text.
    m_pCountPane = new QLabel(frame.statusBar());
    frame.statusBar()->addPermanentWidget(m_pCountPane);
    m_World.AddObserver(this);
    CheckAll();
}

CProblemsDock::~CProblemsDock()
{
    // The world holds a pointer to this observer and would go on reporting to a destroyed dock.
    m_World.RemoveObserver(this);
}

void CProblemsDock::Clear()
{
    // Clearing the tree deletes its items, so every container that points to them has to be
    // emptied along with it. The pending sets go too: a flush already queued then finds nothing to
    // recheck. The count is left to the caller.
    m_pList->clear();
    m_RecordRows.clear();
    m_OtherRows.clear();
    m_WorldRows.clear();
    m_PendingRegions.clear();
    m_PendingTeleports.clear();
}

void CProblemsDock::CheckAll()
{
    Clear();
    // Keeps the list from repainting for each row added during the full pass.
    m_pList->setUpdatesEnabled(false);
    m_Checker.PrepareIndexes();
    std::vector<CProblem> problems;
    for (const CRegionLabel* region = m_World.GetRegionHead(); region; region = region->GetNext()) {
        // The checks append to the vector, so it is emptied for each record; otherwise a region
        // would also get the rows of those before it.
        problems.clear();
        m_Checker.CheckRegion(*region, problems);
        SetRows(region, problems);
    }
    for (int sector = 0; sector < SECTOR_QTY; ++sector) {
        for (const CTeleport* teleport : m_World.GetSector(sector).m_Teleports) {
            problems.clear();
            m_Checker.CheckTeleport(*teleport, problems);
            SetRows(teleport, problems);
        }
    }
    // From here problems of several kinds gather in one vector. Their rows are not filed under a
    // record, so single edits do not replace them; they stay until the next Clear.
    problems.clear();
    m_Checker.CheckRefusedTeleportLines(problems);
    for (const CMoonGate* gate : m_World.m_MoonGates)
        m_Checker.CheckMoonGate(*gate, problems);
    for (const CLocationLabel* location = m_World.GetLocationHead(); location; location = location->GetNext())
        m_Checker.CheckLocation(*location, problems);
    for (const CProblem& problem : problems)
        m_OtherRows.push_back(AddRow(problem));
    AddWorldRows();
    m_pList->setUpdatesEnabled(true);
    UpdateCount();
}

void CProblemsDock::AddWorldRows()
{
    std::vector<CProblem> problems;
    m_Checker.CheckWorldObjects(problems);
    for (const CProblem& problem : problems)
        m_WorldRows.push_back(AddRow(problem));
}

void CProblemsDock::RemoveWorldRows()
{
    // A deleted item takes itself out of the tree, so only the stored pointers remain to be
    // dropped.
    qDeleteAll(m_WorldRows);
    m_WorldRows.clear();
}

// Making the item with the list as parent already adds it as a top-level row. The record's address
// is kept as a number, 0 meaning no record, and x is -1 when there is no valid place; GoTo tests
// both. A line number of 0 or less is shown as empty.
QTreeWidgetItem* CProblemsDock::AddRow(const CProblem& problem)
{
    auto* item = new QTreeWidgetItem(
        m_pList, {QString::fromLatin1(problem.GetSeverityText()), QString::fromLatin1(problem.kind),
                  PlaceText(problem.where), ToQString(problem.message), ToQString(problem.section),
                  problem.line > 0 ? QString::number(problem.line) : QString()});
    item->setData(0, ROLE_SUBJECT, int(problem.subject));
    item->setData(0, ROLE_OBJECT, QVariant::fromValue(quintptr(problem.object)));
    item->setData(0, ROLE_X, problem.where.IsValid() ? int(problem.where.x) : -1);
    item->setData(0, ROLE_Y, int(problem.where.y));
    item->setData(0, ROLE_Z, int(problem.where.z));
    item->setData(0, ROLE_PLANE, int(problem.where.map));
    return item;
}

// Replaces all rows of one record; an empty vector just removes them and leaves no map entry. The
// record serves only as a key and is never dereferenced here.
void CProblemsDock::SetRows(const void* record, const std::vector<CProblem>& problems)
{
    auto found = m_RecordRows.find(record);
    if (found != m_RecordRows.end()) {
        qDeleteAll(found->second);
        m_RecordRows.erase(found);
    }
    if (problems.empty())
        return;
    std::vector<QTreeWidgetItem*>& rows = m_RecordRows[record];
    for (const CProblem& problem : problems)
        rows.push_back(AddRow(problem));
}

int CProblemsDock::GetProblemCount() const
{
    return m_pList->topLevelItemCount();
}

QString CProblemsDock::GetCountText() const
{
    return m_pCountPane->text();
}

// Counts errors by the text in the severity column, so it depends on that exact word. Five rows
// with two errors read "Problems: 5 (2 errors)".
void CProblemsDock::UpdateCount()
{
    int errors = 0;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        errors += m_pList->topLevelItem(i)->text(0) == QLatin1String("error") ? 1 : 0;
    const int count = GetProblemCount();
    m_pCountPane->setText(count == 0 ? QStringLiteral("No problems")
                                     : QStringLiteral("Problems: %1 (%2 errors)").arg(count).arg(errors));
}

void CProblemsDock::GoTo(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    // Selected first: the view then centres on the problem's place, not where the selection leads.
    if (auto* object = reinterpret_cast<void*>(item->data(0, ROLE_OBJECT).value<quintptr>())) {
        // The stored subject tells which type the bare address has, so it must be tested before
        // the cast. Other subjects select nothing and only move the view.
        if (ProblemSubject(item->data(0, ROLE_SUBJECT).toInt()) == ProblemSubject::Region)
            m_Host.SelectRegion(static_cast<CRegionLabel*>(object));
        else if (ProblemSubject(item->data(0, ROLE_SUBJECT).toInt()) == ProblemSubject::Teleport)
            m_Host.SelectTeleport(static_cast<CTeleport*>(object), true, true);
    }
    const int x = item->data(0, ROLE_X).toInt();
    if (x >= 0)
        m_Host.SetCenter(CPointMap(CPointBase(x, item->data(0, ROLE_Y).toInt(), item->data(0, ROLE_Z).toInt(),
                                              item->data(0, ROLE_PLANE).toInt())),
                         false);
}

void CProblemsDock::ScheduleFlush()
{
    if (m_bFlushScheduled)
        return;
    m_bFlushScheduled = true;
    // A zero timer fires when the event loop next runs, so a burst of edits shares one flush. With
    // this as context it does not fire after the dock is gone.
    QTimer::singleShot(0, this, [this] { FlushEdits(); });
}

void CProblemsDock::FlushEdits()
{
    m_bFlushScheduled = false;
    std::vector<CProblem> problems;
    for (const CRegionLabel* region : m_PendingRegions) {
        problems.clear();
        m_Checker.CheckRegion(*region, problems);
        SetRows(region, problems);
    }
    for (const CTeleport* teleport : m_PendingTeleports) {
        problems.clear();
        m_Checker.CheckTeleport(*teleport, problems);
        SetRows(teleport, problems);
    }
    // Must be read before the sets are emptied. It is false when a deletion or Clear took the
    // pending records away, and those paths deal with the count themselves.
    const bool changed = !m_PendingRegions.empty() || !m_PendingTeleports.empty();
    m_PendingRegions.clear();
    m_PendingTeleports.clear();
    if (changed)
        UpdateCount();
}

// The edited region is rechecked only if AffectedByRegion lists it. When deleting, that list must
// not contain it, because the insert below comes after the erase and would leave a dead address
// for the flush.
void CProblemsDock::RegionEdited(const CRegionLabel& region, bool deleting)
{
    std::vector<const CRegionLabel*> affected;
    m_Checker.AffectedByRegion(region, deleting, affected);
    // A deletion cannot wait for the flush, since the record may be gone by then; its rows and
    // pending entry go at once, while its neighbours are rechecked later.
    if (deleting) {
        m_PendingRegions.erase(&region);
        SetRows(&region, {});
        UpdateCount();
    }
    m_PendingRegions.insert(affected.begin(), affected.end());
    ScheduleFlush();
}

void CProblemsDock::TeleportEdited(const CTeleport& teleport, bool deleting)
{
    std::vector<const CTeleport*> affected;
    m_Checker.AffectedByTeleport(teleport, deleting, affected);
    if (deleting) {
        m_PendingTeleports.erase(&teleport);
        SetRows(&teleport, {});
        // A refused line that named it keeps its row, without the way to it.
        for (QTreeWidgetItem* row : m_OtherRows) {
            // GoTo takes 0 as no record, so a double click on this row then only centres the view
            // on its place.
            if (row->data(0, ROLE_OBJECT).value<quintptr>() == quintptr(&teleport))
                row->setData(0, ROLE_OBJECT, QVariant::fromValue(quintptr(0)));
        }
        UpdateCount();
    }
    m_PendingTeleports.insert(affected.begin(), affected.end());
    ScheduleFlush();
}

void CProblemsDock::OnMapScriptClearing()
{
    // Drops the world object rows as well; the CheckAll after the load adds them again.
    Clear();
    UpdateCount();
}

void CProblemsDock::OnMapScriptLoaded(bool /*opened*/)
{
    CheckAll();
}

void CProblemsDock::OnWorldObjectsClearing()
{
    RemoveWorldRows();
    UpdateCount();
}

void CProblemsDock::OnWorldScriptLoaded(bool /*ok*/)
{
    // Removing first keeps rows from doubling if a load comes without a clearing before it.
    // Region, teleport and other rows are untouched.
    RemoveWorldRows();
    AddWorldRows();
    UpdateCount();
}

void CProblemsDock::OnRegionCreated(CRegionLabel& region)
{
    RegionEdited(region, false);
}

void CProblemsDock::OnRegionDeleting(CRegionLabel& region)
{
    RegionEdited(region, true);
}

void CProblemsDock::OnRegionChanged(CRegionLabel& region)
{
    RegionEdited(region, false);
}

void CProblemsDock::OnGroupRenamed(CRegionGroup& group)
{
    // Each member of the group is treated as edited; 50 members make 50 calls but a single flush.
    for (const CRegionLabel* region = m_World.GetRegionHead(); region; region = region->GetNext()) {
        if (region->GetGroup() == &group)
            RegionEdited(*region, false);
    }
}

void CProblemsDock::OnTeleportCreated(CTeleport& teleport)
{
    TeleportEdited(teleport, false);
}

void CProblemsDock::OnTeleportDeleting(CTeleport& teleport)
{
    TeleportEdited(teleport, true);
}

void CProblemsDock::OnTeleportChanged(CTeleport& teleport)
{
    TeleportEdited(teleport, false);
}
