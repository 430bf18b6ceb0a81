/*
 * Loads small map scripts into the shared g_World, changes the model in some tests, saves it, and
 * compares the saved text, the logged messages and the model with expected values. Scripts go in
 * with plain LF line ends and are expected back with CR LF, so Lines builds the expected text and
 * Body cuts off the banner before the two are compared. The tests pin down that untouched lines
 * keep their wording and place, while edits replace just the lines they concern. The later tests
 * cover loading: replacing the previous map, failed opens, refused records and progress reports.
 * Messages gather in m_log, so tests that provoke one after an earlier load clear it first.
 */
#include "world/worldfixture.h"

#include "world/clocationlabel.h"
#include "world/mapsettings.h"

#ifndef _WIN32
#include "support/filesizelimit.h"
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace {

// The banner ends in a bare "//" line and a blank line. A second blank line follows it in the
// saved text, which is why the expected bodies below begin with an empty string.
const char* const BANNER_END = "//\r\n\r\n";

// The saved text after the banner (the banner is checked on its own).
std::string Body(const std::string& saved)
{
    // The row of stars also starts with "//", but its line end does not follow directly, so the
    // search runs on to the bare "//" line.
    size_t end = saved.find(BANNER_END);
    // With no banner found the whole text is returned, so a comparison with the expected body
    // fails and shows what was saved.
    return end == std::string::npos ? saved : saved.substr(end + std::strlen(BANNER_END));
}

// Puts CR LF after each line, the last one included, so the result equals a saved body down to its
// final line end.
std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

} // namespace

using MapScriptSave = WorldTest;

// With nothing loaded, the save is six banner lines plus seven more: two blank lines, the two
// fixed section headers with a blank after each, and [EOF]. That gives the 13 lines checked here.
TEST_F(MapScriptSave, EmptyModelGivesBannerAndTheFixedSections)
{
    std::string saved = SaveMap();
    std::vector<std::string> lines;
    for (size_t start = 0; start < saved.size();) {
        size_t end = saved.find("\r\n", start);
        // This has to stop the test. If it went on without a line end, npos + 2 would wrap round
        // to 1 and the loop would start again near the beginning of the text.
        ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
        lines.push_back(saved.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 13u) << saved;
    EXPECT_EQ(lines[0], "//" + std::string(75, '*'));
    // Searching backwards from position 0 can match just at the start of the line, so a result of
    // 0 means that the line begins with this text.
    EXPECT_EQ(lines[1].rfind("// ", 0), 0u);
    EXPECT_NE(lines[1].find("TalmorMap"), std::string::npos) << "the credit names the program";
    for (int i : {2, 3})
        EXPECT_EQ(lines[i].rfind("// https://www.talmormap.example/", 0), 0u) << lines[i];
    // The two link lines share a prefix, so this catches the same link being written twice.
    EXPECT_NE(lines[2], lines[3]);
    EXPECT_EQ(lines[4], "//" + std::string(76, '*'));
    EXPECT_EQ(lines[5], "//");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.end()),
              (std::vector<std::string>{"", "", "[MoonGates]", "", "[Teleporters]", "", "[EOF]"}));
}

namespace {

// Keys of different kinds are mixed on purpose: tags between built-in keys, a map plane apart from
// the point, two rectangles and a flag value with a leading zero. A save that regrouped or
// reformatted keys would show up at once. The second region has no name in its header.
const char* const BRITAIN = "[AREA Britain]\n"
                            "TAG.A=y\nGROUP=Towns\nEVENTS=z\nDEFNAME=a_brit\nP=100,200\nMAPPLANE=2\n"
                            "RECT=10,10,20,20\nRECT=0,0,100,100\nFLAGS=04040\nCLASS=5\nTAG.b=x\nTAG.n=5\n"
                            "COLDCHANCE=5\nTYPE=3\n"
                            "[ROOM]\nRECT=300,300,310,320\n";

} // namespace

