// The checks of a map script, each shown by a small script that has the problem and one that does
// not; the kinds found are compared as a whole, so a check that fires where it must not fails too.
#include "checks/mapchecker.h"
#include "checks/problemreport.h"
#include "support/logcapture.h"
#include "support/tempdir.h"
#ifndef _WIN32
#include "support/nonewthreads.h"
#include "support/unprivileged.h"
#endif
#include "world/cworldmodel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Loads each script into the one global world and checks it there. The destructor clears the
// script again, so records don't leak into the next test.
class MapCheckerTest : public ::testing::Test
{
protected:
    ~MapCheckerTest() override { g_World.ClearMapScript(); }

    // Loading replaces what the previous call put into the world, and a problem may point at a
    // record of the world, so such pointers are to be used before the next Lint. EXPECT is used
    // because gtest's ASSERT can't return from a function that gives back a value.
    std::vector<CProblem> Lint(const std::string& script)
    {
        EXPECT_TRUE(g_World.LoadMapScript(m_dir.WriteFile("map.scp", script).c_str()));
        return CMapChecker(g_World).CheckAll();
    }
    // Joins the kinds with single spaces in report order and keeps repeats, so two regions sharing
    // a DEFNAME give "defname-duplicate defname-duplicate". A clean script gives an empty string.
    static std::string Kinds(const std::vector<CProblem>& problems)
    {
        std::string kinds;
        for (const CProblem& problem : problems)
            kinds += (kinds.empty() ? "" : " ") + std::string(problem.kind);
        return kinds;
    }

    CTempDir m_dir;
    CLogCapture m_log;
};

struct CCase
{
    const char* name;
    const char* script;
    const char* kinds; // every kind found, in report order
};

