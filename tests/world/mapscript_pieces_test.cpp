// A map script read in pieces at once, the regions made with their pieces, must load as a reading
// from start to end that makes each record in turn does: the same records in the same order, the
// same sector contents and groups, the same messages in the same order, the same progress, line
// numbers and saved bytes, wherever the script is cut.
#include "world/worldfixture.h"

#include "support/mappedfiles.h"
#include "support/unprivileged.h"

#include "world/clocationlabel.h"
#include "world/cmapscriptpiece.h"

#ifndef _WIN32
#include "support/nonewthreads.h"
#endif

#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Everything a load leaves that a reader of the model or of its save can see.
struct CLoadResult
{
    std::vector<std::string> log;
    std::vector<std::string> progress;
    std::string model;
    std::string saved;
};

class CProgressRecorder : public CWorldObserver
{
public:
    void OnLoadProgress(int64_t position, int64_t length) override
    {
        m_calls.push_back(std::to_string(position) + "/" + std::to_string(length));
    }
    std::vector<std::string> m_calls;
};

std::string DescribeModel()
{
    std::string text;
    for (const CRegionLabel* region = g_World.GetRegionHead(); region != nullptr; region = region->GetNext()) {
        text += "region " + std::string(region->GetName()) + " line " +
                std::to_string(region->GetReadText() ? region->GetReadText()->GetText().GetHeaderLineNumber() : -1) +
                " serial " +
                std::to_string(region->GetReadText() ? region->GetReadText()->GetText().GetSerial() : -1) +
                " flags " + std::to_string(region->GetFlags()) + " class " + std::to_string(region->GetClass()) +
                " point " + region->GetPoint().FormatText() + " rects " +
                std::to_string(region->GetRectCount()) + " extra " + std::to_string(region->GetExtraKeys().GetCount()) +
                " group " + (region->GetGroup() ? region->GetGroup()->GetName().GetPtr() : "-") + " of class " +
                std::to_string(region->GetGroup() ? region->GetGroup()->GetClass() : 0) +
                (region->GetReadText() && region->GetReadText()->Matches(*region) ? " as read" : "") + "\n";
    }
    for (int i = 0; i < SECTOR_QTY; ++i) {
        const CWorldSector& sector = g_World.GetSector(i);
        for (int j = 0; j < sector.GetRegionCount(); ++j)
            text += "sector " + std::to_string(i) + " region " + sector.GetRegion(j)->GetName() + "\n";
        for (int j = 0; j < sector.m_Teleports.GetCount(); ++j) {
            const CTeleport& teleport = *sector.m_Teleports[j];
            text += "sector " + std::to_string(i) + " teleport " + teleport.GetSource().FormatText() + "=" +
                    teleport.GetDest().FormatText() + "=" + teleport.GetName().GetPtr() + " line " +
                    std::to_string(g_World.GetReadLineNumber(teleport)) + "\n";
        }
    }
    for (const CMoonGate* gate : g_World.m_MoonGates)
        text += "moongate " + std::string(gate->GetPoint().FormatText()) + "=" + gate->GetName().GetPtr() + "\n";
    for (const CLocationLabel* location = g_World.GetLocationHead(); location != nullptr;
         location = location->GetNext())
        text += "location " + std::to_string(location->GetID()) + " " + location->GetDescription().GetPtr() +
                " at " + location->GetPoint().FormatText() + " keys " +
                std::to_string(location->GetExtraKeys().GetCount()) + " line " +
                std::to_string(location->GetReadLineNumber()) + "\n";
    for (const CScriptSectionUnk* held : g_World.m_OtherSections)
        text += "held " + std::string(held->GetName()) + " lines " + std::to_string(held->GetText().GetLineCount()) + "\n";
    for (int i = 0; i < g_World.GetListSectionCount(); ++i)
        text += "list " + std::string(g_World.GetListSection(i).GetName()) + " lines " +
                std::to_string(g_World.GetListSection(i).GetText().GetLineCount()) + "\n";
    return text;
}