// The expected lines are the input lines in the same order. FLAGS stays 04040, and MAPPLANE=2
// keeps its own line rather than being folded into P, because neither value was changed after the
// load.
TEST_F(MapScriptSave, AnUntouchedRegionComesBackAsRead)
{
    ASSERT_TRUE(LoadMap(BRITAIN));
    EXPECT_EQ(Body(SaveMap()), Lines({"",
                                      "[AREA Britain]",
                                      "TAG.A=y",
                                      "GROUP=Towns",
                                      "EVENTS=z",
                                      "DEFNAME=a_brit",
                                      "P=100,200",
                                      "MAPPLANE=2",
                                      "RECT=10,10,20,20",
                                      "RECT=0,0,100,100",
                                      "FLAGS=04040",
                                      "CLASS=5",
                                      "TAG.b=x",
                                      "TAG.n=5",
                                      "COLDCHANCE=5",
                                      "TYPE=3",
                                      "",
                                      "[ROOM]",
                                      "RECT=300,300,310,320",
                                      "",
                                      "[MoonGates]",
                                      "",
                                      "[Teleporters]",
                                      "",
                                      "[EOF]"}));
}

// One edit of each kind is made to the same region, so that the saved text shows which lines an
// edit touches and that their unedited neighbours, such as EVENTS and TAG.b, stay where they were.
TEST_F(MapScriptSave, ChangedPartsAreWrittenInPlaceOfTheirFirstLine)
{
    ASSERT_TRUE(LoadMap(BRITAIN));
    CRegionLabel* britain = g_World.GetRegionHead();
    britain->SetClass(7);
    britain->SetFlags(REGFLAG_GUARDED | REGFLAG_NOMAGIC);
    // Just the first rectangle moves. It is written at the first RECT line, and the second,
    // 0,0,100,100, follows it unchanged.
    britain->GetRect(0) = CGRect(11, 11, 21, 21);
    // The new point carries its own plane, 3, so it is saved as P=1,2,0,3 and the separate
    // MAPPLANE=2 line disappears.
    britain->SetPoint(CPointMap(1, 2, 0, 3));
    // An empty group takes the GROUP line out instead of leaving "GROUP=" behind.
    britain->SetGroup("");
    britain->GetExtraKeys().SetKeyText("TAG.A", "new");
    // Setting an empty value removes the key, so TAG.n has no line in the save.
    britain->GetExtraKeys().SetKeyValue("TAG.n", "");
    // A key that was not in the script has no line to take over, so it goes after the last line
    // read, below TYPE=3.
    britain->GetExtraKeys().SetKeyText("TAG.NEW", "1");
    // The tail is the nameless room. A new type means a new header, and the empty name leaves
    // "[AREA ]" with its space, where the untouched header was "[ROOM]".
    g_World.GetRegionTail()->SetType(REGTYPE_AREA);
    EXPECT_EQ(Body(SaveMap()), Lines({"",
                                      "[AREA Britain]",
                                      "TAG.A=new",
                                      "EVENTS=z",
                                      "DEFNAME=a_brit",
                                      "P=1,2,0,3",
                                      "RECT=11,11,21,21",
                                      "RECT=0,0,100,100",
                                      "FLAGS=04001",
                                      "CLASS=7",
                                      "TAG.b=x",
                                      "COLDCHANCE=5",
                                      "TYPE=3",
                                      "TAG.NEW=1",
                                      "",
                                      "[AREA ]",
                                      "RECT=300,300,310,320",
                                      "",
                                      "[MoonGates]",
                                      "",
                                      "[Teleporters]",
                                      "",
                                      "[EOF]"}));
    ExpectSavesReachAFixedPoint();
}

