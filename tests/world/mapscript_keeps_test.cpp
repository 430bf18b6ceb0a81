// What a save keeps of a script written by hand: pairs of an input script and the script saved from
// it (after an optional change through the document), with the lines the load logs.
#include "world/worldfixture.h"

#include "world/cmapscriptwriter.h"

#include <cstring>
#include <functional>

namespace {

// The saved text after the program's banner, with "\n" for the line ends.
std::string SavedBody(const std::string& saved)
{
    // The banner ends with an empty comment line and a blank line. Text without that mark is
    // returned whole, so a missing banner shows up as a difference.
    const char* bannerEnd = "//\r\n\r\n";
    size_t end = saved.find(bannerEnd);
    std::string body = end == std::string::npos ? saved : saved.substr(end + std::strlen(bannerEnd));
    std::string text;
    for (size_t i = 0; i < body.size(); ++i) {
        // A carriage return is dropped just before a line feed; one standing alone stays in the
        // text and fails the comparison.
        if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n')
            continue;
        text += body[i];
    }
    return text;
}

// The region of that name; a region of no document (and a failure) when there is none.
CRegionLabel* Region(const char* name)
{
    for (CRegionLabel* region = g_World.GetRegionHead(); region != nullptr; region = region->GetNext()) {
        if (std::strcmp(region->GetName(), name) == 0)
            return region;
    }
    // ADD_FAILURE does not stop the test, so the caller goes on to use the returned pointer. It
    // therefore gets a real region with a rectangle instead of null.
    ADD_FAILURE() << "no region " << name;
    static CRegionLabel s_none(REGTYPE_AREA, "none");
    s_none.AddRectChecked(CGRect(0, 0, 1, 1));
    return &s_none;
}

// One row of GoldenPairs: the input is loaded, the log compared, the change made, and the saved
// text compared with what is expected.
struct CGoldenCase
{
    const char* behaviour;
    const char* input;                // laid out as a save lays it out: a blank line before each header
    std::function<void()> change;     // made through the document before the save, when given
    const char* saved;                // null: the input itself; the fixed sections and "[EOF]" follow
    // The exact lines logged by the load, in order. What the change or the save logs is not
    // compared with them.
    std::vector<std::string> log;
};

// Added to an expected text that has no "[EOF]" of its own. A case that brings its own
// teleporters, moongates or ending must therefore spell out its whole tail in the saved text.
const char* const FIXED_TAIL = "\n[MoonGates]\n\n[Teleporters]\n\n[EOF]\n";

} // namespace

using MapScriptKeeps = WorldTest;

