// Rules of regions that a planted fault once slipped past: a refused link leaves no sector holding
// the region, the rule keys clear their flags as well as set them, and plane 255 is every plane.
#include "world/cregionlabel.h"
#include "world/regiondefs.h"
#include "worldfixture.h"

namespace {

using RegionRules = WorldTest;

TEST_F(RegionRules, ALinkRefusedHalfWayLeavesNoSectorHoldingTheRegion)
{
    // Sector 0 holds cells x 0 to 63, sector 1 x 64 to 127 (both in the first row).
    const CGRect west(10, 10, 20, 20);
    const CGRect east(70, 10, 80, 20);
    // The first region is linked into sector 1 only, then gets the second rectangle as well (as an
    // edit before its relink would leave it).
    auto first = std::make_unique<CRegionLabel>(REGTYPE_AREA, "First");
    ASSERT_TRUE(first->AddRectChecked(east));
    ASSERT_TRUE(first->LinkToWorld());
    ASSERT_TRUE(first->AddRectChecked(west));
    ASSERT_EQ(g_World.GetSector(0).GetRegionCount(), 0);

    // The second has the same rectangles: sector 0 takes it, sector 1 refuses it as a conflict.
    {
        auto second = std::make_unique<CRegionLabel>(REGTYPE_AREA, "Second");
        ASSERT_TRUE(second->AddRectChecked(east));
        ASSERT_TRUE(second->AddRectChecked(west));
        EXPECT_FALSE(second->LinkToWorld());
        EXPECT_FALSE(second->IsLinked());
        EXPECT_EQ(g_World.GetSector(0).GetRegionCount(), 0) << "sector 0 still holds the refused region";
        EXPECT_EQ(g_World.GetSector(1).GetRegionCount(), 1);
    }
    // Gone: a pointer left in sector 0 would dangle now.
    EXPECT_EQ(CPointMap(15, 15, 0, 0).FindRegion(REGTYPE_ANY), nullptr);
    first->UnlinkFromWorld();
}

TEST_F(RegionRules, RuleKeysClearTheirFlagsAsWellAsSetThem)
{
    struct Case
    {
        const char* line;
        uint32_t flag;
        bool set;
    };
    const Case cases[] = {
        {"MAGIC=1", REGFLAG_NOMAGIC, false},
        {"MAGIC=0", REGFLAG_NOMAGIC, true},
        {"MAGICDAMAGE=1", REGFLAG_NOMAGICDAMAGE, false},
        {"GATE=1", REGFLAG_NOGATE, false},
        {"GATE=0", REGFLAG_NOGATE, true},
        {"RECALL=1", REGFLAG_NORECALLOUT, false},
        {"RECALLOUT=1", REGFLAG_NORECALLOUT, false},
        {"RECALLIN=1", REGFLAG_NORECALLIN, false},
        {"MARK=1", REGFLAG_NORECALLIN, false},
        {"BUILDABLE=1", REGFLAG_NOBUILD, false},
        {"NOBUILD=0", REGFLAG_NOBUILD, false},
        {"GUARDED=0", REGFLAG_GUARDED, false},
        {"NOPVP=0", REGFLAG_NOPVP, false},
        {"SAFE=0", REGFLAG_SAFE, false},
        {"ARENA=0", REGFLAG_ARENA, false},
        {"NODECAY=0", REGFLAG_NODECAY, false},
        {"UNDERGROUND=0", REGFLAG_UNDERGROUND, false},
        {"ANNOUNCE=0", REGFLAG_ANNOUNCE, false},
    };
    for (const Case& c : cases) {
        for (const char* before : {"FLAGS=0ffffff", "FLAGS=0"}) {
            SCOPED_TRACE(std::string(before) + " then " + c.line);
            ASSERT_TRUE(LoadMap(std::string("[AREA A]\nRECT=0,0,10,10\n") + before + "\n" + c.line + "\n"));
            ASSERT_EQ(g_World.m_RegionList.GetCount(), 1);
            const auto* region = static_cast<const CRegionBase*>(g_World.m_RegionList.GetHead());
            EXPECT_EQ(region->IsFlag(c.flag), c.set);
        }
    }
}

TEST_F(RegionRules, ARegionOnPlane255IsFoundOnEveryPlane)
{
    ASSERT_TRUE(LoadMap("[AREA Everywhere]\nRECT=100,100,200,200\nMAPPLANE=255\n"
                        "[AREA Second]\nRECT=300,300,400,400\nMAPPLANE=2\n"));
    for (int plane : {0, 1, 2, 3, 254, 255}) {
        const CRegionBase* found = CPointMap(150, 150, 0, uint8_t(plane)).FindRegion(REGTYPE_ANY);
        ASSERT_NE(found, nullptr) << plane;
        EXPECT_STREQ(found->GetName(), "Everywhere");
        EXPECT_EQ(CPointMap(350, 350, 0, uint8_t(plane)).FindRegion(REGTYPE_ANY) != nullptr,
                  plane == 2 || plane == 255)
            << plane;
    }
}

} // namespace