// Sections of different kinds alternate, and records of one kind are split over several sections.
// Their places in the save must therefore come from the order read, not from the kind of record or
// its sector: 70,70 in sector 97 stays ahead of 5,11 in sector 0.
TEST_F(MapScriptSave, RecordsAndHeldSectionsComeBackInTheirPlaces)
{
    // Besides good records this holds lines the loader cannot use: "abc" under the moongates and a
    // second teleporter at 100,200. They must come back too, as must the text after [EOF]. Inside
    // [SPEECH] the blank line and the trailing tab are dropped, but the indent and the comment are
    // kept.
    const char* text = "text before the first section\n"
                       "[SPEECH]\n  ON=hello // greeting\n\n  line two\t\n"
                       "[LOCATION 5]\nDESCRIPTION=A\nPOINT=7000,10\nZ=1\n"
                       "[TELEPORTERS]\n70,70=20,20=in sector 97\n5,11=6,6\n"
                       "[moongates]\n1336,1997,0=East Shrine\nabc\n"
                       "[LOCATION 70000]\nPOINT=1,2\nDESCRIPTION=B\n"
                       "[Teleporters]\n100,20=1,1\n70,21=1,1=\n100,200,5=1,1\n100,200,-20=1,1\n"
                       "[LOCATION -1]\n"
                       "[BOOK 12]\nhello\n"
                       "[EOF]\n[AFTER]\nkept\n";
    ASSERT_TRUE(LoadMap(text));
    // Lines right above a header, with no blank line between, go with its section.
    std::string asRead = Lines({"",
                                "text before the first section",
                                "[SPEECH]",
                                "  ON=hello // greeting",
                                "  line two",
                                "",
                                "[LOCATION 5]",
                                "DESCRIPTION=A",
                                "POINT=7000,10",
                                "Z=1",
                                "",
                                "[TELEPORTERS]",
                                "70,70=20,20=in sector 97",
                                "5,11=6,6",
                                "",
                                "[moongates]",
                                "1336,1997,0=East Shrine",
                                "abc",
                                "",
                                "[LOCATION 70000]",
                                "POINT=1,2",
                                "DESCRIPTION=B",
                                "",
                                "[Teleporters]",
                                "100,20=1,1",
                                "70,21=1,1=",
                                "100,200,5=1,1",
                                "100,200,-20=1,1",
                                "",
                                "[LOCATION -1]",
                                "",
                                "[BOOK 12]",
                                "hello",
                                "",
                                "[EOF]",
                                "[AFTER]",
                                "kept"});
    EXPECT_EQ(Body(SaveMap()), asRead);

    // A changed teleporter is written in its place, a deleted one goes, a new one joins the last
    // teleporter section.
    g_World.FindTeleport(CPointMap(5, 11))->SetName("Renamed");
    // This removes the first line of the second teleporter section, so the check below sees that
    // section start with 70,21.
    g_World.DeleteTeleport(g_World.FindTeleport(CPointMap(100, 20)));
    ASSERT_NE(g_World.CreateNewTeleport(CPointMap(300, 300)), nullptr);
    std::string body = Body(SaveMap());
    EXPECT_NE(body.find("\r\n70,70=20,20=in sector 97\r\n5,11=6,6=Renamed\r\n"), std::string::npos) << body;
    // The searched text runs on to the [LOCATION -1] header, which proves that the new line closes
    // this section and was not put in a section of its own at the end.
    EXPECT_NE(body.find("\r\n[Teleporters]\r\n70,21=1,1=\r\n100,200,5=1,1\r\n100,200,-20=1,1\r\n300,300=300,300="
                        "\r\n\r\n[LOCATION -1]"),
              std::string::npos)
        << body;
    ExpectSavesReachAFixedPoint();
}

TEST_F(MapScriptSave, RegionsComeBackInTheOrderRead)
{
    ASSERT_TRUE(LoadMap("[AREA A]\nRECT=0,0,1,1\n[AREA B]\nRECT=2,2,3,3\n[ROOM C]\nRECT=4,4,5,5\n"));
    EXPECT_EQ(RegionNames(), "A,B,C");
    std::string first = SaveMap("first.scp");
    ASSERT_TRUE(g_World.LoadMapScript(m_dir.FilePath("first.scp").c_str()));
    EXPECT_EQ(RegionNames(), "A,B,C");
    // The files are compared whole, banner included, so nothing in the banner may differ from one
    // save to the next.
    EXPECT_EQ(SaveMap("second.scp"), first);
}

