/*
 * Checks how regions and teleports enter the sectors of the world, squares of 64 cells numbered in
 * rows of 96. A helper builds a region, links it and appends it to the world's region list. The
 * tests then read back the order within a sector and the region that a point finds, since that
 * order decides which of several overlapping regions wins. Refusals are checked through the
 * captured log too, so it is cleared just before the step being measured.
 */
#include "world/worldfixture.h"

namespace {

// A region of the rectangles, linked; null (deleted) when linking failed.
CRegionLabel* Link(const char* name, std::initializer_list<CGRect> rects, uint32_t type = REGTYPE_AREA,
                   int plane = 0)
{
    // The rectangles and the point must be set before linking, which picks the sectors and gives a
    // region without a point its middle. A refused region is in no list, so it is deleted here.
    auto* region = new CRegionLabel(type, name);
    for (const CGRect& rect : rects)
        region->AddRectChecked(rect);
    if (plane != 0) // a valid point keeps its plane; an invalid one becomes the middle on plane 0
        region->SetPoint(CPointMap(rects.begin()->left, rects.begin()->top, 0, plane));
    if (!region->LinkToWorld()) {
        delete region;
        return nullptr;
    }
    g_World.m_RegionList.InsertAfter(region, g_World.m_RegionList.GetTail());
    return region;
}

std::string SectorOrder(int index)
{
    const CWorldSector& sector = g_World.GetSector(index);
    std::string names;
    for (int i = 0; i < sector.GetRegionCount(); ++i)
        names += std::string(i ? "," : "") + sector.GetRegion(i)->GetName();
    return names;
}

const char* FoundAt(int x, int y, uint32_t mask = REGTYPE_ANY, int plane = 0)
{
    CRegionBase* region = CPointMap(x, y, 0, plane).FindRegion(mask);
    return region ? region->GetName() : "-";
}

} // namespace

using SectorLinks = WorldTest;

TEST_F(SectorLinks, RoomsComeBeforeTheAreasAroundThem)
{
    for (bool areaFirst : {true, false}) {
        SCOPED_TRACE(areaFirst);
        // Without this the second round would meet the same rectangles still linked from the first
        // and be refused.
        g_World.ClearMapScript();
        if (areaFirst) {
            Link("A", {CGRect(0, 0, 64, 64)});
            Link("B", {CGRect(10, 10, 20, 20)}, REGTYPE_ROOM);
        } else {
            Link("B", {CGRect(10, 10, 20, 20)}, REGTYPE_ROOM);
            Link("A", {CGRect(0, 0, 64, 64)});
        }
        EXPECT_EQ(SectorOrder(0), "B,A");
        // Sector 1 starts at x 64, where A ends. The right edge is not part of a rectangle, so
        // they share no cell.
        EXPECT_EQ(SectorOrder(1), "") << "an edge on 64 widens the walk, but only overlapping sectors link";
        EXPECT_STREQ(FoundAt(15, 15), "B");
        EXPECT_STREQ(FoundAt(30, 30), "A");
        EXPECT_STREQ(FoundAt(15, 15, REGTYPE_AREA), "A") << "the area bit alone is an any-bit mask";
        EXPECT_STREQ(FoundAt(30, 30, REGTYPE_ROOM), "-");
    }
}

TEST_F(SectorLinks, OverlappingRegionsTheLaterFirst)
{
    Link("X", {CGRect(0, 0, 30, 30)});
    Link("Y", {CGRect(20, 20, 50, 50)});
    EXPECT_EQ(SectorOrder(0), "Y,X");
    EXPECT_STREQ(FoundAt(25, 25), "Y");
    Link("Z", {CGRect(100, 0, 110, 10)}); // sector 1 only
    Link("V", {CGRect(55, 0, 60, 5)});    // overlaps nothing: goes to the end
    Link("W", {CGRect(40, 40, 45, 45)});  // inside Y, overlapping nothing else
    // W goes in front of Y, the first region it overlaps, and so ahead of X as well. V, which
    // touches none of them, stays last.
    EXPECT_EQ(SectorOrder(0), "W,Y,X,V");
    EXPECT_EQ(SectorOrder(1), "Z");
    EXPECT_STREQ(FoundAt(42, 42), "W");
    EXPECT_STREQ(FoundAt(25, 25), "Y");
}