TEST_F(MapScriptKeeps, GoldenPairs)
{
    const CGoldenCase cases[] = {
        {"regions on different map planes do not conflict",
         "\n[AREA Level1]\nRECT=100,100,200,200\nMAPPLANE=1\n"
         "\n[AREA Level2]\nRECT=100,100,200,200\nMAPPLANE=2\n",
         nullptr, nullptr, {}},
        {"a region on every plane conflicts as before, and is kept in its place",
         "\n[AREA Level1]\nRECT=100,100,200,200\nMAPPLANE=1\n"
         "\n[AREA All]\nRECT=100,100,200,200\nMAPPLANE=255\n"
         "\n[AREA After]\nRECT=0,0,5,5\n",
         nullptr, nullptr, {"Conflicting region! 'All' RECT=100,100,200,200 with 'Level1'\n"}},
        {"a copy further down the sector is refused, kept and saved in its place",
         "\n[AREA Z]\nRECT=0,0,30,5\n\n[AREA Bank]\nRECT=15,15,18,18\n"
         "\n[AREA X]\nRECT=0,0,1,1\nRECT=10,10,20,20\n\n[AREA Bank copy]\nRECT=15,15,18,18\n",
         nullptr, nullptr, {"Conflicting region! 'Bank copy' RECT=15,15,18,18 with 'Bank'\n"}},
        {"a region without a usable rectangle is kept and reported by name",
         "\n[AREA OnlyP]\nP=5,6\n\n[ROOM Nothing]\nRect=\n",
         nullptr, nullptr,
         {"Region without a rectangle! 'OnlyP'\n", "Bad rect! 'Nothing' RECT= is not four numbers\n",
          "Region without a rectangle! 'Nothing'\n"}},
        {"weather keys stay in place with their text when the region changes",
         "\n[AREA Rainy]\nRAINCHANCE=30\nRECT=0,0,50,50\nCOLDCHANCE=010\nTYPE=w_snow\n",
         [] { Region("Rainy")->GetRect(0) = CGRect(0, 0, 60, 60); },
         "\n[AREA Rainy]\nRAINCHANCE=30\nRECT=0,0,60,60\nCOLDCHANCE=010\nTYPE=w_snow\n", {}},
        {"extra keys keep their text, repeated keys every line, empty values their key",
         "\n[AREA Home]\nRECT=0,0,50,50\nTAG.HOME=2065,1377\nTAG.LEVEL=10\nEVENTS=e_one\nEVENTS=e_two\n"
         "TITLE=\nRESOURCES=10 i_ore\n",
         [] { Region("Home")->SetClass(4); },
         "\n[AREA Home]\nRECT=0,0,50,50\nTAG.HOME=2065,1377\nTAG.LEVEL=10\nEVENTS=e_one\nEVENTS=e_two\n"
         "TITLE=\nRESOURCES=10 i_ore\nCLASS=4\n",
         {}},
        {"a RECT that is not four numbers is reported, not linked, and saved back unchanged",
         "\n[AREA Zone]\nRECT=5271 1160 22 5280 1167 22\nRECT=10,10,20,20\n",
         [] { Region("Zone")->GetRect(0) = CGRect(10, 10, 30, 30); },
         "\n[AREA Zone]\nRECT=5271 1160 22 5280 1167 22\nRECT=10,10,30,30\n",
         {"Bad rect! 'Zone' RECT=5271 1160 22 5280 1167 22 is not four numbers\n"}},
        {"a RECT beyond the map's edge is reported with its text, and saved back unchanged",
         "\n[AREA Far]\nRECT=7000,0,7100,10\nRECT=1,1,5,5\n", nullptr, nullptr,
         {"Bad rect! 'Far' RECT=7000,0,7100,10 lies outside the map\n"}},
        {"only the key ON opens the trigger part, which stays after every key",
         "\n[AREA Doors]\nRECT=0,0,5,5\nONE=1\nTAG.after=x\nON=@Enter\nSAY hello // greeting\nRECT=9,9,9,9\n",
         [] { Region("Doors")->SetFlags(REGFLAG_GUARDED); },
         "\n[AREA Doors]\nRECT=0,0,5,5\nONE=1\nTAG.after=x\nFLAGS=04000\nON=@Enter\nSAY hello // greeting\n"
         "RECT=9,9,9,9\n",
         {}},
        {"parts changed so that they read the same run together are still written as changed",
         "\n[AREA Town]\nRECT=0,0,5,5\nDEFNAME=r_ab\nGROUP=x\n",
         [] {
             // Before, the two values run together as r_ab + x = r_abx; after, as r_a + bx =
             // r_abx. Comparing the joined text would miss the change, so each part has to be
             // compared by itself.
             Region("Town")->SetDefName("r_a");
             Region("Town")->SetGroup("bx");
         },
         "\n[AREA Town]\nRECT=0,0,5,5\nDEFNAME=r_a\nGROUP=bx\n", {}},
        {"FLAGS=0x4000 reads as 0 with a warning, and its line stays",
         "\n[AREA Town]\nRECT=0,0,50,50\nFLAGS=0x4000\n", nullptr, nullptr,
         {"Region 'Town' FLAGS=0x4000 reads as 0: hexadecimal is written with a leading zero (04000)\n"}},
        {"only ASCII white space is trimmed: byte 0xA0 is a letter",
         "\n[AREA Zlat\xa0]\nRECT=0,0,5,5\nTAG.x=\xa0value\xa0\n",
         [] { Region("Zlat\xa0")->SetType(REGTYPE_ROOM); },
         "\n[ROOM Zlat\xa0]\nRECT=0,0,5,5\nTAG.x=\xa0value\xa0\n", {}},
        {"the map plane stays when P is missing or does not read",
         "\n[AREA Cellar]\nMAPPLANE=2\nRECT=0,0,10,10\n\n[AREA Attic]\nMAPPLANE=3\nP=bad\nRECT=0,0,10,10\n",
         [] {
             // The change here only looks. Without a readable P the point is the middle of
             // 0,0,10,10, which is 5,5, and it keeps the plane from MAPPLANE. Nothing is altered,
             // so the input itself is expected back.
             EXPECT_EQ(Region("Cellar")->GetPoint(), CPointMap(5, 5, 0, 2));
             EXPECT_EQ(Region("Attic")->GetPoint(), CPointMap(5, 5, 0, 3));
         },
         nullptr, {}},
        {"sections come back in the order read, records made since after them",
         "\n[TELEPORTERS]\n10,10=20,20\n\n[ROOM B]\nRECT=0,0,5,5\n\n[SPEECH x]\nhello\n"
         "\n[AREA A]\nRECT=10,10,20,20\n\n[MOONGATES]\n100,100=Gate\n\n[LOCATION 1]\nPOINT=1,1\n",
         [] { g_World.CreateNewRegion(REGTYPE_AREA, CPointMap(30, 30), CPointMap(40, 40)); },
         "\n[TELEPORTERS]\n10,10=20,20\n\n[ROOM B]\nRECT=0,0,5,5\n\n[SPEECH x]\nhello\n"
         "\n[AREA A]\nRECT=10,10,20,20\n\n[MOONGATES]\n100,100=Gate\n\n[LOCATION 1]\nPOINT=1,1\n"
         "\n[AREA New Area]\nRECT=30,30,40,40\nP=35,35\n\n[EOF]\n",
         {}},
        {"a teleporter renamed and named back is written as read again",
         "\n[TELEPORTERS]\n10,10,0=20,20,0=Door\n11,11,0=21,21,0=Hall\n",
         [] {
             // The name ends up as it was read, so the line must return exactly as typed, with its
             // ",0" heights. The other teleporter really changes and is written afresh, which
             // drops the zero heights: 11,11=21,21=Hall 2.
             CTeleport* door = g_World.FindTeleport(CPointMap(10, 10));
             door->SetName("Gate");
             door->SetName("Door");
             g_World.FindTeleport(CPointMap(11, 11))->SetName("Hall 2");
         },
         "\n[TELEPORTERS]\n10,10,0=20,20,0=Door\n11,11=21,21=Hall 2\n\n[MoonGates]\n\n[EOF]\n", {}},
        {"comments stay where they were when a rectangle changes",
         "// Shard map, kept by hand\nold notes\n"
         "\n// ---- Towns ----\n[AREA Britain] // the capital\n// two halves\nRECT=0,0,50,50 // west\n"
         "RECT=50,0,100,50   // east\n// rules\nGUARDED=1\n"
         "\n// teleporters\n[TELEPORTERS]\n// the bank\n10,10=20,20 // front door\n"
         "\n// the end\n[EOF] // done\nafter the end\n\n  kept as it was\n",
         [] { Region("Britain")->GetRect(1) = CGRect(50, 0, 120, 50); },
         "// Shard map, kept by hand\nold notes\n"
         "\n// ---- Towns ----\n[AREA Britain] // the capital\n// two halves\nRECT=0,0,50,50 // west\n"
         "RECT=50,0,120,50   // east\n// rules\nGUARDED=1\n"
         "\n// teleporters\n[TELEPORTERS]\n// the bank\n10,10=20,20 // front door\n"
         "\n[MoonGates]\n\n// the end\n[EOF] // done\nafter the end\n\n  kept as it was\n",
         {}},
    };
    for (const CGoldenCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        // The cases share one log and one document. The log is emptied here by hand, while the
        // load replaces what the case before left in the document.
        m_log.Clear();
        ASSERT_TRUE(LoadMap(c.input));
        EXPECT_EQ(m_log.GetTexts(), c.log);
        // Runs after the log is compared, so messages caused by the change cannot upset the
        // expected load log.
        if (c.change)
            c.change();
        std::string expected = c.saved ? c.saved : c.input;
        // The search looks at the expected text, not the saved one. An "[EOF]" anywhere in it,
        // even in a comment or a name, would keep the tail from being added.
        if (expected.find("[EOF]") == std::string::npos)
            expected += FIXED_TAIL;
        EXPECT_EQ(SavedBody(SaveMap()), expected);
        m_log.Clear();
        ExpectSavesReachAFixedPoint();
    }
}

