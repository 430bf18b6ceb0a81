// What a save keeps of a script written by hand: pairs of an input script and the script saved from
// it, with the lines the load logs.
#include "world/worldfixture.h"

#include <cstring>

namespace {

// The saved text after the program's banner, with "\n" for the line ends.
std::string SavedBody(const std::string& saved)
{
    const char* bannerEnd = "//\r\n\r\n";
    size_t end = saved.find(bannerEnd);
    std::string body = end == std::string::npos ? saved : saved.substr(end + std::strlen(bannerEnd));
    std::string text;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n')
            continue;
        text += body[i];
    }
    return text;
}

struct CGoldenCase
{
    const char* behaviour;
    const char* input;
    const char* saved; // after the banner; the fixed sections and "[EOF]" follow unless it has them
    std::vector<std::string> log;
};

const char* const FIXED_TAIL = "\n[MoonGates]\n\n[Teleporters]\n\n[EOF]\n";

} // namespace

using MapScriptKeeps = WorldTest;

TEST_F(MapScriptKeeps, GoldenPairs)
{
    const CGoldenCase cases[] = {
        {"regions on different map planes do not conflict",
         "[AREA Level1]\nRECT=100,100,200,200\nMAPPLANE=1\n"
         "[AREA Level2]\nRECT=100,100,200,200\nMAPPLANE=2\n",
         "\n[AREA Level1]\nRECT=100,100,200,200\nP=150,150,0,1\n"
         "\n[AREA Level2]\nRECT=100,100,200,200\nP=150,150,0,2\n",
         {}},
        {"a region on every plane conflicts as before, and is kept in its place",
         "[AREA Level1]\nRECT=100,100,200,200\nMAPPLANE=1\n"
         "[AREA All]\nRECT=100,100,200,200\nMAPPLANE=255\n"
         "[AREA After]\nRECT=0,0,5,5\n",
         "\n[AREA Level1]\nRECT=100,100,200,200\nP=150,150,0,1\n"
         "\n[AREA All]\nRECT=100,100,200,200\nP=150,150,0,255\n"
         "\n[AREA After]\nRECT=0,0,5,5\nP=2,2\n",
         {"Conflicting region! 'All' RECT=100,100,200,200 with 'Level1'\n"}},
        {"a copy further down the sector is refused, kept and saved in its place",
         "[AREA Z]\nRECT=0,0,30,5\n[AREA Bank]\nRECT=15,15,18,18\n"
         "[AREA X]\nRECT=0,0,1,1\nRECT=10,10,20,20\n[AREA Bank copy]\nRECT=15,15,18,18\n",
         "\n[AREA Z]\nRECT=0,0,30,5\nP=15,2\n\n[AREA Bank]\nRECT=15,15,18,18\nP=16,16\n"
         "\n[AREA X]\nRECT=0,0,1,1\nRECT=10,10,20,20\nP=10,10\n"
         "\n[AREA Bank copy]\nRECT=15,15,18,18\nP=16,16\n",
         {"Conflicting region! 'Bank copy' RECT=15,15,18,18 with 'Bank'\n"}},
        {"a region without a usable rectangle is kept and reported by name",
         "[AREA OnlyP]\nP=5,6\n[ROOM Nothing]\n",
         "\n[AREA OnlyP]\nP=5,6\n\n[ROOM Nothing]\n",
         {"Region without a rectangle! 'OnlyP'\n", "Region without a rectangle! 'Nothing'\n"}},
    };
    for (const CGoldenCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        m_log.Clear();
        ASSERT_TRUE(LoadMap(c.input));
        EXPECT_EQ(m_log.GetTexts(), c.log);
        std::string expected = c.saved;
        if (expected.find("[EOF]") == std::string::npos)
            expected += FIXED_TAIL;
        EXPECT_EQ(SavedBody(SaveMap()), expected);
        m_log.Clear();
        ExpectSavesReachAFixedPoint();
    }
}

TEST_F(MapScriptKeeps, ARefusedRegionIsInNoSectorButStaysInTheDocument)
{
    ASSERT_TRUE(LoadMap("[AREA Big]\nRECT=0,0,200,100\n[AREA Copy]\nRECT=0,0,200,100\n"
                        "[AREA Upstairs]\nRECT=0,0,200,100\nMAPPLANE=1\n"));
    EXPECT_EQ(RegionNames(), "Big,Copy,Upstairs");
    CRegionLabel* copy = g_World.GetRegionHead()->GetNext();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetLinkedSectorCount(), 0);
    for (int sector : {0, 1, 2, 3, 96, 97, 98, 99}) {
        const CWorldSector& held = g_World.GetSector(sector);
        ASSERT_EQ(held.GetRegionCount(), 2) << sector;
        for (int i = 0; i < held.GetRegionCount(); ++i)
            EXPECT_NE(held.GetRegion(i), copy) << sector;
    }
    EXPECT_STREQ(CPointMap(5, 5, 0, 0).FindRegion(REGTYPE_ANY)->GetName(), "Big");
    EXPECT_STREQ(CPointMap(5, 5, 0, 1).FindRegion(REGTYPE_ANY)->GetName(), "Upstairs");
    g_World.DeleteRegion(copy);
    EXPECT_EQ(RegionNames(), "Big,Upstairs");
}