// Shared names are reported on both records, and case doesn't matter: a_x and A_X clash, as do
// Gate and gate. A conflict of rectangles, a duplicate source and a loop are reported once each,
// and a loop is not reported as a chain too. The numbers that wrap are chosen to land somewhere
// harmless: 65686 - 65536 = 150 lies inside the rectangle, so point-wraps stands alone without
// point-outside.
const CCase kCases[] = {
    {"a clean area", "[AREA Town]\nRECT=100,100,200,200\nP=150,150,0\nDEFNAME=a_town\n", ""},
    {"identical copy on one plane", "[AREA One]\nRECT=100,100,200,200\n[AREA Two]\nRECT=100,100,200,200\n",
     "region-conflict"},
    {"identical rectangles on two planes", "[AREA L1]\nRECT=100,100,200,200\nMAPPLANE=1\n[AREA L2]\nRECT=100,100,200,200\nMAPPLANE=2\n",
     ""},
    {"no usable rectangle", "[AREA Empty]\nP=10,10,0\n", "region-no-rect"},
    {"point outside its rectangles", "[AREA Town]\nRECT=100,100,200,200\nP=300,300,0\n", "point-outside"},
    {"point inside the second rectangle", "[AREA Town]\nRECT=100,100,200,200\nRECT=300,300,400,400\nP=350,350,0\n",
     ""},
    {"rectangle inside a later one", "[AREA Town]\nRECT=120,120,130,130\nRECT=300,300,400,400\nRECT=100,100,200,200\nP=150,150\n",
     "rect-contained"},
    {"rectangle inside an earlier one, dropped", "[AREA Town]\nRECT=100,100,200,200\nRECT=120,120,130,130\nP=150,150\n",
     "rect-contained"},
    {"two rectangles side by side", "[AREA Town]\nRECT=100,100,200,200\nRECT=200,100,300,200\nP=150,150\n", ""},
    {"unknown flag bits", "[AREA Town]\nRECT=100,100,200,200\nP=150,150\nFLAGS=0100\n", "flags-unknown"},
    {"known flag bits", "[AREA Town]\nRECT=100,100,200,200\nP=150,150\nFLAGS=04001\n", ""},
    {"class out of range", "[AREA Town]\nRECT=100,100,200,200\nP=150,150\nCLASS=52\n", "class-out-of-range"},
    {"last class", "[AREA Town]\nRECT=100,100,200,200\nP=150,150\nCLASS=51\n", ""},
    {"duplicate DEFNAME",
     "[AREA A]\nRECT=100,100,200,200\nP=150,150\nDEFNAME=a_x\n[AREA B]\nRECT=300,300,400,400\nP=350,350\nDEFNAME=A_X\n",
     "defname-duplicate defname-duplicate"},
    {"areas of one name in one group",
     "[AREA Inn]\nRECT=100,100,200,200\nP=150,150\nGROUP=Towns\n[AREA Inn]\nRECT=300,300,400,400\nP=350,350\nGROUP=Towns\n",
     "area-name-duplicate area-name-duplicate"},
    {"areas of one name in two groups",
     "[AREA Inn]\nRECT=100,100,200,200\nP=150,150\nGROUP=Towns\n[AREA Inn]\nRECT=300,300,400,400\nP=350,350\nGROUP=Farms\n",
     ""},
    {"a plain teleporter", "[TELEPORTERS]\n100,100,0=200,200,0=door\n", ""},
    {"a teleporter to itself", "[TELEPORTERS]\n100,100,0=100,100,0=stuck\n", "teleport-to-itself"},
    {"a chain", "[TELEPORTERS]\n100,100,0=200,200,0=a\n200,200,0=300,300,0=b\n", "teleport-chain"},
    {"a loop of three reported once",
     "[TELEPORTERS]\n100,100,0=200,200,0=a\n200,200,0=300,300,0=b\n300,300,0=100,100,0=c\n", "teleport-loop"},
    {"a destination off the map", "[TELEPORTERS]\n100,100,0=7000,200,0=far\n", "teleport-dest-off-map"},
    {"two teleporters on one source", "[TELEPORTERS]\n100,100,0=200,200,0=a\n100,100,0=300,300,0=b\n",
     "teleport-duplicate-source"},
    {"two moongates of one name", "[MOONGATES]\n100,100,0=Gate\n200,200,0=gate\n",
     "moongate-name-duplicate moongate-name-duplicate"},
    {"two locations of one name",
     "[LOCATION 1]\nPOINT=100,100,0\nDESCRIPTION=Bank\n[LOCATION 2]\nPOINT=200,200,0\nDESCRIPTION=bank\n",
     "location-name-duplicate location-name-duplicate"},
    {"a point too large for its numbers", "[AREA Town]\nRECT=100,100,200,200\nP=65686,150,0\n", "point-wraps"},
    {"a point at the ends of its numbers", "[AREA Town]\nRECT=100,100,200,200\nP=150,150,127,255\n", ""},
    {"a teleporter end too large", "[TELEPORTERS]\n100,100,0=200,200,300=door\n", "point-wraps"},
    {"a moongate too large", "[MOONGATES]\n65636,100,0=Gate\n", "point-wraps"},
    {"a location too large", "[LOCATION 1]\nPOINT=100,100,-300\n", "point-wraps"},
    {"two locations without a name", "[LOCATION 1]\nPOINT=100,100,0\n[LOCATION 2]\nPOINT=200,200,0\n", ""},
};

} // namespace

TEST_F(MapCheckerTest, EachCheckFiresOnItsProblemAndOnlyThere)
{
    for (const CCase& c : kCases) {
        // The trace puts the case name into a failure, and EXPECT lets the rest of the table run
        // on.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Kinds(Lint(c.script)), c.kinds);
    }
}