// A region refused for a conflict stays in the region list, so that it can be saved, but no sector
// holds it and lookups by point do not find it.
TEST_F(MapScriptKeeps, ARefusedRegionIsInNoSectorButStaysInTheDocument)
{
    ASSERT_TRUE(LoadMap("[AREA Big]\nRECT=0,0,200,100\n[AREA Copy]\nRECT=0,0,200,100\n"
                        "[AREA Upstairs]\nRECT=0,0,200,100\nMAPPLANE=1\n"));
    EXPECT_EQ(RegionNames(), "Big,Copy,Upstairs");
    CRegionLabel* copy = g_World.GetRegionHead()->GetNext();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetLinkedSectorCount(), 0);
    // Sectors are 64 tiles wide and high, 96 to a row. The rectangle 0,0,200,100 reaches columns 0
    // to 3 (199 / 64 = 3) and rows 0 and 1 (99 / 64 = 1), which gives sectors 0 to 3 and 96 to 99.
    for (int sector : {0, 1, 2, 3, 96, 97, 98, 99}) {
        const CWorldSector& held = g_World.GetSector(sector);
        // The two are Big and Upstairs. Upstairs has the same rectangle but lies on plane 1, so it
        // does not conflict with Big.
        ASSERT_EQ(held.GetRegionCount(), 2) << sector;
        for (int i = 0; i < held.GetRegionCount(); ++i)
            EXPECT_NE(held.GetRegion(i), copy) << sector;
    }
    EXPECT_STREQ(CPointMap(5, 5, 0, 0).FindRegion(REGTYPE_ANY)->GetName(), "Big");
    EXPECT_STREQ(CPointMap(5, 5, 0, 1).FindRegion(REGTYPE_ANY)->GetName(), "Upstairs");
    // Deleting must also work for a region that is linked to no sector.
    g_World.DeleteRegion(copy);
    EXPECT_EQ(RegionNames(), "Big,Upstairs");
}