TEST_F(MapScriptSave, LinesComeBackWholeUpToTheReadersLimit)
{
    // The reader takes lines of up to 4095 bytes whole and longer ones in parts; a save keeps
    // both as the reader gave them.
    std::string held(4095, 'h');
    // 4099 bytes in total: the reader hands over 4095 of them and then "rest" as a line of its
    // own, and the save writes those two lines.
    std::string longer = std::string(4095, 'l') + "rest";
    ASSERT_TRUE(LoadMap("[HELD]\n" + held + "\n" + longer + "\n[AREA A]\nRECT=0,0,5,5\nTAG.long=" +
                        std::string(4000, 'v') + "\n"));
    std::string body = Body(SaveMap());
    EXPECT_NE(body.find("\r\n" + held + "\r\n"), std::string::npos);
    EXPECT_NE(body.find("\r\n" + std::string(4095, 'l') + "\r\nrest\r\n"), std::string::npos);
    EXPECT_NE(body.find("\r\nTAG.long=" + std::string(4000, 'v') + "\r\n"), std::string::npos);
    ExpectSavesReachAFixedPoint();
}

TEST_F(MapScriptSave, KeysSetByTheProgramReadBackAsWritten)
{
    // A value of blanks reads back as an empty value, a value too long for a line is cut, and a
    // key with a separator in it would split: each is written as it reads back.
    ASSERT_TRUE(LoadMap("[AREA A]\nRECT=0,0,5,5\nTAG.kept=1\n"));
    CVarDefArray& keys = g_World.GetRegionHead()->GetExtraKeys();
    keys.SetKeyText("TAG.blank", "   ");
    keys.SetKeyText("TAG.long", std::string(5000, 'v').c_str());
    keys.SetKeyText("TAG two", "x // y\nz");
    std::string body = Body(SaveMap());
    EXPECT_NE(body.find("\r\nTAG.kept=1\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find("\r\nTAG.blank\r\n"), std::string::npos) << body;
    // "TAG.long=" takes 9 of the 4095 bytes a line may have, so 4086 of the 5000 letters remain.
    EXPECT_NE(body.find("\r\nTAG.long=" + std::string(4095 - 9, 'v') + "\r\n"), std::string::npos);
    // The blank in the key becomes an underscore. In the value, "//" would start a comment and the
    // line break would end the line, so they become a single slash and a space.
    EXPECT_NE(body.find("\r\nTAG_two=x / y z\r\n"), std::string::npos) << body;
    ExpectSavesReachAFixedPoint();
}

TEST_F(MapScriptSave, NamesThatAHeaderCannotHoldAreWrittenWithANameKey)
{
    // Each of these would read back differently if written in the header alone.
    ASSERT_TRUE(LoadMap("[AREA,=x]\nRECT=0,0,5,5\n  [TAG=inner\n"
                        "[ROOM r]\nRECT=7,7,9,9\nNAME=a]b\n"));
    // Swapping the types forces new headers. Without a change the headers would be written as
    // read, and the names would not be put to the test.
    for (CRegionLabel* region = g_World.GetRegionHead(); region != nullptr; region = region->GetNext())
        region->SetType(region->IsRoom() ? REGTYPE_AREA : REGTYPE_ROOM);
    std::string body = Body(SaveMap());
    // The header gets the name without the character it cannot hold, and the NAME line right below
    // restores it: the first "=" of "NAME==x" separates key and value, and the second belongs to
    // the name.
    EXPECT_NE(body.find("\r\n[ROOM x]\r\nNAME==x\r\nRECT=0,0,5,5\r\n  [TAG=inner\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find("\r\n[AREA ab]\r\nNAME=a]b\r\nRECT=7,7,9,9\r\n"), std::string::npos) << body;
    ExpectSavesReachAFixedPoint();
    EXPECT_EQ(RegionNames(), "=x,a]b");
}

TEST_F(MapScriptSave, SaveReplacesTheFileOnlyWhenComplete)
{
    ASSERT_TRUE(LoadMap("[AREA A]\nRECT=0,0,1,1\n"));
    std::string old = "old contents\r\n";
    std::string target = m_dir.WriteFile("map.scp", old);

    // A folder that does not exist: reported as the script writer reports a file it cannot open.
    m_log.Clear();
    // The path has no extension, yet the expected message names map.scp: the extension is added
    // before the file is opened.
    EXPECT_FALSE(g_World.SaveMapScript(m_dir.FilePath("missing/map").c_str()));
    EXPECT_EQ(m_log.GetTexts(),
              std::vector<std::string>{"'" + m_dir.FilePath("missing/map.scp") + "' not found...\n"});
    EXPECT_EQ(m_log.GetLines()[0].level, LOGL_MISSING);
    m_log.Clear();
    EXPECT_FALSE(g_World.SaveMapScript(m_dir.FilePath("").c_str())) << "a path without a file title";
    EXPECT_EQ(m_log.GetCount(), 0) << "no message without a file title";

#ifndef _WIN32 // file size limits and permission bits are POSIX
    // A full disk: the file size limit makes the writes fail part way.
    for (int i = 0; i < 2000; ++i) {
        // The names alone come to 2000 times 54 bytes, over 100,000, so the save is sure to run
        // into the 4096-byte limit.
        CTeleport* teleport = g_World.CreateNewTeleport(CPointMap(1 + i, 1 + i));
        ASSERT_NE(teleport, nullptr);
        teleport->SetName("a name long enough to fill the disk we pretend to have");
    }
    CFileSizeLimit full(4096);
    ASSERT_TRUE(full.IsSet());
    bool savedFull = g_World.SaveMapScript(target.c_str());
    // The limit is lifted before the result is checked, and the good save at the end, far larger
    // than 4096 bytes, depends on that.
    full.Release();
    EXPECT_FALSE(savedFull);
    EXPECT_EQ(m_dir.ReadFile("map.scp"), old);

    // A folder, and a file, that cannot be written (not for a user whom permissions do not stop).
    std::string readOnly = m_dir.WriteFile("readonly.scp", old);
    // The folder stays writable here, so swapping in a new file would be possible. The save must
    // still respect the read-only mode of the file it would replace.
    chmod(readOnly.c_str(), 0444);
    if (access(readOnly.c_str(), W_OK) != 0) {
        EXPECT_FALSE(g_World.SaveMapScript(readOnly.c_str()));
        EXPECT_EQ(m_dir.ReadFile("readonly.scp"), old);
    }
    // Removed so that it does not add to the count of folder entries at the end.
    unlink(readOnly.c_str());
    std::string locked = m_dir.FilePath("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    std::string lockedTarget = m_dir.WriteFile("locked/map.scp", old);
    chmod(locked.c_str(), 0555);
    if (access(locked.c_str(), W_OK) != 0) {
        EXPECT_FALSE(g_World.SaveMapScript(lockedTarget.c_str()));
        EXPECT_EQ(m_dir.ReadFile("locked/map.scp"), old);
    }
    // Write permission is given back so that the folder and the file in it can be deleted
    // afterwards.
    chmod(locked.c_str(), 0755);
#endif

    // Nothing is left behind, and a good save replaces the file.
    EXPECT_TRUE(g_World.SaveMapScript(target.c_str()));
    EXPECT_NE(m_dir.ReadFile("map.scp"), old);
    int entries = 0;
    // The iterator does not go down into subfolders, so the "locked" folder counts as one entry
    // whatever it holds.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.GetPath())) {
        (void)entry;
        ++entries;
    }
#ifdef _WIN32
    EXPECT_EQ(entries, 2) << "in.scp and map.scp: no temporary file left";
#else
    EXPECT_EQ(entries, 3) << "in.scp, map.scp and the folder: no temporary file left";
#endif
}

// Saving and loading must add the same extension, or a path typed without one could be saved and
// then not found again.
TEST_F(MapScriptSave, ATitleWithoutExtensionGetsTheScriptExtension)
{
    EXPECT_TRUE(g_World.SaveMapScript(m_dir.FilePath("talmormap").c_str()));
    EXPECT_TRUE(m_dir.FileExists("talmormap.scp"));
    EXPECT_TRUE(g_World.LoadMapScript(m_dir.FilePath("talmormap").c_str()));
}

using MapScriptLoad = WorldTest;

TEST_F(MapScriptLoad, AFileThatCannotBeOpenedLeavesAnEmptyMap)
{
    // One region, one teleporter and one section of an unknown kind are loaded first, so that the
    // zero counts below show that the failed load emptied each of these lists.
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
    // Makes sure the first area really reached the farthest of its four sectors, without which the
    // check for leftovers there would prove nothing.
    ASSERT_EQ(g_World.GetSector(97).GetRegionCount(), 1);
    ASSERT_TRUE(LoadMap("[AREA Again]\nRECT=10,10,100,100\n[TELEPORTERS]\n15,15=50,50\n", "second.scp"));
    EXPECT_EQ(m_log.GetCount(), 0) << m_log.GetAllText();
    EXPECT_EQ(RegionNames(), "Again");
    for (int sector : {0, 1, 96, 97}) {
        ASSERT_EQ(g_World.GetSector(sector).GetRegionCount(), 1) << sector;
        EXPECT_STREQ(g_World.GetSector(sector).GetRegion(0)->GetName(), "Again") << sector;
    }
    // The point 25,25 lay inside the old room Small as well as the old area, so a leftover of
    // either could be found here in place of the new area.
    CRegionBase* found = CPointMap(25, 25, 0, 0).FindRegion(REGTYPE_AREA | REGTYPE_ROOM);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->GetName(), "Again");
    EXPECT_EQ(g_World.m_GroupList.GetCount(), 0);
    EXPECT_EQ(g_World.GetTeleportCount(), 1);
    ASSERT_NE(g_World.FindTeleport(CPointMap(15, 15, 0, 0)), nullptr);
    EXPECT_EQ(g_World.FindTeleport(CPointMap(15, 15, 0, 0))->GetDest().x, 50);
    // This source was in sector 97, apart from 15,15 in sector 0, so teleporters are checked for
    // leftovers in more than one sector.
    EXPECT_EQ(g_World.FindTeleport(CPointMap(70, 70, 0, 0)), nullptr);
}

TEST_F(MapScriptLoad, BadRecordsAreReportedAndReadingGoesOn)
{
    ASSERT_TRUE(LoadMap("[AREA A]\nRECT=0,0,10,10\n"
                        "[AREA Copy]\nRECT=0,0,10,10\n"
                        "[ROOM Stops]\nNAME=a\nONTRIGGER=x\nRECT=0,0,5,5\n"
                        "[TELEPORTERS]\n100,200,5=1,1\n100,200,-20=1,1\n100,200\n"
                        "[AREA B]\nRECT=20,20,30,30\n"));
    // Copy stays in the list although its rectangle was refused. The room goes by its NAME key, a,
    // not by the name in its header.
    EXPECT_EQ(RegionNames(), "A,Copy,a,B");
    // Messages come in script order. Teleporters conflict on x and y alone, as heights 5 and -20
    // do not keep them apart, and the line without a destination gives two messages.
    EXPECT_EQ(m_log.GetTexts(),
              (std::vector<std::string>{"Conflicting region! 'Copy' RECT=0,0,10,10 with 'A'\n",
                                        "Conflicting teleport 100,200,-20!\n",
                                        "Bad CTeleport Def\n", "CTeleport bad coords -1,-1\n"}));
    // Of the three teleporter lines just 100,200,5 is kept: the second conflicts with it and the
    // third does not read.
    EXPECT_EQ(g_World.GetTeleportCount(), 1);
}

// 300 sections pass the 256 mark once and stay below 512, so one report comes during the load and
// one at its end.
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
    // The observer is a local object and g_World outlives it, so it is taken off before the first
    // check that could leave the test early.
    g_World.RemoveObserver(&progress);
    ASSERT_EQ(progress.reports.size(), 2u);
    EXPECT_GT(progress.reports[0].first, 0);
    EXPECT_EQ(progress.reports[0].second, static_cast<int64_t>(text.size()));
    // A position and length of zero mark the end of the load.
    EXPECT_EQ(progress.reports[1], (std::pair<int64_t, int64_t>(0, 0)));
}