TEST_F(SectorLinks, ConflictsAreRefusedAndUnlinked)
{
    CRegionLabel* big = Link("Big", {CGRect(0, 0, 200, 100)});
    ASSERT_NE(big, nullptr);
    // Columns 0 to 3 (200 / 64 is 3) and rows 0 and 1 (100 / 64 is 1) give 4 * 2 = 8 sectors: 0 to
    // 3 and 96 to 99.
    EXPECT_EQ(big->GetLinkedSectorCount(), 8);
    EXPECT_EQ(big->GetPoint(), CPointMap(100, 50)) << "a region without a point gets its middle";
    m_log.Clear();
    // Link deletes the refused copy, so a sector still holding it would point to freed memory;
    // hence the look at all eight below. The conflict is logged once, not once per sector.
    EXPECT_EQ(Link("Copy", {CGRect(0, 0, 200, 100)}), nullptr);
    EXPECT_EQ(m_log.GetTexts(),
              std::vector<std::string>{"Conflicting region! 'Copy' RECT=0,0,200,100 with 'Big'\n"});
    for (int sector : {0, 1, 2, 3, 96, 97, 98, 99})
        EXPECT_EQ(SectorOrder(sector), "Big") << sector;

    m_log.Clear();
    EXPECT_FALSE(big->LinkToWorld());
    EXPECT_EQ(m_log.GetTexts(), std::vector<std::string>{"region already linked!\n"});

    // Without a rectangle there is no sector to link to, so linking fails, but silently. Unlinking
    // a region that the sector does not hold answers false and changes nothing.
    CRegionLabel empty(REGTYPE_AREA, "e");
    m_log.Clear();
    EXPECT_FALSE(empty.LinkToWorld());
    EXPECT_EQ(m_log.GetCount(), 0);
    EXPECT_FALSE(g_World.GetSector(0).UnlinkRegion(&empty));
    EXPECT_EQ(SectorOrder(0), "Big");
}

TEST_F(SectorLinks, AnIdenticalRegionBehindTheInsertionPlaceIsStillRefused)
{
    Link("Z", {CGRect(0, 0, 30, 5)});
    Link("Bank", {CGRect(15, 15, 18, 18)});
    // Touches Z with its first rectangle and Bank with its second, so it goes in front of both.
    Link("X", {CGRect(0, 0, 1, 1), CGRect(10, 10, 20, 20)});
    ASSERT_EQ(SectorOrder(0), "X,Z,Bank");
    m_log.Clear();
    // The copy's place is in front of X, which overlaps it; the original lies behind that place.
    EXPECT_EQ(Link("Bank copy", {CGRect(15, 15, 18, 18)}), nullptr);
    // A check that stopped at X would accept the copy; naming Bank shows that it looks past the
    // insertion place.
    EXPECT_EQ(m_log.GetTexts(),
              std::vector<std::string>{"Conflicting region! 'Bank copy' RECT=15,15,18,18 with 'Bank'\n"});
    EXPECT_EQ(SectorOrder(0), "X,Z,Bank");
}

TEST_F(SectorLinks, MapPlanesSeparateRegions)
{
    Link("Plane1", {CGRect(0, 0, 10, 10)}, REGTYPE_AREA, 1);
    EXPECT_STREQ(FoundAt(5, 5, REGTYPE_ANY, 0), "-");
    EXPECT_STREQ(FoundAt(5, 5, REGTYPE_ANY, 1), "Plane1");
    // Plane 255 in a search also finds the region on plane 1, while plane 0 above does not.
    EXPECT_STREQ(FoundAt(5, 5, REGTYPE_ANY, 255), "Plane1");
    EXPECT_STREQ(FoundAt(-1, 5), "-");
}

TEST_F(SectorLinks, AMovedRectangleLeavesNoReferenceBehindOnDeletion)
{
    CRegionLabel* region = Link("Moved", {CGRect(10, 10, 20, 20)});
    ASSERT_NE(region, nullptr);
    // The view drags the rectangle in place into another sector; the links stay as they were.
    region->GetRect(0) = CGRect(1000, 1000, 1010, 1010);
    EXPECT_STREQ(FoundAt(15, 15), "-") << "the old sector still holds it, but its rectangle moved";
    // The rectangle now lies in sector 15 * 96 + 15 = 1455. Unlinking by it would leave sector 0
    // pointing to the deleted region, so deletion must go by the links actually made.
    g_World.DeleteRegion(region);
    EXPECT_EQ(g_World.GetSector(0).GetRegionCount(), 0) << "deletion must leave no dangling reference";
}