// Text with line ends, comment marks and section headers must not turn into structure when the
// script is read again. The setters clean it at once, as the checks before the save show, so the
// document already holds what the reload will give.
TEST_F(MapScriptKeeps, HostileTextTypedIntoTheProgramReadsBackAsCleaned)
{
    ASSERT_TRUE(LoadMap("[AREA Plain]\nRECT=0,0,10,10\n[TELEPORTERS]\n10,10=20,20=Door\n"));
    CRegionLabel* region = g_World.GetRegionHead();
    // The carriage return and the line feed each become a space, which leaves two in a row, and
    // the double slash becomes a single one. The brackets stay.
    region->SetName("Evil\r\nName] // [EOF]");
    region->SetDefName("a_def\n[AREA injected]");
    region->SetGroup("Group // comment");
    region->GetExtraKeys().SetKeyText("TAG.note", "line one\n[EOF]\nline // two");
    CRegionLabel* made = g_World.CreateNewRegion(REGTYPE_ROOM, CPointMap(20, 20), CPointMap(30, 30));
    ASSERT_NE(made, nullptr);
    // Brackets, commas and equals signs at the start of a name are kept as they are and must read
    // back unchanged.
    made->SetName("] ,=Room");
    g_World.FindTeleport(CPointMap(10, 10))->SetName("Door\n[ROOM x]");

    EXPECT_STREQ(region->GetName(), "Evil  Name] / [EOF]");
    // Taking out the first ] brings two slashes together, a//b, so the slashes have to be reduced
    // after the brackets are gone. The space left at the end is trimmed as well.
    EXPECT_EQ(CMapScriptWriter::CleanName("a/]/b ]"), "a/b") << "no comment is left where a ] went";
    EXPECT_EQ(region->GetDefName(), "a_def [AREA injected]");
    EXPECT_EQ(region->GetGroup()->GetName(), "Group / comment");
    std::string first = SaveMap("hostile.scp");
    ASSERT_TRUE(g_World.LoadMapScript(m_dir.FilePath("hostile.scp").c_str()));
    EXPECT_EQ(m_log.GetCount(), 0) << m_log.GetAllText();
    EXPECT_EQ(RegionNames(), "Evil  Name] / [EOF],] ,=Room");
    // Fetched again because the load has replaced the records; the old pointer must not be used
    // past this point.
    region = g_World.GetRegionHead();
    EXPECT_EQ(region->GetDefName(), "a_def [AREA injected]");
    EXPECT_EQ(region->GetGroup()->GetName(), "Group / comment");
    // A count of one shows that no line of the tag's text was read as a key of its own.
    ASSERT_EQ(region->GetExtraKeys().GetCount(), 1);
    EXPECT_STREQ(region->GetExtraKeys()[0]->GetValStr(), "line one [EOF] line / two");
    EXPECT_EQ(g_World.FindTeleport(CPointMap(10, 10))->GetName(), "Door [ROOM x]");
    // Together with the two region names above, this shows that the header inside the teleporter's
    // name opened no section.
    EXPECT_EQ(g_World.GetTeleportCount(), 1);
    EXPECT_EQ(SaveMap("again.scp"), first);
}

