/*
 * Checks what creating, deleting and loading through g_World does to the document, the log and the
 * changed flag, and what the observers are told. Three recorders of different rank write to one
 * shared journal, so comparing a single list shows both the notifications and their order across
 * the windows. The journal, the log and the flag carry over from step to step within a test, so
 * they are reset before a step whose effect is checked alone.
 */
#include "world/worldfixture.h"

#include "world/mapsettings.h"

namespace {

// Records every notification with the name of the window told.
struct CRecorder : CWorldObserver
{
    CRecorder(std::vector<std::string>& journal, const char* name) : journal(journal), name(name) {}
    void Note(const char* what) { journal.push_back(name + ":" + what); }

    void OnRegionCreated(CRegionLabel&) override { Note("region+"); }
    void OnRegionDeleting(CRegionLabel&) override { Note("region-"); }
    void OnGroupDeleting(CRegionGroup&) override { Note("group-"); }
    void OnTeleportCreated(CTeleport&) override { Note("teleport+"); }
    void OnTeleportDeleting(CTeleport& teleport) override
    {
        // Looking the teleporter up by its source during the call shows whether the document can
        // still find it at that moment.
        Note(g_World.FindTeleport(teleport.GetSource()) == &teleport ? "teleport-(linked)" : "teleport-");
    }
    void OnMapScriptClearing() override { Note("clearing"); }

    // Held by reference, so the journal must outlive the recorder.
    std::vector<std::string>& journal;
    std::string name;
};

class DocumentOps : public WorldTest
{
protected:
    DocumentOps()
    {
        // Registered out of order: the ranks decide who is told first.
        g_World.AddObserver(&m_dialog, WOR_REGIONDIALOG);
        g_World.AddObserver(&m_view, WOR_VIEW);
        g_World.AddObserver(&m_tree, WOR_REGIONTREE);
    }
    ~DocumentOps() override
    {
        // g_World outlives the fixture, so the recorders must be taken out before they are
        // destroyed. One test has already removed the tree recorder by then, so removing an
        // observer twice must be harmless.
        for (CWorldObserver* observer : std::initializer_list<CWorldObserver*>{&m_view, &m_tree, &m_dialog})
            g_World.RemoveObserver(observer);
    }

    // Declared before the recorders that refer to it: members are built in this order and
    // destroyed in reverse.
    std::vector<std::string> m_journal;
    CRecorder m_view{m_journal, "view"};
    CRecorder m_tree{m_journal, "tree"};
    CRecorder m_dialog{m_journal, "dialog"};
};

} // namespace

TEST_F(DocumentOps, CreatingAndDeletingARegion)
{
    CRegionLabel* room = g_World.CreateNewRegion(REGTYPE_ROOM, CPointMap(30, 40), CPointMap(10, 20));
    ASSERT_NE(room, nullptr);
    EXPECT_STREQ(room->GetName(), "New Room");
    // The corners were given bottom right first; the rectangle comes out with its smaller
    // coordinates in front.
    EXPECT_EQ(room->GetRect(0), CGRect(10, 20, 30, 40));
    EXPECT_EQ(g_World.GetRegionTail(), room);
    EXPECT_TRUE(g_MapSettings.MapChanged);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"view:region+", "tree:region+", "dialog:region+"}));

    CRegionLabel* area = g_World.CreateNewRegion(REGTYPE_AREA, CPointMap(-50, -50), CPointMap(7000, 5000));
    ASSERT_NE(area, nullptr);
    EXPECT_STREQ(area->GetName(), "New Area");
    EXPECT_EQ(area->GetRect(0), CGRect(0, 0, 6144, 4096)) << "the selection is clipped to the map";

    // The group has this one member, so deleting the region deletes the group too. Each window
    // hears of the region before any hears of the group.
    room->SetGroup("Only member");
    m_journal.clear();
    g_MapSettings.MapChanged = false;
    g_World.DeleteRegion(room);
    EXPECT_TRUE(g_MapSettings.MapChanged);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"view:region-", "tree:region-", "dialog:region-",
                                                   "view:group-", "tree:group-", "dialog:group-"}));
    EXPECT_EQ(RegionNames(), "New Area");
    EXPECT_EQ(g_World.m_GroupList.GetCount(), 0);
}