TEST_F(SectorLinks, TheIdenticalRuleFollowsARegionThroughRelinkingAndDeletion)
{
    CRegionLabel* moved = Link("Moved", {CGRect(0, 0, 10, 10)});
    ASSERT_NE(moved, nullptr);
    // The document changes a region's rectangles between unlinking and linking it again.
    moved->UnlinkFromWorld();
    moved->GetRect(0) = CGRect(20, 20, 30, 30);
    ASSERT_TRUE(moved->LinkToWorld());
    // The rectangle held before unlinking is free again, the present one is taken, and deleting
    // the region frees that one too.
    EXPECT_NE(Link("Old place", {CGRect(0, 0, 10, 10)}), nullptr);
    m_log.Clear();
    EXPECT_EQ(Link("New place", {CGRect(20, 20, 30, 30)}), nullptr);
    EXPECT_EQ(m_log.GetTexts(),
              std::vector<std::string>{"Conflicting region! 'New place' RECT=20,20,30,30 with 'Moved'\n"});
    g_World.DeleteRegion(moved);
    EXPECT_NE(Link("After deletion", {CGRect(20, 20, 30, 30)}), nullptr);
}

TEST_F(SectorLinks, ASetHoldingARectangleTwiceMeetsTheSameRuleAsBefore)
{
    // Rectangles set in place, then the bounds made right by adding and removing one off the map.
    auto exact = [](const char* name, std::initializer_list<CGRect> rects) {
        // For two rectangles the placeholders are 0,100,1,101 and 100,100,101,101: distinct and
        // apart, so both are there to be overwritten.
        auto* region = new CRegionLabel(REGTYPE_AREA, name);
        for (size_t i = 0; i < rects.size(); ++i)
            region->AddRect(CGRect(100 * int(i), 100, 100 * int(i) + 1, 101));
        int i = 0;
        for (const CGRect& rect : rects)
            region->GetRect(i++) = rect;
        region->AddRect(CGRect(-2, -2, -1, -1));
        region->RemoveRect(region->GetRectCount() - 1);
        return region;
    };
    CRegionLabel* twice = exact("Twice", {CGRect(0, 0, 10, 10), CGRect(0, 0, 10, 10)});
    ASSERT_TRUE(twice->LinkToWorld());
    g_World.m_RegionList.InsertAfter(twice, g_World.m_RegionList.GetTail());
    // Each rectangle of "Twice" is one of the newcomer's, with the same bounds and count.
    CRegionLabel* inner = exact("Inner", {CGRect(0, 0, 10, 10), CGRect(2, 2, 4, 4)});
    m_log.Clear();
    EXPECT_FALSE(inner->LinkToWorld());
    EXPECT_EQ(m_log.GetTexts(),
              std::vector<std::string>{"Conflicting region! 'Inner' RECT=0,0,10,10 with 'Twice'\n"});
    EXPECT_EQ(SectorOrder(0), "Twice");
    delete inner;
}

using SectorTeleports = WorldTest;

TEST_F(SectorTeleports, SortedByRowThenColumnAndUniquePerCell)
{
    for (const char* line : {"100,20=5,5", "70,21=5,5", "80,20=5,5"}) {
        std::string text = line;
        auto* teleport = new CTeleport(text.data());
        ASSERT_TRUE(teleport->LinkToWorld()) << line;
    }
    // Linked as 100,20, then 70,21, then 80,20, they must come out by y first and by x within a
    // row.
    const auto& teleports = g_World.GetSector(1).m_Teleports;
    ASSERT_EQ(teleports.GetCount(), 3);
    EXPECT_EQ(teleports[0]->GetSource(), CPointMap(80, 20));
    EXPECT_EQ(teleports[1]->GetSource(), CPointMap(100, 20));
    EXPECT_EQ(teleports[2]->GetSource(), CPointMap(70, 21));

    // Height 40 does not avoid the conflict, as the cell alone counts. A local object will do,
    // because a refused teleport is not kept by the sector.
    CTeleport same(CPointMap(100, 20, 40));
    EXPECT_FALSE(same.LinkToWorld());
    EXPECT_EQ(m_log.GetTexts(), std::vector<std::string>{"Conflicting teleport 100,20,40!\n"});
    EXPECT_EQ(g_World.FindTeleport(CPointMap(100, 20, 99, 3)), teleports[1]) << "z and plane play no part";
    EXPECT_EQ(g_World.FindTeleport(CPointMap(101, 20)), nullptr);
}