// A script written by hand, and badly: mixed-case headers, comments everywhere, blank lines and
// white space, CR LF line ends, records refused by the linking, lines that do not read, several
// teleporter sections (the last one long, so that it is cut inside), text before the first
// section and after "[EOF]", and enough sections for progress to be reported.
std::string MessyScript()
{
    std::string text = "// Shard map, kept by hand\r\nstray notes before any section\r\n// more notes\r\n\r\n"
                       "// the town\r\n[Area Town]   // the first\r\nRECT=0,0,100,100\r\n// the point\r\n"
                       "  P=50,50,0\r\nGROUP=Land\r\nTAG.X=1 // a tag\r\nON=@Enter\r\nSAY hi\r\n\r\n"
                       "[room Town Bank]\nRECT=10,10,20,20\nFLAGS=0x4000\nRECT=not a rect\nDEFNAME=r_bank\n\n"
                       "[AREA Bank Copy]\nRECT=10,10,20,20\n\n[AREA NoRect]\nP=1,2\n\n"
                       // Groups joined before and after the class is set, left for another,
                       // and keys whose values are expressions, hexadecimal or not numbers.
                       "[AREA Keep A]\nGROUP=Keep\nRECT=30,30,31,31\n\n"
                       "[AREA Keep B]\nGROUP=Keep\nCLASS=7\nRECT=32,30,33,31\n\n"
                       "[AREA Keep C]\nCLASS=7\nGROUP=keep\nGROUP=Passing\nGROUP=Keep\nRECT=34,30,35,31\n\n"
                       "[AREA Sums]\nGROUP=Other\nCLASS=2+3\nRECT=36,30,37,31\nMAGIC=0\n\n"
                       "[AREA Hex]\nCLASS=0x1f\nGROUP=Other\nFLAGS=0400\nRECT=38,30,39,31\n\n"
                       "[AREA Minus]\nCLASS=-2\nSAFE=1\nP= 40 , 30 ,5\nRECT=40,30,41,31\n\n"
                       "[AREA Spaced]\nP=42 30 7 1\nCLASS= 9\nTAG.A=x\nTAG.A=y\nTAG.B=\nRECT=42,30,43,31\n\n"
                       "[AREA Split]\nP=46 30 7 1\nTAG.C=1\nCLASS=1+1\nRECT=46,30,47,31\n\n"
                       "[AREA Late Sum]\nCLASS=1\nGROUP=Other\nCLASS=2+3\nRECT=52,30,53,31\nP=52,30\n\n"
                       "[AREA Keep D]\nGROUP=keep\nRECT=48,30,49,31\nP=48,30\n\n[AREA Keep E]\nGROUP=Keep\nGROUP=\nRECT=50,30,51,31\nP=50,30\n\n"
                       "[AREA Wide]\nGROUP=Other\nRECT=0,0,9000,10\nRECT=7000,10,7010,20\nRECT=44,30,45,31\nNAME=Wide Renamed\n\n"
                       "[SPEECH hello]\n  ON=hello // greeting\n\tmore\n\n"
                       "[teleporters]\n10,10=20,20=First\n\n"
                       "[moongates]\n1336,1997,0=East Shrine\nabc\n\n"
                       "[LOCATION 70000]\nPOINT=7000,10\nDESCRIPTION=far away\n\n[location 5]\nPOINT=1,1\n\n";
    for (int i = 0; i < 300; ++i) {
        text += (i % 7 == 0 ? "// region " + std::to_string(i) + "\n" : std::string()) + "[" +
                (i % 2 ? "AREA" : "Room") + " R" + std::to_string(i) + "]\nRECT=" + std::to_string(200 + i * 10) +
                ",300," + std::to_string(205 + i * 10) + ",305\nP=" + std::to_string(202 + i * 10) +
                ",302\nTAG.ROW=" + std::to_string(i) + "\n" + (i % 11 == 0 ? "GROUP=Rows\n" : "") + (i % 22 == 0 ? "CLASS=" + std::to_string(i % 4) + "\n" : "") +
                (i % 13 == 0 ? "RECT=200,300,205,305\n" : "") + (i % 5 == 0 ? "ON=@Step\nSAY step\nRECT=1,1,2,2\n" : "") +
                (i % 9 == 0 ? "[LOCATION " + std::to_string(i) + "]\nPOINT=" + std::to_string(i) +
                                  ",7\nDESCRIPTION=place\nTAG.A=1\nTAG.B=2\n"
                            : "") +
                (i % 23 == 0 ? "[MOONGATES]\n7,7=Gate\n8,8=Gate\n9,9=Gate\n" : "") + "\n";
    }
    text += "[AREA R5 Twin]\nRECT=250,300,255,305\n\n[TELEPORTERS]\n// source=destination=name\n"
            "100,200,5=300,400,0=North Gate\n100,200,-20=1,1=Again\n0,200=300,400\n100,201\n1,2=3,4=a=b\n";
    for (int i = 0; i < 400; ++i) {
        int x = 1 + (i * 37) % 6000;
        int y = 1 + (i * 53) % 4000;
        text += std::to_string(x) + "," + std::to_string(y) + "=" + std::to_string(y) + "," + std::to_string(x) +
                (i % 3 ? ",0" : "") + "=Grid " + std::to_string(i) + (i % 17 == 0 ? " // note" : "") + "\n";
        if (i % 29 == 0)
            text += "// a comment line\n";
        if (i % 31 == 0)
            text += "\n";
        if (i % 41 == 0)
            text += std::to_string(x) + "," + std::to_string(y) + ",9=5,5=Conflicting\n";
        if (i % 43 == 0)
            text += "  " + std::to_string(x + 1) + " , " + std::to_string(y) + "=5,5=Spaced\n";
    }
    text += "\n// before the end\n[AREA Last]\nRECT=6000,4000,6010,4010\n\n[eof] // the end\nafter the end\n[AREA Gone]\n";
    return text;
}

