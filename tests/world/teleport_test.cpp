/*
 * Checks the records that sit on a single point: teleports, moon gates and locations. Lines of
 * text go through the parsers first, and the parts are compared as read; only linking a teleport
 * tests its coordinates, so a bad line still yields an object. Later tests move linked teleports
 * and look records up by cell, where height and plane are ignored. Parsers get a writable copy of
 * each line, since they take a non-const buffer.
 */
#include "world/worldfixture.h"

#include "world/clocationlabel.h"

namespace {

struct CTeleportCase
{
    const char* line;
    CPointMap source;
    CPointMap dest;
    const char* name;
};

} // namespace

using TeleportLines = WorldTest;

TEST_F(TeleportLines, PartsAreSplitAtEqualsSignsOnly)
{
    // The first two equals signs split source, destination and name, so a later one stays in the
    // name: "1,2=3,4=a=b" is named "a=b". Blanks separate numbers as commas do, so "7 8 , -3" is
    // 7,8,-3, and the name loses its outer blanks. Without an equals sign both ends stay at -1,-1,
    // even though the source could be read.
    const CTeleportCase cases[] = {
        {"100,200,5=300,400,0=North Gate", CPointMap(100, 200, 5), CPointMap(300, 400), "North Gate"},
        {"100,200=300,400", CPointMap(100, 200), CPointMap(300, 400), ""},
        {"1,2=3,4=a=b", CPointMap(1, 2), CPointMap(3, 4), "a=b"},
        {"  7 8 , -3 =  9,10,0,2  =  spaced name  ", CPointMap(7, 8, -3), CPointMap(9, 10, 0, 2),
         "spaced name"},
        {"100,200", CPointMap(-1, -1), CPointMap(-1, -1), ""},
    };
    for (const CTeleportCase& c : cases) {
        std::string line = c.line;
        CTeleport teleport(line.data());
        EXPECT_EQ(teleport.GetSource(), c.source) << c.line;
        EXPECT_EQ(teleport.GetDest(), c.dest) << c.line;
        EXPECT_EQ(teleport.GetName(), c.name) << c.line;
    }
}

TEST_F(TeleportLines, EndsMustLieInsideTheMapBorder)
{
    struct Case
    {
        const char* line;
        const char* messages;
    };
    // Row and column 0 are refused, while 6143,4095 is the last cell accepted. Heights -126 and
    // 126 pass and 127 does not. The message shows the source even when the destination is at
    // fault, as with 300,4096, and leaves out a height of 0.
    const Case cases[] = {
        {"100,200", "Bad CTeleport Def\nCTeleport bad coords -1,-1\n"},
        {"0,200=300,400", "CTeleport bad coords 0,200\n"},
        {"100,0=300,400", "CTeleport bad coords 100,0\n"},
        {"100,200=300,4096", "CTeleport bad coords 100,200\n"},
        {"100,200,127=300,400", "CTeleport bad coords 100,200,127\n"},
        {"6143,4095,-126=1,1,126", ""},
        {"6144,5=1,1", "CTeleport bad coords 6144,5\n"},
    };
    for (const Case& c : cases) {
        g_World.ClearMapScript();
        m_log.Clear();
        std::string line = c.line;
        auto* teleport = new CTeleport(line.data());
        bool linked = teleport->LinkToWorld();
        EXPECT_EQ(m_log.GetAllText(), c.messages) << c.line;
        EXPECT_EQ(linked, *c.messages == '\0') << c.line;
        // A refused teleport still belongs to the caller; a linked one is left to the world.
        if (!linked)
            delete teleport;
    }
}

