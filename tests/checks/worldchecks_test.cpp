// The checks of a world script: items and characters off the map, and items in containers that
// are no object of the script. Each is shown by a script that has the problem and one that does not.
#include "checks/mapchecker.h"
#include "checks/problemreport.h"
#include "support/logcapture.h"
#include "support/tempdir.h"
#include "world/cworldmodel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Works on the world objects of the global world, which are cleared apart from the map script, so
// the destructor calls ClearWorldObjects.
class WorldCheckTest : public ::testing::Test
{
protected:
    ~WorldCheckTest() override { g_World.ClearWorldObjects(); }

    std::vector<CProblem> Lint(const std::string& world)
    {
        // Every script gets its closing [EOF] here, so the cases leave it out. The result of the
        // load is not looked at; what went wrong is judged by the problems alone.
        g_World.LoadWorldScript(m_dir.WriteFile("world.scp", world + "[EOF]\n").c_str());
        return CMapChecker(g_World).CheckAll();
    }

    CTempDir m_dir;
    CLogCapture m_log;
};

struct CCase
{
    const char* name;
    const char* world;
    const char* kinds; // every kind found, in report order
};

// 6143,4095 is the last cell of the map and x = 6144 the first beyond it. An item in a container
// is judged by the container and not by its own P. Containers are looked up once the whole script
// is read, so an item may come before its holder. Only the root of a trouble is reported: the coin
// in a bag whose chest is missing adds nothing, nor does the item in a chest off the map.
const CCase kCases[] = {
    {"an item and a character on the map",
     "[WORLDITEM 0eed]\nSERIAL=040000001\nP=0,0\n[WORLDCHAR 0190]\nSERIAL=02\nP=6143,4095,-20\n", ""},
    {"an item off the map", "[WORLDITEM 0eed]\nSERIAL=040000001\nP=6144,100\n", "object-off-map"},
    {"a character off the map", "[WORLDCHAR 0190]\nSERIAL=02\nP=100,-5\n", "object-off-map"},
    {"an object without a position", "[WORLDITEM 0eed]\nSERIAL=040000001\n", "object-off-map"},
    {"an item in a chest on the map",
     "[WORLDITEM 0e40]\nSERIAL=040000001\nP=10,10\n[WORLDITEM "
     "0eed]\nSERIAL=040000002\nCONT=040000001\nP=40,50\n",
     ""},
    {"an item on a character, the character read after it",
     "[WORLDITEM 0eed]\nSERIAL=040000002\nCONT=07\n[WORLDCHAR 0190]\nSERIAL=07\nP=10,10\n", ""},
    {"an item in a container that is not there",
     "[WORLDITEM 0eed]\nSERIAL=040000002\nCONT=040000001\nP=40,50\n", "container-missing"},
    {"a bag in a missing chest, and a coin in the bag",
     "[WORLDITEM 0e76]\nSERIAL=040000002\nCONT=040000001\n[WORLDITEM "
     "0eed]\nSERIAL=040000003\nCONT=040000002\n",
     "container-missing"},
    {"an item in a chest off the map: the chest is reported",
     "[WORLDITEM 0e40]\nSERIAL=040000001\nP=9000,10\n[WORLDITEM 0eed]\nSERIAL=040000002\nCONT=040000001\n",
     "object-off-map"},
};

} // namespace

TEST_F(WorldCheckTest, EachCheckFiresOnItsProblemAndOnlyThere)
{
    for (const CCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string kinds;
        // The kinds are joined in report order with repeats kept, so a second problem on the
        // contained item would fail the case.
        for (const CProblem& problem : Lint(c.world))
            kinds += (kinds.empty() ? "" : " ") + std::string(problem.kind);
        EXPECT_EQ(kinds, c.kinds);
    }
}

TEST_F(WorldCheckTest, AProblemNamesTheObjectItsSectionAndLine)
{
    std::vector<CProblem> problems =
        Lint("// the world\n"
             "[WORLDCHAR 0190]\nSERIAL=05678\nNAME=Guard\nP=1000\n"
             "[WORLDITEM 0eed]\nSERIAL=040001234\nCONT=040000099\nNAME=gold coin\n"
             "[WORLDITEM 1]\nP=7000,200,5\n");
    ASSERT_EQ(problems.size(), 3u);
    // P=1000 has no y, which is read as -1 and puts the character off the map.
    EXPECT_EQ(problems[0].FormatText(),
              "error object-off-map: character 05678 'Guard' lies off the map at 1000,-1 "
              "and is not placed (section 'WORLDCHAR 0190', line 2)");
    EXPECT_EQ(problems[1].FormatText(),
              "error container-missing: item 040001234 'gold coin' lies in container "
              "040000099, which is no item or character of the world script "
              "(section 'WORLDITEM 0eed', line 6)");
    // The section is named by the number as read, so WORLDITEM 1 appears as 01.
    EXPECT_EQ(problems[2].FormatText(),
              "error object-off-map: item without a serial lies off the map at 7000,200,5 "
              "and is not placed (section 'WORLDITEM 01', line 10)");
    EXPECT_EQ(problems[0].subject, ProblemSubject::WorldObject);
    // A character off the map is not kept in the world, so the problem can carry only text and
    // position, and code that follows object must expect null here.
    EXPECT_EQ(problems[0].object, nullptr) << "the object is gone";
    EXPECT_EQ(SummarizeProblems(problems),
              "3 problems (3 errors, 0 warnings): 2 x object-off-map, 1 x container-missing");

    // The problems come from records made during the load, which have to vanish with the objects
    // or the next script would inherit them.
    g_World.ClearWorldObjects();
    EXPECT_TRUE(CMapChecker(g_World).CheckAll().empty()) << "the records go with the objects";
}