// Long sections of every kind, one after the other, so that a script cut in many pieces is cut
// inside each: the lines after a cut go on with the section of the piece before.
std::string LongSections()
{
    std::string text = "[AREA Long]\nRECT=0,0,10,10\nP=5,5\n";
    for (int i = 0; i < 120; ++i)
        text += (i == 60 ? "ON=@Enter\n" : "") + std::string(i % 3 ? "TAG.K" : "RECT=") +
                (i % 3 ? std::to_string(i) + "=" + std::to_string(i) : std::to_string(i) + ",0," + std::to_string(i + 3) + ",3") +
                "\n";
    text += "[LOCATION 3]\n";
    for (int i = 0; i < 120; ++i)
        text += i == 100 ? "DESCRIPTION=late\n" : i == 90 ? "POINT=9,9\n" : "TAG.L" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    text += "[MOONGATES]\n";
    for (int i = 0; i < 120; ++i)
        text += std::to_string(i + 1) + "," + std::to_string(i + 2) + "=Gate " + std::to_string(i) + "\n";
    text += "[NOTES x]\n";
    for (int i = 0; i < 120; ++i)
        text += "note " + std::to_string(i) + " of many\n";
    text += "[TELEPORTERS]\n";
    for (int i = 0; i < 120; ++i)
        text += std::to_string(i + 1) + ",50=" + std::to_string(i + 1) + ",60=T" + std::to_string(i) + "\n";
    return text + "[AREA End]\nRECT=5,5,6,6\n";
}

class MapScriptPieces : public WorldTest
{
protected:
    ~MapScriptPieces() override
    {
        CMapScriptPiece::SetCutting(8, int64_t(256) << 10, int64_t(64) << 10);
        CMapScriptPiece::SetRegionsMadeApart(true);
    }

    // The reading in order: one piece, every region made from its lines by the loader.
    CLoadResult LoadInOrder(const std::string& path)
    {
        CMapScriptPiece::SetCutting(1, 1, 0);
        CMapScriptPiece::SetRegionsMadeApart(false);
        CLoadResult result = Load(path);
        CMapScriptPiece::SetRegionsMadeApart(true);
        return result;
    }

    CLoadResult Load(const std::string& path)
    {
        CProgressRecorder progress;
        g_World.AddObserver(&progress);
        m_log.Clear();
        CLoadResult result;
        EXPECT_TRUE(g_World.LoadMapScript(path.c_str()));
        g_World.RemoveObserver(&progress);
        result.log = m_log.GetTexts();
        result.progress = progress.m_calls;
        result.model = DescribeModel();
        result.saved = SaveMap();
        return result;
    }

    // The number of pieces the script is read in with the cutting in force.
    static size_t PieceCount(const std::string& path)
    {
        CScript script;
        if (!script.Open(path.c_str()))
            return 0;
        script.SetKeepComments(true);
        size_t count = 0;
        CMapScriptPiece::ReadScript(script, [&count](CMapScriptPiece&) { ++count; });
        return count;
    }
};

} // namespace

