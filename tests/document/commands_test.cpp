/*
 * Pushes the region and teleporter commands through the document's undo stack and checks the world
 * after pushes, undos and redos. A command either changes the world and lands on the stack, or is
 * refused, which leaves the world as it was and adds a message to m_refusals. Undoing back to the
 * start has to give the same saved text as before and clear g_MapSettings.MapChanged. Undoing a
 * deletion makes a new object, so pointers are looked up again by name or place afterwards.
 */
#include "document/addregioncommand.h"
#include "document/addteleportcommand.h"
#include "document/deleteregioncommand.h"
#include "document/deleteteleportcommand.h"
#include "document/documentfixture.h"
#include "document/regionpointcommand.h"
#include "document/regionrects.h"
#include "document/regionrectscommand.h"
#include "document/teleportendcommand.h"
#include "world/mapsettings.h"

namespace {

// Town lies inside the first sector, left of x 64, and is the one member of its group. Inn has two
// rectangles with the bounds 100,100,130,110. The second teleporter ends where the first one
// starts.
const char* const kTwoTowns = "[AREA Town]\n"
                              "DEFNAME=a_town\n"
                              "CLASS=3\n"
                              "FLAGS=05\n"
                              "GROUP=Towns\n"
                              "EVENTS=e_town\n"
                              "TAG.MAYOR=Bob\n"
                              "RECT=10,10,50,50\n"
                              "P=30,30,5,0\n"
                              "[ROOM Inn]\n"
                              "RECT=100,100,110,110\n"
                              "RECT=120,100,130,110\n"
                              "[TELEPORTERS]\n"
                              "20,20,0,0=300,300,0,0=Gate\n"
                              "40,40,0,0=20,20,0,0\n"
                              "[EOF]\n";

class Commands : public DocumentTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadMap(kTwoTowns));
        m_town = Find("Town");
        m_inn = Find("Inn");
        ASSERT_NE(m_town, nullptr);
        ASSERT_NE(m_inn, nullptr);
        // Saved after loading, so later comparisons are between two outputs of the same writer and
        // not against the text above.
        m_saved = SaveMap("before.scp");
    }
    // Returns the first region of that name in list order, null when there is none.
    static CRegionLabel* Find(const char* name)
    {
        for (CRegionLabel* region = g_World.GetRegionHead(); region != nullptr; region = region->GetNext()) {
            if (std::string(region->GetName()) == name)
                return region;
        }
        return nullptr;
    }
    // Looks for the very object in the sector's own list, which shows whether the linking was
    // redone.
    static bool SectorHolds(int sector, const CRegionBase* region)
    {
        const CWorldSector& held = g_World.GetSector(sector);
        for (int i = 0; i < held.GetRegionCount(); ++i) {
            if (held.GetRegion(i) == region)
                return true;
        }
        return false;
    }
    // Returned by value, so the old rectangles are kept while a command changes the region.
    CGRegion Rects(const CRegionLabel* region) { return *region; }

    CRegionLabel* m_town = nullptr;
    CRegionLabel* m_inn = nullptr;
    std::string m_saved;
};

} // namespace

TEST_F(Commands, ARectangleChangeRelinksTheSectorsAndUndoesToTheCleanState)
{
    const CGRegion before = Rects(m_town);
    // East edge out into the next sector column (x 64 on).
    ASSERT_TRUE(m_doc.Push(new CRegionRectsCommand(m_doc, m_town, before, WithRect(before, 0, CGRect(10, 10, 90, 50)),
                                                   "Move Region Edge")));
    EXPECT_EQ(m_town->GetRect(0), CGRect(10, 10, 90, 50));
    EXPECT_TRUE(SectorHolds(1, m_town));
    EXPECT_EQ(g_World.FindRegion(CPointMap(80, 20), REGTYPE_ANY), m_town);
    EXPECT_TRUE(g_MapSettings.MapChanged);
    EXPECT_EQ(m_doc.UndoText(), "Move Region Edge");

    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(m_town->GetRect(0), CGRect(10, 10, 50, 50));
    EXPECT_FALSE(SectorHolds(1, m_town));
    EXPECT_FALSE(g_MapSettings.MapChanged) << "back at the saved state";
    EXPECT_EQ(SaveMap("undone.scp"), m_saved);

    ASSERT_TRUE(m_doc.Redo());
    EXPECT_EQ(m_town->GetRect(0), CGRect(10, 10, 90, 50));
    EXPECT_TRUE(g_MapSettings.MapChanged);
    // Saving moves the clean point to the redone state, so the next undo leaves it although it
    // goes back to the rectangles first loaded.
    m_doc.SetSaved();
    EXPECT_FALSE(g_MapSettings.MapChanged);
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_TRUE(g_MapSettings.MapChanged) << "away from the state saved last";
}