namespace {

// A hand-kept shard script of 600 regions in the spirit of the real ones: comment blocks and end of
// line comments, regions on map planes, weather keys, tags with numbers and commas, repeated
// events, six-number rectangles, trigger parts, and other sections between the regions.
std::string ShardScript()
{
    std::string text = "// Shard map script, kept by hand since the first season\n// do not reorder\n\n";
    for (int i = 0; i < 600; ++i) {
        // Forty columns 150 apart and fifteen rows 250 apart. The rectangles are 100 by 200, so
        // they never touch, and the last one ends at 5950,3700, inside the map of 6144 by 4096. A
        // wider step or more regions would need checking against that edge.
        int x = (i % 40) * 150;
        int y = (i / 40) * 250;
        std::string name = (i % 7 == 0 ? "Dungeon level " : "Town ") + std::to_string(i);
        if (i % 10 == 0)
            text += "// ---- block " + std::to_string(i / 10) + " ----\n";
        text += std::string(i % 5 == 0 ? "[ROOM " : "[AREA ") + name + "]" + (i % 9 == 0 ? " // old name" : "") + "\n";
        text += "RECT=" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + 100) + "," +
                std::to_string(y + 200) + (i % 4 == 0 ? "   // main" : "") + "\n";
        // Six numbers with spaces are not a usable rectangle. Such a line is reported by the load
        // and must still come back as typed.
        if (i % 6 == 0)
            text += "RECT=" + std::to_string(x + 1) + " " + std::to_string(y + 1) + " 0 " +
                    std::to_string(x + 5) + " " + std::to_string(y + 5) + " 0\n";
        // The map plane is given in one of two ways, by its own key or as the fourth number of P,
        // never by both in one region.
        if (i % 7 == 0)
            text += "MAPPLANE=" + std::to_string(1 + i % 3) + "\n";
        else if (i % 3 == 0)
            text += "P=" + std::to_string(x + 50) + "," + std::to_string(y + 50) + ",0," + std::to_string(i % 4) + "\n";
        // The zero in front marks a hexadecimal number. Since i is even here, the values are
        // 04000, 04002, 04004 and 04006.
        if (i % 2 == 0)
            text += "// rules\nFLAGS=0" + std::to_string(4000 + i % 8) + "\n";
        // A key with no equals sign at all, beside one with the value 0.
        if (i % 11 == 0)
            text += "GUARDED\nMAGIC=0\n";
        text += "GROUP=Group " + std::to_string(i % 13) + "\n";
        text += "TAG.HOME=" + std::to_string(2000 + i) + "," + std::to_string(1300 + i) + "\nTAG.LEVEL=" +
                std::to_string(i % 30) + "\n";
        // The leading zero, as in COLDCHANCE=03, would be lost if the value were written back from
        // a number.
        if (i % 3 == 0)
            text += "RAINCHANCE=" + std::to_string(i % 100) + "\nCOLDCHANCE=0" + std::to_string(i % 50) +
                    "\nTYPE=w_" + std::to_string(i % 4) + "\n";
        text += "EVENTS=e_region\nEVENTS=e_" + std::to_string(i % 5) + "\nTITLE=\n";
        // Has to come last in the section: from the ON line onwards the text belongs to the
        // trigger part, and keys after it would no longer be read as the region's own.
        if (i % 8 == 0)
            text += "ON=@Enter\nSAY Welcome to " + name + " // greeting\n";
        // True for 49, 99 and so on up to 599, so twelve times. With 25 doors each that makes 300
        // teleporters, a number a later test counts on.
        if (i % 50 == 49) {
            text += "\n[TELEPORTERS]\n// doors of block " + std::to_string(i / 50) + "\n";
            for (int t = 0; t < 25; ++t)
                text += std::to_string(x + t + 1) + "," + std::to_string(y + 1) + ",0=" + std::to_string(x + t + 1) +
                        "," + std::to_string(y + 220) + ",5=door " + std::to_string(t) + "\n";
            text += "\n[LOCATION " + std::to_string(i) + "]\nPOINT=" + std::to_string(x) + "," + std::to_string(y) +
                    "\nDESCRIPTION=Square " + std::to_string(i) + "\n";
            text += "\n[SPEECH s" + std::to_string(i) + "]\nON=hello // greeting\nSAY hello\n";
        }
        text += "\n";
    }
    text += "[MOONGATES]\n1336,1997,0=East Shrine\n\n// end of the regions\n[EOF]\nnotes after the end\n";
    return text;
}

