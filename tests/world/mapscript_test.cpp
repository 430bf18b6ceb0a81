#include "world/worldfixture.h"

#include "world/clocationlabel.h"
#include "world/mapsettings.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

namespace {

const char* const BANNER_END = "//\r\n\r\n";

// The saved text after the banner (the banner is checked on its own).
std::string Body(const std::string& saved)
{
    size_t end = saved.find(BANNER_END);
    return end == std::string::npos ? saved : saved.substr(end + std::strlen(BANNER_END));
}

std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

} // namespace

using MapScriptSave = WorldTest;

TEST_F(MapScriptSave, EmptyModelGivesBannerAndTheFixedSections)
{
    std::string saved = SaveMap();
    std::vector<std::string> lines;
    for (size_t start = 0; start < saved.size();) {
        size_t end = saved.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
        lines.push_back(saved.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 13u) << saved;
    EXPECT_EQ(lines[0], "//" + std::string(75, '*'));
    EXPECT_EQ(lines[1].rfind("// ", 0), 0u);
    EXPECT_NE(lines[1].find("TalmorMap"), std::string::npos) << "the credit names the program";
    for (int i : {2, 3})
        EXPECT_EQ(lines[i].rfind("// https://www.talmormap.example/", 0), 0u) << lines[i];
    EXPECT_NE(lines[2], lines[3]);
    EXPECT_EQ(lines[4], "//" + std::string(76, '*'));
    EXPECT_EQ(lines[5], "//");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.end()),
              (std::vector<std::string>{"", "", "[MoonGates]", "", "[Teleporters]", "", "[EOF]"}));
}

TEST_F(MapScriptSave, RegionKeysAreWrittenInTheirFixedOrder)
{
    ASSERT_TRUE(LoadMap("[AREA Britain]\n"
                        "TAG.A=y\nGROUP=Towns\nEVENTS=z\nDEFNAME=a_brit\nP=100,200\nMAPPLANE=2\n"
                        "RECT=10,10,20,20\nRECT=0,0,100,100\nFLAGS=04040\nCLASS=5\nTAG.b=x\nTAG.n=5\n"
                        "COLDCHANCE=5\nTYPE=3\n"
                        "[ROOM]\nRECT=300,300,310,320\n"));
    EXPECT_EQ(Body(SaveMap()), Lines({"",
                                      "[AREA Britain]",
                                      "CLASS=5",
                                      "FLAGS=04000",
                                      "RECT=10,10,20,20",
                                      "RECT=0,0,100,100",
                                      "P=100,200,0,2",
                                      "DEFNAME=a_brit",
                                      "GROUP=Towns",
                                      "TAG.n=05",
                                      "TAG.b=x",
                                      "TAG.A=y",
                                      "EVENTS=z",
                                      "",
                                      "[ROOM ]",
                                      "RECT=300,300,310,320",
                                      "P=305,310",
                                      "",
                                      "[MoonGates]",
                                      "",
                                      "[Teleporters]",
                                      "",
                                      "[EOF]"}));
}

TEST_F(MapScriptSave, RecordsAndHeldSectionsComeBackInTheirPlaces)
{
    ASSERT_TRUE(LoadMap("text before the first section is skipped\n"
                        "[SPEECH]\n  ON=hello // greeting\n\n  line two\t\n"
                        "[LOCATION 5]\nDESCRIPTION=A\nPOINT=7000,10\nZ=1\n"
                        "[TELEPORTERS]\n70,70=20,20=in sector 97\n5,11=6,6\n"
                        "[moongates]\n1336,1997,0=East Shrine\nabc\n"
                        "[LOCATION 70000]\nPOINT=1,2\nDESCRIPTION=B\n"
                        "[Teleporters]\n100,20=1,1\n70,21=1,1=\n"
                        "[LOCATION -1]\n"
                        "[BOOK 12]\nhello\n"
                        "[EOF]\n[AFTER]\nlost\n"));
    EXPECT_EQ(Body(SaveMap()), Lines({"",
                                      "[MoonGates]",
                                      "1336,1997=East Shrine",
                                      "0,-1=",
                                      "",
                                      "[Teleporters]",
                                      "5,11=6,6=",
                                      "100,20=1,1=",
                                      "70,21=1,1=",
                                      "70,70=20,20=in sector 97",
                                      "",
                                      "[LOCATION 5]",
                                      "DESCRIPTION=A",
                                      "Z=01",
                                      "",
                                      "[LOCATION 4464]",
                                      "POINT=1,2",
                                      "DESCRIPTION=B",
                                      "",
                                      "[LOCATION 65535]",
                                      "",
                                      "[SPEECH ]",
                                      "  ON=hello",
                                      "  line two",
                                      "",
                                      "[BOOK 12]",
                                      "hello",
                                      "",
                                      "[EOF]"}));
}