TEST_F(TeleportLines, SetSourceMovesOrPutsBack)
{
    CTeleport* moved = g_World.CreateNewTeleport(CPointMap(100, 200));
    ASSERT_NE(moved, nullptr);
    moved->SetName("Gate");
    moved->SetDest(CPointMap(300, 400));
    EXPECT_TRUE(moved->SetSource(CPointMap(150, 250, 3)));
    EXPECT_EQ(g_World.FindTeleport(CPointMap(150, 250)), moved);
    EXPECT_EQ(g_World.FindTeleport(CPointMap(100, 200)), nullptr);
    EXPECT_EQ(moved->GetDest(), CPointMap(300, 400));
    EXPECT_EQ(moved->GetName(), "Gate");
    // The teleport must not count as a conflict with itself when its cell stays the same.
    EXPECT_TRUE(moved->SetSource(CPointMap(150, 250, 9))) << "a new height on the same cell";

    CTeleport* other = g_World.CreateNewTeleport(CPointMap(10, 10));
    m_log.Clear();
    // One taken cell, one on the border and one bad height. Each time the teleport has already
    // left its cell or must act as if it had not: afterwards it is found at 150,250 with height 9,
    // and putting it back logs nothing of its own.
    for (CPointMap refused : {CPointMap(10, 10), CPointMap(0, 5), CPointMap(3000, 3000, 127)}) {
        EXPECT_FALSE(moved->SetSource(refused));
        EXPECT_EQ(moved->GetSource(), CPointMap(150, 250, 9)) << "back at its old source";
        EXPECT_EQ(g_World.FindTeleport(CPointMap(150, 250)), moved) << "and linked there again";
    }
    EXPECT_EQ(m_log.GetTexts(),
              (std::vector<std::string>{"Conflicting teleport 10,10!\n", "CTeleport bad coords 0,5\n",
                                        "CTeleport bad coords 3000,3000,127\n"}));
    EXPECT_EQ(g_World.FindTeleport(CPointMap(10, 10)), other);
    EXPECT_EQ(g_World.GetTeleportCount(), 2);
}

using PointRecords = WorldTest;

TEST_F(PointRecords, MoonGatesAreHeldAsRead)
{
    struct Case
    {
        const char* line;
        CPointMap point;
        const char* name;
    };
    // Nothing is checked here: "abc" gives x 0 and leaves y at -1. Only the first equals sign
    // splits, since a gate has no destination.
    const Case cases[] = {
        {"1336,1997,0=East Shrine", CPointMap(1336, 1997), "East Shrine"},
        {"abc", CPointMap(0, -1), ""},
        {"5,6=a=b", CPointMap(5, 6), "a=b"},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        std::unique_ptr<CMoonGate> gate(CMoonGate::FromLine(line.data()));
        EXPECT_EQ(gate->GetPoint(), c.point) << c.line;
        EXPECT_EQ(gate->GetName(), c.name) << c.line;
    }
}

TEST_F(PointRecords, LocationKeys)
{
    CLocationLabel location(7);
    EXPECT_TRUE(Key(location, "point", "10,20,5"));
    EXPECT_TRUE(Key(location, "DESCRIPTION", "The Docks"));
    EXPECT_FALSE(Key(location, "ONTRIGGER", "x"));
    EXPECT_FALSE(Key(location, "COLOR", "33"));
    EXPECT_EQ(location.GetPoint(), CPointMap(10, 20, 5));
    EXPECT_EQ(location.GetDescription(), "The Docks");
    // Both refused keys are kept all the same, the newest first, so entry 0 is COLOR and not
    // ONTRIGGER.
    ASSERT_EQ(location.GetExtraKeys().GetCount(), 2);
    EXPECT_STREQ(location.GetExtraKeys()[0]->GetValStr(), "33") << "the text read, not a number";
}

TEST_F(PointRecords, FindAtComparesOnlyXAndY)
{
    ASSERT_TRUE(LoadMap("[MOONGATES]\n10,20,5=First\n10,20=Second\n"
                        "[LOCATION 1]\nPOINT=30,40\nDESCRIPTION=older\n"
                        "[LOCATION 2]\nPOINT=30,40,7\nDESCRIPTION=newer\n"));
    // Two gates share this cell, and the first one read wins; for the locations below it is the
    // last one read.
    CMoonGate* gate = g_World.FindMoonGateAt(CPointMap(10, 20, -9, 1));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetName(), "First");
    CLocationLabel* location = g_World.FindLocationAt(CPointMap(30, 40));
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->GetDescription(), "newer") << "the list head holds the location read last";
    EXPECT_EQ(g_World.FindMoonGateAt(CPointMap(11, 20)), nullptr);
    EXPECT_EQ(g_World.FindLocationAt(CPointMap(30, 41)), nullptr);
}