// What the README says a save of an untouched script changes: the banner in front, CR LF line
// ends, one blank line before each section header (above the comment lines that lead to it) and
// no other blank line, but for the one after the text before the first section.
std::string AsTheReadmeSaysASaveWritesIt(const std::string& input, const std::string& banner)
{
    // Comment lines are held back until the line after them is known, because the blank line of a
    // header goes above the comments leading to it. "// block" followed by "[AREA A]" comes out as
    // a blank line, the comment, then the header.
    std::string out = banner;
    std::string comments;
    bool preamble = true;
    for (size_t start = 0; start < input.size();) {
        // Each line up to "[EOF]" must end in a line feed, as the scripts built here do. Without
        // one, end + 1 would wrap round to 0 and the walk would start again.
        size_t end = input.find('\n', start);
        std::string line = input.substr(start, end - start);
        start = end + 1;
        if (line.empty()) {
            // Up to the first blank line, comments are the text before the first section and are
            // written out. Later on a blank line discards the comments held; the scripts built
            // here have none in that place.
            if (preamble)
                out += comments;
            comments.clear();
            preamble = false;
        } else if (line.rfind("//", 0) == 0) {
            comments += line + "\r\n";
        } else {
            if (line[0] == '[')
                out += "\r\n";
            out += comments + line + "\r\n";
            comments.clear();
            // The "[EOF]" line ends the walk. Exactly one line after it is copied, which fits the
            // single line of notes at the end of the script.
            if (line == "[EOF]")
                return out + input.substr(start, input.find('\n', start) - start) + "\r\n";
        }
    }
    return out;
}

std::vector<std::string> CrLfLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        // For a last line without a line end the count is huge and substr stops at the end of the
        // text. Text that ends in CR LF gives no extra empty line, while blank lines in between
        // are kept as empty strings.
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

} // namespace