TEST_F(MapScriptSave, RegionsComeBackInTheOrderRead)
{
    ASSERT_TRUE(LoadMap("[AREA A]\nRECT=0,0,1,1\n[AREA B]\nRECT=2,2,3,3\n[ROOM C]\nRECT=4,4,5,5\n"));
    EXPECT_EQ(RegionNames(), "A,B,C");
    std::string first = SaveMap("first.scp");
    ASSERT_TRUE(g_World.LoadMapScript(m_dir.FilePath("first.scp").c_str()));
    EXPECT_EQ(RegionNames(), "A,B,C");
    EXPECT_EQ(SaveMap("second.scp"), first);
}

TEST_F(MapScriptSave, LongLinesAreCutToTheWritersLimit)
{
    std::string held(1500, 'h');
    std::string name(1100, 'n');
    ASSERT_TRUE(LoadMap("[HELD]\n" + held + "\n" + std::string(1030, ' ') + "x\n" + std::string(1020, 'c') +
                        "   tail\n" + "[AREA " + name + "]\nRECT=0,0,5,5\nTAG.long=" +
                        std::string(1100, 'v') + "\nTAG." + std::string(1030, 'k') + "=value\n"));
    std::string body = Body(SaveMap());
    EXPECT_NE(body.find("\r\n" + std::string(1023, 'h') + "\r\n"), std::string::npos)
        << "cut to 1023 characters, the line end kept";
    EXPECT_EQ(body.find(std::string(1024, 'h')), std::string::npos);
    EXPECT_NE(body.find("\r\n" + std::string(1020, 'c') + "\r\n"), std::string::npos) << "cut, then trimmed";
    EXPECT_NE(body.find("\r\n[AREA " + std::string(1018, 'n') + "]\r\n"), std::string::npos);
    EXPECT_NE(body.find("\r\nTAG.long=" + std::string(1014, 'v') + "\r\n"), std::string::npos);
    EXPECT_EQ(body.find("kkkk"), std::string::npos) << "a key whose value would be cut away is not written";
    EXPECT_EQ(body.find(std::string(1000, ' ')), std::string::npos)
        << "a line of blanks reads back as nothing";
    ExpectSavesReachAFixedPoint();
}

TEST_F(MapScriptSave, AKeyLeftWithoutItsValueIsNotWritten)
{
    // A key of 1022 characters leaves no room after its "="; a value of blanks reads back as none.
    // A held key without a value reads back as no key, so neither is written.
    std::string longKey = "TAG." + std::string(1018, 'q');
    ASSERT_TRUE(LoadMap("[AREA A]\nRECT=0,0,5,5\n" + longKey + "=value\nTAG.kept=1\n"));
    g_World.GetRegionHead()->GetExtraKeys().SetKeyValue("TAG.blank", "   ");
    std::string body = Body(SaveMap());
    EXPECT_EQ(body.find("qqqq"), std::string::npos) << body;
    EXPECT_EQ(body.find("TAG.blank"), std::string::npos) << body;
    EXPECT_NE(body.find("\r\nTAG.kept=01\r\n"), std::string::npos) << body;
    ExpectSavesReachAFixedPoint();
}