TEST_F(Commands, ReplacingOneOfSeveralRectanglesKeepsTheOrderAndFitsTheBounds)
{
    // WithRect builds a changed copy and leaves the Inn alone, which is why both calls start from
    // bounds 100,100,130,110.
    const CGRegion changed = WithRect(*m_inn, 1, CGRect(120, 100, 200, 110));
    ASSERT_EQ(changed.GetRectCount(), 2);
    EXPECT_EQ(changed.GetRect(0), CGRect(100, 100, 110, 110));
    EXPECT_EQ(changed.GetRect(1), CGRect(120, 100, 200, 110));
    EXPECT_EQ(changed.GetRegionRect(), CGRect(100, 100, 200, 110));
    // Shrunk inside the other rectangle: still two rectangles, the bounds shrink with it.
    const CGRegion inside = WithRect(*m_inn, 1, CGRect(101, 101, 102, 102));
    ASSERT_EQ(inside.GetRectCount(), 2);
    EXPECT_EQ(inside.GetRegionRect(), CGRect(100, 100, 110, 110));
}

TEST_F(Commands, ARefusedEditChangesNothing)
{
    // The Inn made to equal the Town: two regions with the same rectangles are not allowed.
    ASSERT_FALSE(m_doc.Push(new CRegionRectsCommand(m_doc, m_inn, *m_inn, Rects(m_town), "Move Region Corner")));
    ASSERT_EQ(m_refusals.size(), 1);
    EXPECT_TRUE(m_refusals[0].startsWith("Conflicting region")) << m_refusals[0].toStdString();
    EXPECT_FALSE(m_doc.CanUndo());
    EXPECT_FALSE(g_MapSettings.MapChanged);

    // A redo that the world came to refuse meanwhile.
    CGRegion moved;
    moved.AddRect(CGRect(200, 200, 210, 210));
    ASSERT_TRUE(m_doc.Push(new CRegionRectsCommand(m_doc, m_inn, *m_inn, moved, "Move Region Corner")));
    ASSERT_TRUE(m_doc.Undo());
    // Made in the world directly, since pushing a command would drop the redo step. The rectangle
    // that the redo would set, 200,200,210,210, is now taken.
    CRegionLabel* squatter = g_World.CreateNewRegion(REGTYPE_AREA, CPointMap(200, 200), CPointMap(210, 210));
    ASSERT_NE(squatter, nullptr);
    EXPECT_FALSE(m_doc.Redo());
    EXPECT_EQ(m_refusals.size(), 2);
    EXPECT_EQ(m_inn->GetRegionRect(), CGRect(100, 100, 130, 110));
    EXPECT_TRUE(m_doc.CanRedo()) << "the step stays to be redone";
    EXPECT_EQ(g_World.FindRegion(CPointMap(205, 205), REGTYPE_ANY), squatter);
}

TEST_F(Commands, RegionsOnOtherMapPlanesMayTakeTheSameRectangles)
{
    // The linking lets a dungeon level share its rectangles with the level above: so does an edit.
    ASSERT_TRUE(LoadMap("[AREA Level1]\nRECT=100,100,200,200\nMAPPLANE=1\n[AREA Level2]\nRECT=300,300,400,400\n"
                        "MAPPLANE=2\n[AREA Ground]\nRECT=500,500,600,600\n"));
    // SetUp's m_town and m_inn belong to the map loaded before, so the regions are looked up here.
    CRegionLabel* level1 = Find("Level1");
    CRegionLabel* level2 = Find("Level2");
    CRegionLabel* ground = Find("Ground");
    ASSERT_TRUE(level1 && level2 && ground);
    EXPECT_TRUE(m_doc.Push(new CRegionRectsCommand(m_doc, level2, *level2, Rects(level1), "Move Region Corner")));
    EXPECT_EQ(level2->GetRect(0), CGRect(100, 100, 200, 200));
    EXPECT_TRUE(m_refusals.isEmpty());
    // Plane 0 meets plane 1 nowhere either; only a region on every plane (255) would.
    ground->SetPoint(CPointMap(550, 550, 0, 255));
    EXPECT_FALSE(m_doc.Push(new CRegionRectsCommand(m_doc, ground, *ground, Rects(level1), "Move Region Corner")));
    EXPECT_EQ(m_refusals.size(), 1);
}

TEST_F(Commands, ADeletedRegionComesBackWholeAndOlderEditsReachIt)
{
    // The point edit lies below the deletion on the stack and was made with the region that the
    // deletion removes. Undoing both checks that it acts on the region made anew, not on the old
    // pointer.
    ASSERT_TRUE(m_doc.Push(new CRegionPointCommand(m_doc, m_town, m_town->GetPoint(), CPointMap(12, 13, 4, 0))));
    ASSERT_TRUE(m_doc.Push(new CDeleteRegionCommand(m_doc, m_town)));
    EXPECT_EQ(RegionNames(), "Inn");
    EXPECT_EQ(g_World.m_GroupList.GetCount(), 0) << "the group went with its last member";
    ASSERT_TRUE(m_doc.Undo());
    // m_town still holds the deleted region's address; the restored one has to be found by name.
    CRegionLabel* town = Find("Town");
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(RegionNames(), "Town,Inn") << "back in its place";
    EXPECT_EQ(town->GetPoint(), CPointMap(12, 13, 4, 0));
    EXPECT_EQ(g_World.FindRegion(CPointMap(20, 20), REGTYPE_ANY), town);
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(town->GetPoint(), CPointMap(30, 30, 5, 0)) << "the point edit found the region made anew";
    EXPECT_EQ(SaveMap("undone.scp"), m_saved);
    EXPECT_FALSE(g_MapSettings.MapChanged);
}

