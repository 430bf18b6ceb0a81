// A save composed on several threads, in runs and section pieces, writes the same bytes as a save
// composed in one piece on one thread, however the script is cut up.
#include "world/worldfixture.h"

#include "world/cscriptcomposer.h"

#include <cstring>

#ifdef __linux__
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// Restores the way saves are cut up when a test ends.
class ComposedSave : public WorldTest
{
protected:
    ~ComposedSave() override { CScriptComposer::SetSplit(m_split); }

    std::string SaveWith(const CScriptComposer::CSplit& split, const std::string& name)
    {
        CScriptComposer::SetSplit(split);
        return SaveMap(name);
    }

    CScriptComposer::CSplit m_split = CScriptComposer::GetSplit();
};

CRegionLabel* Region(const char* name)
{
    for (CRegionLabel* region = g_World.GetRegionHead(); region != nullptr; region = region->GetNext()) {
        if (std::strcmp(region->GetName(), name) == 0)
            return region;
    }
    return nullptr;
}

// Comments everywhere, headers in mixed case, a refused region, a region without a rectangle,
// extra keys with number and text values, a trigger part, held sections, two teleporter sections
// with a line that is no teleporter, locations, text after "[EOF]".
const char* const MESSY =
    "// hand-kept shard map\nnotes before the first section\n"
    "\n// towns\n[Area Britain] // capital\n// halves\nRECT=0,0,50,50 // west\nRECT=50,0,100,50\n"
    "TAG.LEVEL=10\nTAG.NOTE=quiet town\nEVENTS=e_one\nEVENTS=e_two\nGUARDED=1\nGROUP=Towns\n"
    "\n[room Bank]\nRECT=10,10,20,20\nP=15,15,3\nDEFNAME=r_bank\nON=@Enter\nSAY hello // greeting\n"
    "\n[AREA Bank copy]\nRECT=10,10,20,20\nP=15,15,3\nDEFNAME=r_bank\n"
    "\n[AREA Nowhere]\nP=5,6\n"
    "\n[tElEpOrTeRs]\n// doors\n10,10=20,20=Front door // the bank\nnot a teleporter\n"
    "11,11,2=21,21,4=Back door\n12,12=22,22\n300,300=310,310=Cellar\n"
    "\n[SPEECH greet]\n  ON=hello // hi\nSAY welcome\n"
    "\n[MoonGates]\n100,100=Gate // south\n200,200,5=North gate\n"
    "\n[AREA Gone]\nRECT=40,40,45,45\n"
    "\n[LOCATION 5]\nPOINT=1,2\nDESCRIPTION=Well\n"
    "\n[LOCATION 6]\nPOINT=3,4\n"
    "\n[ROOM Tavern] // drinks\nRECT=60,60,70,70\nFLAGS=04000\nCLASS=3\n"
    "\n// more doors\n[TELEPORTERS]\n1000,1000=1010,1010=Gate A\n1001,1001=1011,1011=Gate B\n"
    "2000,2000=2010,2010=Gate C // far\n"
    "\n// the end\n[eof] // done\nafter the end\n";

} // namespace

TEST_F(ComposedSave, EveryCutOfAnEditedScriptWritesTheBytesOfTheSerialSave)
{
    ASSERT_TRUE(LoadMap(MESSY));
    // Changed, deleted and added regions and teleporters.
    ASSERT_NE(Region("Britain"), nullptr);
    Region("Britain")->GetRect(1) = CGRect(50, 0, 120, 50);
    Region("Britain")->GetExtraKeys().SetKeyText("TAG.LEVEL", "11");
    Region("Bank")->SetGroup("Vaults");
    Region("Bank")->SetFlags(REGFLAG_GUARDED);
    g_World.DeleteRegion(Region("Gone"));
    CRegionLabel* made = g_World.CreateNewRegion(REGTYPE_ROOM, CPointMap(80, 80), CPointMap(90, 90));
    ASSERT_NE(made, nullptr);
    made->SetName("Stable");
    // Regions made since go in the order of the region list, however the list is walked.
    CRegionLabel* barn = g_World.CreateNewRegion(REGTYPE_ROOM, CPointMap(92, 80), CPointMap(99, 90));
    ASSERT_NE(barn, nullptr);
    barn->SetName("Barn");
    g_World.FindTeleport(CPointMap(11, 11))->SetName("Side door");
    g_World.DeleteTeleport(g_World.FindTeleport(CPointMap(12, 12)));
    g_World.DeleteTeleport(g_World.FindTeleport(CPointMap(1001, 1001)));
    ASSERT_TRUE(g_World.FindTeleport(CPointMap(300, 300))->SetSource(CPointMap(305, 300)));
    ASSERT_NE(g_World.CreateNewTeleport(CPointMap(500, 500)), nullptr);
    ASSERT_NE(g_World.CreateNewTeleport(CPointMap(5, 5)), nullptr);
    // Made again as they were read, as an undone deletion makes them: saved in their old places.
    g_World.DeleteRegion(Region("Tavern"));
    CRegionLabel* tavern = g_World.CreateNewRegion(REGTYPE_ROOM, CPointMap(60, 60), CPointMap(70, 70));
    ASSERT_NE(tavern, nullptr);
    tavern->SetName("Tavern");
    tavern->SetFlags(0x4000);
    tavern->SetClass(3);
    g_World.DeleteTeleport(g_World.FindTeleport(CPointMap(2000, 2000)));
    CTeleport* gate = g_World.CreateNewTeleport(CPointMap(2000, 2000));
    ASSERT_NE(gate, nullptr);
    gate->SetDest(CPointMap(2010, 2010));
    gate->SetName("Gate C");

    std::string serial = SaveWith({1, 4096, 1024}, "serial.scp");
    ASSERT_FALSE(serial.empty());
    for (const std::string text :
         {"[Area Britain] // capital", "RECT=50,0,120,50", "TAG.LEVEL=11", "GROUP=Vaults", "[ROOM Stable]",
          "11,11,2=21,21,4=Side door", "305,300=310,310=Cellar", "500,500=500,500", "after the end"})
        EXPECT_NE(serial.find(text), std::string::npos) << text;
    for (const std::string text : {"[AREA Gone]", "12,12=22,22", "Gate B"})
        EXPECT_EQ(serial.find(text), std::string::npos) << text;
    EXPECT_LT(serial.find("[ROOM Tavern] // drinks"), serial.find("// more doors"));
    EXPECT_LT(serial.find("[ROOM Stable]"), serial.find("[ROOM Barn]"));
    EXPECT_LT(serial.find("2000,2000=2010,2010=Gate C // far"), serial.find("// the end"));

    const CScriptComposer::CSplit splits[] = {
        {2, 1, 1}, {4, 1, 1}, {3, 2, 2}, {8, 3, 1}, {2, 8, 3}, {0, 1, 1000}, {5, 1000, 1},
    };
    for (const CScriptComposer::CSplit& split : splits) {
        SCOPED_TRACE(testing::Message() << "threads " << split.threads << ", run weight " << split.runWeight
                                        << ", section lines " << split.sectionLines);
        EXPECT_EQ(SaveWith(split, "composed.scp"), serial);
    }
}