TEST_F(MapScriptKeeps, ASixHundredRegionScriptComesBackAsWritten)
{
    std::string input = ShardScript();
    ASSERT_TRUE(LoadMap(input));
    EXPECT_EQ(g_World.m_RegionList.GetCount(), 600);
    std::string first = SaveMap("first.scp");
    ASSERT_TRUE(g_World.LoadMapScript(m_dir.FilePath("first.scp").c_str()));
    std::string second = SaveMap("second.scp");
    // Compared as a bool, so a failure does not print two whole files.
    EXPECT_TRUE(second == first) << "a save of a loaded save is the same file";

    // The mark is six characters long, so the cut falls after the blank line. The banner is taken
    // from the save itself: its wording is not checked here.
    std::string banner = first.substr(0, first.find("//\r\n\r\n") + 6);
    std::string expected = AsTheReadmeSaysASaveWritesIt(input, banner);
    // Compared line by line, so that a failure names the first line that differs.
    std::vector<std::string> want = CrLfLines(expected);
    std::vector<std::string> got = CrLfLines(first);
    for (size_t i = 0; i < want.size() && i < got.size(); ++i)
        ASSERT_EQ(got[i], want[i]) << "line " << i + 1;
    // The loop stops at the shorter of the two lists, so lines missing or added at the end are
    // caught here.
    EXPECT_EQ(got.size(), want.size());

    // One changed rectangle is one changed line.
    CRegionLabel* region = Region("Town 123");
    // Region 123 stands in column 3 and row 3, hence the old 450,750,550,950. It also has a P
    // line, which must stay although the point now lies outside the new rectangle.
    region->GetRect(0) = CGRect(10, 10, 20, 20);
    std::vector<std::string> changedLines = CrLfLines(SaveMap("changed.scp"));
    // Needed before the loop, which uses one index for both lists.
    ASSERT_EQ(changedLines.size(), got.size());
    std::vector<std::string> differing;
    for (size_t i = 0; i < got.size(); ++i) {
        if (changedLines[i] != got[i])
            differing.push_back(got[i] + " -> " + changedLines[i]);
    }
    EXPECT_EQ(differing, std::vector<std::string>{"RECT=450,750,550,950 -> RECT=10,10,20,20"});
}

TEST_F(MapScriptKeeps, AScriptOfManyWriteBlocksComesBackAsWritten)
{
    // Written in blocks, each on the file while the next is composed: lines of every length from
    // nothing to hundreds of characters, with and without end comments, fall on every block edge.
    std::string doors = "\n// doors of the long road\n[TELEPORTERS]\n";
    for (int t = 0; t < 24000; ++t) {
        // Comment lines of 0 to 699 letters, one before every ninth door, so that line lengths do
        // not settle into a short pattern.
        if (t % 9 == 0)
            doors += "//" + std::string(static_cast<size_t>(t * 37 % 700), 'c') + "\n";
        // The 24000 sources are distinct: x runs from 100 to 4099 on each of the rows 3500 to
        // 3505. The shard script has doors on row 3501 too, but from x = 5851 on. The first door
        // has both an empty name and an empty end comment, and the zeros before the numbers must
        // come back as typed.
        doors += std::to_string(100 + t % 4000) + "," + std::to_string(3500 + t / 4000) + "=0" +
                 std::to_string(200 + t % 3000) + ",0" + std::to_string(3100 + t / 4000) + ",5=" +
                 std::string(static_cast<size_t>(t * 13 % 300), 'n') +
                 (t % 4 == 0 ? " //" + std::string(static_cast<size_t>(t % 41), 'e') : "") + "\n";
    }
    std::string input = ShardScript();
    // The shard script already ends its last region with a blank line, so the first line feed of
    // the doors is cut off; the one added keeps a blank line before the moongates.
    input.insert(input.find("[MOONGATES]"), doors.substr(1) + "\n");
    ASSERT_TRUE(LoadMap(input));
    ASSERT_EQ(g_World.GetTeleportCount(), 12 * 25 + 24000);
    std::string saved = SaveMap();
    // More than 4 MiB, so that the save is long enough to be written in many blocks. Shortening
    // the lines or lowering the number of doors could bring it below that.
    ASSERT_GT(saved.size(), size_t(4) << 20);
    std::string banner = saved.substr(0, saved.find("//\r\n\r\n") + 6);
    std::vector<std::string> want = CrLfLines(AsTheReadmeSaysASaveWritesIt(input, banner));
    std::vector<std::string> got = CrLfLines(saved);
    for (size_t i = 0; i < want.size() && i < got.size(); ++i)
        ASSERT_EQ(got[i], want[i]) << "line " << i + 1;
    EXPECT_EQ(got.size(), want.size());
}