TEST_F(MapScriptSave, OddTextIsWrittenSoThatItReadsBackTheSame)
{
    // Each of these would read back differently if written the plain way.
    ASSERT_TRUE(LoadMap("[AREA,=x]\nRECT=0,0,5,5\n  [TAG=inner\n"
                        "[ROOM r]\nRECT=7,7,9,9\nNAME=a]b\n"
                        "[=orphan args]\nline\n"
                        "[HELD=,odd]\nline\n"));
    std::string body = Body(SaveMap());
    EXPECT_NE(body.find("[AREA==x]\r\nRECT=0,0,5,5\r\nP=2,2\r\n [TAG=inner\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find("[ROOM a]\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find("[=orphan args]\r\nline\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find("[HELD=,odd]\r\nline\r\n"), std::string::npos) << body;
    ExpectSavesReachAFixedPoint();
}

TEST_F(MapScriptSave, SaveReplacesTheFileOnlyWhenComplete)
{
    ASSERT_TRUE(LoadMap("[AREA A]\nRECT=0,0,1,1\n"));
    std::string old = "old contents\r\n";
    std::string target = m_dir.WriteFile("map.scp", old);

    // A folder that does not exist: reported as the script writer reports a file it cannot open.
    m_log.Clear();
    EXPECT_FALSE(g_World.SaveMapScript(m_dir.FilePath("missing/map").c_str()));
    EXPECT_EQ(m_log.GetTexts(),
              std::vector<std::string>{"'" + m_dir.FilePath("missing/map.scp") + "' not found...\n"});
    EXPECT_EQ(m_log.GetLines()[0].level, LOGL_MISSING);
    m_log.Clear();
    EXPECT_FALSE(g_World.SaveMapScript(m_dir.FilePath("").c_str())) << "a path without a file title";
    EXPECT_EQ(m_log.GetCount(), 0) << "no message without a file title";

    // A full disk: the file size limit makes the writes fail part way.
    for (int i = 0; i < 2000; ++i) {
        CTeleport* teleport = g_World.CreateNewTeleport(CPointMap(1 + i, 1 + i));
        ASSERT_NE(teleport, nullptr);
        teleport->SetName("a name long enough to fill the disk we pretend to have");
    }
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool savedFull = g_World.SaveMapScript(target.c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(savedFull);
    EXPECT_EQ(m_dir.ReadFile("map.scp"), old);

    // A folder, and a file, that cannot be written (not for a user whom permissions do not stop).
    std::string readOnly = m_dir.WriteFile("readonly.scp", old);
    chmod(readOnly.c_str(), 0444);
    if (access(readOnly.c_str(), W_OK) != 0) {
        EXPECT_FALSE(g_World.SaveMapScript(readOnly.c_str()));
        EXPECT_EQ(m_dir.ReadFile("readonly.scp"), old);
    }
    unlink(readOnly.c_str());
    std::string locked = m_dir.FilePath("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    std::string lockedTarget = m_dir.WriteFile("locked/map.scp", old);
    chmod(locked.c_str(), 0555);
    if (access(locked.c_str(), W_OK) != 0) {
        EXPECT_FALSE(g_World.SaveMapScript(lockedTarget.c_str()));
        EXPECT_EQ(m_dir.ReadFile("locked/map.scp"), old);
    }
    chmod(locked.c_str(), 0755);

    // Nothing is left behind, and a good save replaces the file.
    EXPECT_TRUE(g_World.SaveMapScript(target.c_str()));
    EXPECT_NE(m_dir.ReadFile("map.scp"), old);
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.GetPath())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 3) << "in.scp, map.scp and the folder: no temporary file left";
}

TEST_F(MapScriptSave, ATitleWithoutExtensionGetsTheScriptExtension)
{
    EXPECT_TRUE(g_World.SaveMapScript(m_dir.FilePath("talmormap").c_str()));
    EXPECT_TRUE(m_dir.FileExists("talmormap.scp"));
    EXPECT_TRUE(g_World.LoadMapScript(m_dir.FilePath("talmormap").c_str()));
}

using MapScriptLoad = WorldTest;

TEST_F(MapScriptLoad, AFileThatCannotBeOpenedLeavesAnEmptyMap)
{
    ASSERT_TRUE(LoadMap("[AREA A]\nRECT=0,0,1,1\n[TELEPORTERS]\n5,5=6,6\n[X]\ny\n"));
    m_log.Clear();
    EXPECT_FALSE(g_World.LoadMapScript(m_dir.FilePath("absent.scp").c_str()));
    EXPECT_EQ(m_log.GetTexts(),
              std::vector<std::string>{"'" + m_dir.FilePath("absent.scp") + "' not found...\n"});
    EXPECT_EQ(g_World.m_RegionList.GetCount(), 0);
    EXPECT_EQ(g_World.GetTeleportCount(), 0);
    EXPECT_EQ(g_World.m_OtherSections.GetCount(), 0);
}

TEST_F(MapScriptLoad, ALoadReplacesThePreviousMapInEverySector)
{
    // The first map's area spans sectors 0, 1, 96 and 97; the second reuses its rectangle, which
    // a link left behind would refuse as a conflict.
    ASSERT_TRUE(LoadMap("[AREA Wide]\nRECT=10,10,100,100\nGROUP=G\n[ROOM Small]\nRECT=20,20,30,30\n"
                        "[TELEPORTERS]\n15,15=40,40\n70,70=5,5\n"));
    ASSERT_EQ(g_World.GetSector(97).GetRegionCount(), 1);
    ASSERT_TRUE(LoadMap("[AREA Again]\nRECT=10,10,100,100\n[TELEPORTERS]\n15,15=50,50\n", "second.scp"));
    EXPECT_EQ(m_log.GetCount(), 0) << m_log.GetAllText();
    EXPECT_EQ(RegionNames(), "Again");
    for (int sector : {0, 1, 96, 97}) {
        ASSERT_EQ(g_World.GetSector(sector).GetRegionCount(), 1) << sector;
        EXPECT_STREQ(g_World.GetSector(sector).GetRegion(0)->GetName(), "Again") << sector;
    }
    CRegionBase* found = CPointMap(25, 25, 0, 0).FindRegion(REGTYPE_AREA | REGTYPE_ROOM);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->GetName(), "Again");
    EXPECT_EQ(g_World.m_GroupList.GetCount(), 0);
    EXPECT_EQ(g_World.GetTeleportCount(), 1);
    ASSERT_NE(g_World.FindTeleport(CPointMap(15, 15, 0, 0)), nullptr);
    EXPECT_EQ(g_World.FindTeleport(CPointMap(15, 15, 0, 0))->GetDest().x, 50);
    EXPECT_EQ(g_World.FindTeleport(CPointMap(70, 70, 0, 0)), nullptr);
}

TEST_F(MapScriptLoad, BadRecordsAreDroppedAndReadingGoesOn)
{
    ASSERT_TRUE(LoadMap("[AREA A]\nRECT=0,0,10,10\n"
                        "[AREA Copy]\nRECT=0,0,10,10\n"
                        "[ROOM Stops]\nNAME=a\nONTRIGGER=x\nRECT=0,0,5,5\n"
                        "[TELEPORTERS]\n100,200,5=1,1\n100,200,-20=1,1\n100,200\n"
                        "[AREA B]\nRECT=20,20,30,30\n"));
    EXPECT_EQ(RegionNames(), "A,Copy,a,B");
    EXPECT_EQ(m_log.GetTexts(),
              (std::vector<std::string>{"Conflicting region! 'Copy' RECT=0,0,10,10 with 'A'\n",
                                        "Region without a rectangle! 'a'\n", "Conflicting teleport 100,200,-20!\n",
                                        "Bad CTeleport Def\n", "CTeleport bad coords -1,-1\n"}));
    EXPECT_EQ(g_World.GetTeleportCount(), 1);
}

TEST_F(MapScriptLoad, ProgressEvery256SectionsThenDone)
{
    struct CProgress : CWorldObserver
    {
        std::vector<std::pair<int64_t, int64_t>> reports;
        void OnLoadProgress(int64_t position, int64_t length) override
        {
            reports.emplace_back(position, length);
        }
    } progress;
    g_World.AddObserver(&progress, WOR_MAINFRAME);
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "[SECTION " + std::to_string(i) + "]\n";
    LoadMap(text);
    g_World.RemoveObserver(&progress);
    ASSERT_EQ(progress.reports.size(), 2u);
    EXPECT_GT(progress.reports[0].first, 0);
    EXPECT_EQ(progress.reports[0].second, static_cast<int64_t>(text.size()));
    EXPECT_EQ(progress.reports[1], (std::pair<int64_t, int64_t>(0, 0)));
}