TEST_F(MapCheckerTest, AProblemNamesItsRecordAndLine)
{
    // Comments and blank lines count towards the line numbers. A region's problem names the line
    // of its section header, here 5, while a teleporter's names its own line, 9. The conflict is
    // placed at 100,100, the corner of the shared rectangle, and not at Copy's point 150,150.
    std::vector<CProblem> problems =
        Lint("// the towns\n[AREA Town]\nRECT=100,100,200,200\n\n[AREA Copy]\nRECT=100,100,200,200\nP=150,150,5\n"
             "[TELEPORTERS]\n100,100,0=200,200,0=a\n// a comment\n200,200,0=300,300,0=b\n");
    // The size is asserted because the lines below index into the vector.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].FormatText(), "error region-conflict at 100,100: region has the rectangles of 'Town' on its "
                                        "map plane; the server uses only one of them (section 'AREA Copy', line 5)");
    EXPECT_EQ(problems[1].FormatText(), "warning teleport-chain at 100,100: destination 200,200 is the source of "
                                        "another teleporter (section 'TELEPORTERS', line 9)");
    EXPECT_EQ(SummarizeProblems(problems), "2 problems (1 error, 1 warning): 1 x region-conflict, 1 x teleport-chain");
    EXPECT_EQ(CountErrors(problems), 1);

    // A number too large for its place: the server reads its low bits, and the point lands
    // elsewhere without a word from the load.
    problems = Lint("[AREA Town]\nRECT=100,100,200,200\n// hand typed\np = 65686 , 150, 300\n"
                    "[TELEPORTERS]\n100,100,0=200,69536,0,2=far\n[MOONGATES]\n65636,100=Gate\n");
    ASSERT_EQ(problems.size(), 3u);
    // 65686 - 65536 = 150 and 300 - 256 = 44, so x wraps at 16 bits and z at 8. The message quotes
    // the numbers as typed, spaces included, and the line is that of the value itself, 4, not of
    // the section header.
    EXPECT_EQ(problems[0].FormatText(), "error point-wraps at 150,150,44: P=65686 , 150, 300 is read as 150,150,44: "
                                        "x and z are out of range (section 'AREA Town', line 4)");
    // 69536 - 65536 = 4000, which is still on the map, so no off-map problem joins this one. The
    // problem is placed at the teleporter's source although the destination is what wrapped.
    EXPECT_EQ(problems[1].FormatText(), "error point-wraps at 100,100: destination 200,69536,0,2 is read as "
                                        "200,4000,0,2: y is out of range (section 'TELEPORTERS', line 6)");
    EXPECT_EQ(problems[2].FormatText(), "error point-wraps at 100,100: moongate 65636,100 is read as 100,100: x is "
                                        "out of range (section 'MOONGATES', line 8)");
    // The problem carries the address of the world's own record, found here at the wrapped
    // position 100,100.
    EXPECT_EQ(problems[2].object, g_World.FindMoonGateAt(CPointMap(100, 100)));
}

// Regions and teleporters with problems all over, more of them than one run of checks takes; a
// DEFNAME shared by regions far apart in the list.
std::string ManyRecords()
{
    std::string script;
    char line[160];
    for (int i = 0; i < 1500; ++i) {
        // Sixty regions to a row, each 50 wide on a pitch of 100 by 150, so no two overlap. Region
        // 61 starts at 110,160, and the last row starts at y = 3610, well inside the map.
        int x = 10 + (i % 60) * 100, y = 10 + (i / 60) * 150;
        // Every third point lies 70 to the right of a corner whose rectangle is 50 wide, and so is
        // outside it. Regions 7, 507 and 1007 share the DEFNAME.
        std::snprintf(line, sizeof line, "[AREA Place %d]\nRECT=%d,%d,%d,%d\nP=%d,%d\n%s", i, x, y, x + 50, y + 50,
                      i % 3 == 0 ? x + 70 : x + 5, y + 5, i % 500 == 7 ? "DEFNAME=a_shared\n" : "");
        script += line;
    }
    script += "[TELEPORTERS]\n";
    for (int i = 0; i < 3000; ++i) {
        // 37 has no factor in common with 6100, so the 3000 records get 3000 different x and no
        // two share a source.
        int x = 1 + (i * 37) % 6100, y = 1 + (i * 53) % 4000;
        // Every fourth teleporter leads to itself and the others one cell to the right, with x + 1
        // at most 6101 and so still on the map.
        std::snprintf(line, sizeof line, "%d,%d,0=%d,%d,0=t%d\n", x, y, i % 4 == 0 ? x : x + 1, y, i);
        script += line;
    }
    return script;
}