TEST_F(MapScriptPieces, EveryCuttingLoadsAsTheWholeScriptReadFromStartToEnd)
{
    std::string path = m_dir.WriteFile("messy.scp", MessyScript());
    CLoadResult whole = LoadInOrder(path);
    ASSERT_FALSE(whole.saved.empty());
    ASSERT_GE(whole.log.size(), 8u) << "the fixture has refused records and bad lines";
    ASSERT_EQ(whole.progress.size(), 2u) << "progress at the 256th section, then done";
    // The second member joined before its class was set, the third after.
    ASSERT_NE(whole.model.find("region Keep C line 36 serial 6 flags 0 class 7 point 34,30 rects 1 extra 0 group "
                               "Keep of class -2 as read"),
              std::string::npos)
        << whole.model;
    {
        SCOPED_TRACE("one piece, its regions made with it");
        CMapScriptPiece::SetCutting(1, 1, 0);
        CLoadResult one = Load(path);
        EXPECT_EQ(one.log, whole.log);
        EXPECT_EQ(one.progress, whole.progress);
        EXPECT_EQ(one.model, whole.model);
        EXPECT_EQ(one.saved, whole.saved);
    }

    struct CCutting
    {
        int pieces;
        int64_t headerWindow;
    };
    // No header window cuts anywhere after a plain key line, inside sections of every kind; a
    // wide one cuts before headers, or inside the long teleporter section.
    const CCutting cuttings[] = {{2, 1 << 16}, {3, 0},  {5, 64},  {8, 1 << 16}, {8, 0},
                                 {16, 512},    {40, 0}, {64, 0}, {64, 1 << 16}};
    for (const CCutting& cutting : cuttings) {
        SCOPED_TRACE("pieces " + std::to_string(cutting.pieces) + ", header window " +
                     std::to_string(cutting.headerWindow));
        CMapScriptPiece::SetCutting(cutting.pieces, 1, cutting.headerWindow);
        EXPECT_GT(PieceCount(path), kFilesAreMapped ? 1u : 0u);
        CLoadResult pieces = Load(path);
        EXPECT_EQ(pieces.log, whole.log);
        EXPECT_EQ(pieces.progress, whole.progress);
        EXPECT_EQ(pieces.model, whole.model);
        EXPECT_EQ(pieces.saved, whole.saved);
    }
}

TEST_F(MapScriptPieces, TheLinesAfterACutGoOnWithTheSectionOfEveryKind)
{
    std::string path = m_dir.WriteFile("long.scp", LongSections());
    CLoadResult whole = LoadInOrder(path);
    ASSERT_NE(whole.model.find("location 3 late at 9,9 keys 118"), std::string::npos) << whole.model;
    for (int pieces : {6, 11, 15}) {
        SCOPED_TRACE("pieces " + std::to_string(pieces));
        CMapScriptPiece::SetCutting(pieces, 1, 0);
        EXPECT_GT(PieceCount(path), kFilesAreMapped ? 4u : 0u);
        CLoadResult cut = Load(path);
        EXPECT_EQ(cut.log, whole.log);
        EXPECT_EQ(cut.model, whole.model);
        EXPECT_EQ(cut.saved, whole.saved);
    }
}

TEST_F(MapScriptPieces, APieceStartsOnlyWhereAReaderFromTheStartHasNothingPending)
{
    // Cuts that would fall after a comment, a header, a NUL or before the first section are not
    // taken: the script is read in one piece then, or cut further on.
    using namespace std::string_literals;
    CMapScriptPiece::SetCutting(8, 1, 0);
    const std::string scripts[] = {
        "// only comments\n// and more\n[AREA A]\nRECT=0,0,5,5\n",
        "[AREA A]\nRECT=0,0,5,5 // c\nP=1,1\0junk\n[AREA B]\nRECT=0,0,6,6\n"s, // the NUL is part of it
        "text before\nmore text before\neven more\n[AREA A]\nRECT=0,0,5,5\n",
        // No cut at all: the pieces after the first are empty, the comments at the end stay.
        "[AREA A] // a\nRECT=0,0,5,5 // b\n// the end\n",
    };
    for (const std::string& script : scripts) {
        std::string path = m_dir.WriteFile("cut.scp", script);
        CLoadResult whole = LoadInOrder(path);
        CMapScriptPiece::SetCutting(8, 1, 0);
        CLoadResult pieces = Load(path);
        EXPECT_EQ(pieces.log, whole.log) << script;
        EXPECT_EQ(pieces.model, whole.model) << script;
        EXPECT_EQ(pieces.saved, whole.saved) << script;
    }
}

// A limit on the threads a user may start is a POSIX one.
#ifndef _WIN32
TEST_F(MapScriptPieces, WithNoThreadToBeHadThePiecesAreReadOneAfterAnotherUnprivileged)
{
    TM_SKIP_UNLESS_UNPRIVILEGED();
    std::string path = m_dir.WriteFile("messy.scp", MessyScript());
    CLoadResult whole = LoadInOrder(path);
    CMapScriptPiece::SetCutting(8, 1, 64);
    CNoNewThreads noThreads;
    const bool threadRefused = noThreads.Refused();
    size_t pieces = PieceCount(path);
    CLoadResult cut = Load(path);
    noThreads.Release();
    ASSERT_TRUE(threadRefused) << "the limit should refuse a new thread";
    EXPECT_GT(pieces, 1u);
    EXPECT_EQ(cut.log, whole.log);
    EXPECT_EQ(cut.model, whole.model);
    EXPECT_EQ(cut.saved, whole.saved);
}
#endif