TEST_F(DocumentOps, RefusedRegionsChangeNothing)
{
    ASSERT_NE(g_World.CreateNewRegion(REGTYPE_AREA, CPointMap(0, 0), CPointMap(10, 10)), nullptr);
    m_journal.clear();
    g_MapSettings.MapChanged = false;
    m_log.Clear();
    EXPECT_EQ(g_World.CreateNewRegion(REGTYPE_AREA, CPointMap(5, 5), CPointMap(5, 50)), nullptr)
        << "zero width";
    EXPECT_EQ(m_log.GetCount(), 0);
    // The same rectangle with its corners swapped. A room conflicts with an area of equal extent,
    // and unlike the zero width above this refusal is logged.
    EXPECT_EQ(g_World.CreateNewRegion(REGTYPE_ROOM, CPointMap(10, 10), CPointMap(0, 0)), nullptr) << "a copy";
    EXPECT_EQ(m_log.GetTexts(),
              std::vector<std::string>{"Conflicting region! 'New Room' RECT=0,0,10,10 with 'New Area'\n"});
    EXPECT_TRUE(m_journal.empty());
    EXPECT_FALSE(g_MapSettings.MapChanged);
    EXPECT_EQ(g_World.m_RegionList.GetCount(), 1);
}

TEST_F(DocumentOps, CreatingAndDeletingATeleporter)
{
    // Refused without a log line: the one entry expected below belongs to 0,10.
    EXPECT_EQ(g_World.CreateNewTeleport(CPointMap(-1, -1)), nullptr);
    EXPECT_EQ(g_World.CreateNewTeleport(CPointMap(0, 10)), nullptr) << "column 0 is refused";
    EXPECT_EQ(m_log.GetTexts(), std::vector<std::string>{"CTeleport bad coords 0,10\n"});
    EXPECT_TRUE(m_journal.empty());
    EXPECT_FALSE(g_MapSettings.MapChanged);

    CTeleport* teleport = g_World.CreateNewTeleport(CPointMap(100, 200, 5, 1));
    ASSERT_NE(teleport, nullptr);
    // A new teleporter leads to its own source, height and map plane included, until a destination
    // is set.
    EXPECT_EQ(teleport->GetDest(), CPointMap(100, 200, 5, 1));
    EXPECT_TRUE(g_MapSettings.MapChanged);
    g_MapSettings.MapChanged = false;
    g_World.DeleteTeleport(teleport);
    EXPECT_TRUE(g_MapSettings.MapChanged);
    EXPECT_EQ(g_World.GetTeleportCount(), 0);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"view:teleport+", "tree:teleport+", "dialog:teleport+",
                                                   "view:teleport-(linked)", "tree:teleport-(linked)",
                                                   "dialog:teleport-(linked)"}))
        << "the windows are told while the teleporter still exists";
}

TEST_F(DocumentOps, ALoadTellsTheWindowsToLetGo)
{
    LoadMap("[AREA A]\nRECT=0,0,1,1\n");
    EXPECT_EQ(m_journal, (std::vector<std::string>{"view:clearing", "tree:clearing", "dialog:clearing"}));
}

TEST_F(DocumentOps, AnObserverMayLeaveWhileBeingTold)
{
    struct CLeaver : CWorldObserver
    {
        // The leaver shares the rank of the view and drops out in the middle of the round. The
        // dialog, told later, must still get its call.
        void OnRegionCreated(CRegionLabel&) override { g_World.RemoveObserver(this); }
    } leaver;
    g_World.AddObserver(&leaver, WOR_VIEW);
    g_World.RemoveObserver(&m_tree);
    ASSERT_NE(g_World.CreateNewRegion(REGTYPE_AREA, CPointMap(0, 0), CPointMap(10, 10)), nullptr);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"view:region+", "dialog:region+"}));
}