TEST_F(Commands, AddingRegionsAndTeleporters)
{
    ASSERT_FALSE(m_doc.Push(new CAddRegionCommand(m_doc, REGTYPE_ROOM, CPointMap(300, 300), CPointMap(310, 300))))
        << "a line has no cell";
    // The corners come in reverse: 310,320 and 300,300 give the rectangle 300,300,310,320. The raw
    // pointer stays good while the command is on the stack, undone or not.
    auto* add = new CAddRegionCommand(m_doc, REGTYPE_ROOM, CPointMap(310, 320), CPointMap(300, 300));
    EXPECT_EQ(add->text(), "Add Room Region");
    ASSERT_TRUE(m_doc.Push(add));
    ASSERT_NE(add->GetRegion(), nullptr);
    EXPECT_EQ(add->GetRegion()->GetRect(0), CGRect(300, 300, 310, 320));
    ASSERT_TRUE(m_doc.Undo());
    // The region is gone after an undo and a redo makes one again, so GetRegion has to be asked
    // each time.
    EXPECT_EQ(add->GetRegion(), nullptr);
    EXPECT_EQ(RegionNames(), "Town,Inn");
    ASSERT_TRUE(m_doc.Redo());
    ASSERT_NE(add->GetRegion(), nullptr);
    EXPECT_STREQ(add->GetRegion()->GetName(), "New Room");

    ASSERT_FALSE(m_doc.Push(new CAddTeleportCommand(m_doc, CPointMap(20, 20)))) << "a teleporter starts there";
    ASSERT_FALSE(m_doc.Push(new CAddTeleportCommand(m_doc, CPointMap(0, 20)))) << "column 0";
    auto* teleport = new CAddTeleportCommand(m_doc, CPointMap(500, 600, 3, 0));
    ASSERT_TRUE(m_doc.Push(teleport));
    ASSERT_NE(teleport->GetTeleport(), nullptr);
    // A new teleporter leads to its own starting point until its end is moved.
    EXPECT_EQ(teleport->GetTeleport()->GetDest(), CPointMap(500, 600, 3, 0));
    EXPECT_EQ(m_refusals.size(), 3);
    // Two commands were accepted, the room and the teleporter; the three refused ones left no step
    // behind.
    while (m_doc.CanUndo())
        ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(SaveMap("undone.scp"), m_saved);
}

TEST_F(Commands, TeleporterEnds)
{
    CTeleport* gate = g_World.FindTeleport(CPointMap(20, 20));
    ASSERT_NE(gate, nullptr);
    ASSERT_FALSE(m_doc.Push(new CTeleportEndCommand(m_doc, gate, CTeleportEndCommand::Source, gate->GetSource(),
                                                    CPointMap(40, 40))))
        << "another teleporter starts there";
    ASSERT_FALSE(m_doc.Push(
        new CTeleportEndCommand(m_doc, gate, CTeleportEndCommand::Dest, gate->GetDest(), CPointMap(6143, 0))));
    EXPECT_EQ(m_refusals.size(), 2);

    // Into another sector and back.
    ASSERT_TRUE(m_doc.Push(new CTeleportEndCommand(m_doc, gate, CTeleportEndCommand::Source, gate->GetSource(),
                                                   CPointMap(1000, 1000, 2, 0))));
    // FindTeleport goes by the starting point, so moving the source changes where the teleporter
    // is found.
    EXPECT_EQ(g_World.FindTeleport(CPointMap(1000, 1000)), gate);
    EXPECT_EQ(g_World.FindTeleport(CPointMap(20, 20)), nullptr);
    ASSERT_TRUE(m_doc.Push(new CDeleteTeleportCommand(m_doc, gate)));
    EXPECT_EQ(g_World.FindTeleport(CPointMap(1000, 1000)), nullptr);
    ASSERT_TRUE(m_doc.Undo());
    // The deletion's undo makes a teleporter of its own, and the older move must act on it: the
    // last undo takes that one, not gate, to 20,20.
    CTeleport* back = g_World.FindTeleport(CPointMap(1000, 1000));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetDest(), CPointMap(300, 300, 0, 0));
    EXPECT_STREQ(back->GetName(), "Gate");
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(g_World.FindTeleport(CPointMap(20, 20)), back);
    EXPECT_EQ(SaveMap("undone.scp"), m_saved);
}

TEST_F(Commands, ALoadEmptiesTheStack)
{
    // The deletion is left unsaved; its step refers to the world that the load replaces, so it
    // cannot stay on the stack.
    ASSERT_TRUE(m_doc.Push(new CDeleteRegionCommand(m_doc, m_inn)));
    ASSERT_TRUE(LoadMap(kTwoTowns, "again.scp"));
    EXPECT_FALSE(m_doc.CanUndo());
    EXPECT_FALSE(g_MapSettings.MapChanged);
}