TEST_F(ComposedSave, ATeleporterInEverySectorIsPlacedAndWrittenWhateverTheCut)
{
    // Sectors are gathered in parts, lines in pieces: every edge of both holds a teleporter.
    std::string script = "[TELEPORTERS]\n";
    for (int sector = SECTOR_QTY - 1; sector >= 0; --sector) {
        script += std::to_string(sector % 96 * 64 + 5) + "," + std::to_string(sector / 96 * 64 + 5) +
                  "=200,300=door " + std::to_string(sector) + (sector % 7 == 0 ? " // note\n" : "\n");
    }
    ASSERT_TRUE(LoadMap(script));
    ASSERT_EQ(g_World.GetTeleportCount(), SECTOR_QTY);
    g_World.FindTeleport(CPointMap(133, 69))->SetName("changed");
    std::string serial = SaveWith({1, 4096, 1024}, "serial.scp");
    ASSERT_NE(serial.find("133,69=200,300=changed"), std::string::npos);
    for (const CScriptComposer::CSplit& split :
         {CScriptComposer::CSplit{4, 64, 100}, CScriptComposer::CSplit{3, 1, 999},
          CScriptComposer::CSplit{8, 200, 7}}) {
        SCOPED_TRACE(testing::Message() << split.threads << " threads, run weight " << split.runWeight);
        EXPECT_EQ(SaveWith(split, "composed.scp"), serial);
    }
}

#ifdef __linux__
namespace {

size_t OpenDescriptors()
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                             std::filesystem::directory_iterator()));
}

// Clock ticks spent by the process's threads other than this one.
long OtherThreadsTicks()
{
    long ticks = 0;
    const std::string self = std::to_string(::syscall(SYS_gettid));
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == self)
            continue;
        std::ifstream stat(task.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        size_t nameEnd = text.rfind(')');
        if (nameEnd == std::string::npos)
            continue; // a thread that has just ended
        // After the name in parentheses: state and eleven fields, then user and system time.
        std::istringstream fields(text.substr(nameEnd + 1));
        std::string field;
        for (int i = 0; i < 11 && fields >> field; ++i) {
        }
        long user = 0, system = 0;
        fields >> user >> system;
        ticks += user + system;
    }
    return ticks;
}

} // namespace

TEST_F(ComposedSave, TheThreadsLeftAfterASaveHoldNoFileCostNothingIdleAndLetTheProcessEnd)
{
    ASSERT_TRUE(LoadMap(MESSY));
    const size_t before = OpenDescriptors();
    ASSERT_FALSE(SaveWith({8, 1, 1}, "composed.scp").empty());
    ASSERT_FALSE(SaveWith({8, 1, 1}, "composed.scp").empty()); // a file replaced: let go after the save
    size_t after = OpenDescriptors();
    for (int wait = 0; wait < 500 && after > before; ++wait) {
        ::usleep(10000);
        after = OpenDescriptors();
    }
    EXPECT_EQ(after, before) << "a file is still open after the save";

    const long busy = OtherThreadsTicks();
    ::usleep(300000);
    EXPECT_LE(OtherThreadsTicks() - busy, 1) << "idle threads spent time";

    // A process whose save started the threads ends as soon as it exits (a hang ends by the alarm).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SaveWith({8, 1, 1}, "exiting.scp");
            ::alarm(20);
            std::exit(SaveMap("exiting.scp").empty() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}
#endif
