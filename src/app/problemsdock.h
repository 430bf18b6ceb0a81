// The "Problems" window: what is wrong in the map script, one row a problem, filled after a load
// and kept current after every edit; with a world script loaded, also the objects its load dropped. An edit re-checks only the records it can affect: the world
// tells of it, the records are gathered at once (a record being deleted is still there to ask)
// and checked when the program next waits. A double click centres the view on the problem and
// selects its region or teleporter. The count stands in the status bar, shown or not.
#pragma once

#include "checks/mapchecker.h"
#include "world/cworldobserver.h"

#include <QDockWidget>

#include <set>
#include <unordered_map>
#include <vector>

class CEditorHost;
class CWorldModel;
class QLabel;
class QMainWindow;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

class CProblemsDock : public QDockWidget, public CWorldObserver
{
    Q_OBJECT

public:
    // Docked at the bottom of `frame`, hidden; the count goes into the status bar.
    CProblemsDock(QMainWindow& frame, CEditorHost& host, CWorldModel& world);
    ~CProblemsDock() override;

    // The whole map script checked afresh.
    void CheckAll();
    // The re-checks the edits so far asked for, done now rather than when the program waits.
    void FlushEdits();

    int GetProblemCount() const;
    QTreeWidget& GetList() const { return *m_pList; }
    QString GetCountText() const;

    void OnMapScriptClearing() override;
    void OnMapScriptLoaded(bool opened) override;
    void OnWorldObjectsClearing() override;
    void OnWorldScriptLoaded(bool ok) override;
    void OnRegionCreated(CRegionLabel& region) override;
    void OnRegionDeleting(CRegionLabel& region) override;
    void OnRegionChanged(CRegionLabel& region) override;
    void OnGroupRenamed(CRegionGroup& group) override;
    void OnTeleportCreated(CTeleport& teleport) override;
    void OnTeleportDeleting(CTeleport& teleport) override;
    void OnTeleportChanged(CTeleport& teleport) override;

private:
    void Clear();
    void RegionEdited(const CRegionLabel& region, bool deleting);
    void TeleportEdited(const CTeleport& teleport, bool deleting);
    void ScheduleFlush();
    // Replaces the rows of a record by those of `problems`.
    void SetRows(const void* record, const std::vector<CProblem>& problems);
    QTreeWidgetItem* AddRow(const CProblem& problem);
    void AddWorldRows();
    void RemoveWorldRows();
    void UpdateCount();
    void GoTo(QTreeWidgetItem* item);

    CEditorHost& m_Host;
    CWorldModel& m_World;
    CMapChecker m_Checker;
    QTreeWidget* m_pList = nullptr;
    QLabel* m_pCountPane = nullptr;
    // The rows of each region and teleporter, from its own checks.
    std::unordered_map<const void*, std::vector<QTreeWidgetItem*>> m_RecordRows;
    // The rows of refused teleporter lines, moongates and locations: made on a load only.
    std::vector<QTreeWidgetItem*> m_OtherRows;
    // The rows of the world script's dropped objects: made on its load.
    std::vector<QTreeWidgetItem*> m_WorldRows;
    std::set<const CRegionLabel*> m_PendingRegions;
    std::set<const CTeleport*> m_PendingTeleports;
    bool m_bFlushScheduled = false;
};