// The problems as the checks give them one record after another, in the order of the whole check.
std::vector<std::string> CheckedOneByOne(CMapChecker& checker)
{
    // The checks of single records are called directly here instead of through CheckAll, so the
    // indexes are prepared by hand first.
    checker.PrepareIndexes();
    std::vector<CProblem> problems;
    for (const CRegionLabel* region = g_World.GetRegionHead(); region; region = region->GetNext())
        checker.CheckRegion(*region, problems);
    // Teleporters are walked sector by sector, not in script order, because the texts are compared
    // in order with those of CheckAll. Moongates and locations are left out, so the two agree only
    // for scripts without them, such as that of ManyRecords.
    for (int sector = 0; sector < SECTOR_QTY; ++sector)
        for (const CTeleport* teleport : g_World.GetSector(sector).m_Teleports)
            checker.CheckTeleport(*teleport, problems);
    std::vector<std::string> texts;
    for (const CProblem& problem : problems)
        texts.push_back(problem.FormatText());
    return texts;
}

// Keeps the order of the problems, unlike a sorted comparison, so that a change of order shows up
// as a failure.
std::vector<std::string> Texts(const std::vector<CProblem>& problems)
{
    std::vector<std::string> texts;
    for (const CProblem& problem : problems)
        texts.push_back(problem.FormatText());
    return texts;
}

TEST_F(MapCheckerTest, ChecksRunAtOnceGiveTheProblemsOfOneAfterAnother)
{
    std::vector<CProblem> all = Lint(ManyRecords());
    CMapChecker checker(g_World);
    std::vector<std::string> expected = CheckedOneByOne(checker);
    // The 500 points outside and the 750 teleporters to themselves already make 1250, so a smaller
    // number means the script lost its problems and the comparison would prove little.
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_EQ(Texts(all), expected);
}

#ifndef _WIN32
TEST_F(MapCheckerTest, WithNoThreadToBeHadTheChecksRunHereUnprivileged)
{
    TM_SKIP_UNLESS_UNPRIVILEGED();
    // The script is loaded before the thread limit begins, so that only the checks run under it.
    ASSERT_TRUE(g_World.LoadMapScript(m_dir.WriteFile("map.scp", ManyRecords()).c_str()));
    CMapChecker checker(g_World);
    CNoNewThreads noThreads;
    // Refusal is tried while the limit holds but asserted after Release, so that a failed
    // assertion doesn't leave the test with the limit still on. Without this proof the test could
    // pass with threads running as usual.
    const bool threadRefused = noThreads.Refused();
    std::vector<std::string> all = Texts(checker.CheckAll());
    noThreads.Release();
    ASSERT_TRUE(threadRefused) << "the limit should refuse a new thread";
    EXPECT_EQ(all, CheckedOneByOne(checker));
}
#endif

TEST_F(MapCheckerTest, ReportsAsTextCsvAndJson)
{
    std::vector<CProblem> problems = Lint("[AREA Caf\xe9, \"Inn\"]\nP=10,10,0\n");
    // The section name holds a byte above 127, a comma and quotes, the characters the two formats
    // treat differently. CSV quotes that one field, doubles its quotes and keeps the byte \xe9 as
    // it is; JSON escapes the quotes with backslashes and writes the same letter as the UTF-8 pair
    // \xc3\xa9.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(FormatProblems(problems, ProblemFormat::Csv),
              "severity,kind,x,y,z,plane,message,section,line\n"
              "error,region-no-rect,10,10,0,0,region has no usable rectangle,\"AREA Caf\xe9, \"\"Inn\"\"\",1\n");
    EXPECT_EQ(FormatProblems(problems, ProblemFormat::Json),
              "[\n  {\"severity\": \"error\", \"kind\": \"region-no-rect\", \"x\": 10, \"y\": 10, \"z\": 0, "
              "\"plane\": 0, \"message\": \"region has no usable rectangle\", \"section\": \"AREA Caf\xc3\xa9, "
              "\\\"Inn\\\"\", \"line\": 1}\n]\n");
    // An empty list is still a valid JSON document.
    EXPECT_EQ(FormatProblems({}, ProblemFormat::Json), "[]\n");
    EXPECT_EQ(SummarizeProblems({}), "no problems");
    ProblemFormat format;
    EXPECT_FALSE(ParseProblemFormat("xml", format));
}
