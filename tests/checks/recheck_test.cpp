// An edit's re-check: the problems kept record by record and brought up to date from the records
// an edit affects must be the problems a whole check finds afterwards, edit after edit.
#include "checks/mapchecker.h"
#include "support/logcapture.h"
#include "support/tempdir.h"
#include "world/cregionlabel.h"
#include "world/cteleport.h"
#include "world/cworldmodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const std::vector<CProblem>& problems)
{
    std::vector<std::string> texts;
    for (const CProblem& problem : problems) {
        // Only regions and teleporters are re-checked by the fixture, so problems of other
        // subjects would stand in the kept list unchanged and are left out on both sides.
        if (problem.subject == ProblemSubject::Region || problem.subject == ProblemSubject::Teleport)
            texts.push_back(problem.FormatText());
    }
    // The kept problems come out in order of record address and those of a whole check in the
    // order of its walk, so both are sorted before they are compared.
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Holds one checker across all edits of a test, as its lookups must follow the edits, and compares
// its kept problems with those of a new checker after each step.
class RecheckTest : public ::testing::Test
{
protected:
    ~RecheckTest() override { g_World.ClearMapScript(); }

    void Load(const std::string& script)
    {
        ASSERT_TRUE(g_World.LoadMapScript(m_dir.WriteFile("map.scp", script).c_str()));
        // The keys are addresses of records, which a new load makes meaningless.
        m_kept.clear();
        for (CProblem& problem : m_checker.CheckAll())
            m_kept[problem.object].push_back(std::move(problem));
    }
    CRegionLabel* Region(const char* name)
    {
        for (CRegionLabel* region = g_World.GetRegionHead(); region; region = region->GetNext())
            if (std::string(region->GetName()) == name)
                return region;
        ADD_FAILURE() << "no region " << name;
        return nullptr;
    }
    static CTeleport* Teleport(int x, int y) { return g_World.FindTeleport(CPointMap(int16_t(x), int16_t(y))); }

    // Re-checks what the edit of a region affects, as a window that keeps the problems does.
    void RegionEdited(const CRegionLabel& region, bool deleting = false)
    {
        std::vector<const CRegionLabel*> affected;
        // The list is gathered after the change but, for a deletion, while the region still
        // exists. Unless it is being deleted, the region itself must be in the list, since its
        // entry is erased next and only the re-check brings its own problems back.
        m_checker.AffectedByRegion(region, deleting, affected);
        m_kept.erase(&region);
        for (const CRegionLabel* other : affected) {
            std::vector<CProblem>& kept = m_kept[other];
            kept.clear();
            m_checker.CheckRegion(*other, kept);
        }
    }
    // The same for a teleporter; one being deleted is re-checked around once it is gone.
    void TeleportEdited(CTeleport& teleport, const std::function<void()>& deletion = {})
    {
        std::vector<const CTeleport*> affected;
        // Unlike a region's, a teleporter's deletion runs in here: the affected records are
        // gathered while it can still be read, then it is deleted, and only then are the others
        // checked, so none of them still finds it as a target.
        m_checker.AffectedByTeleport(teleport, bool(deletion), affected);
        if (deletion) {
            m_kept.erase(&teleport);
            deletion();
        }
        for (const CTeleport* other : affected) {
            std::vector<CProblem>& kept = m_kept[other];
            kept.clear();
            m_checker.CheckTeleport(*other, kept);
        }
    }
    void ExpectAsAWholeCheck(const char* step)
    {
        SCOPED_TRACE(step);
        std::vector<CProblem> kept;
        for (const auto& [object, problems] : m_kept)
            kept.insert(kept.end(), problems.begin(), problems.end());
        EXPECT_EQ(Texts(kept), Texts(CMapChecker(g_World).CheckAll()));
    }

    CTempDir m_dir;
    CLogCapture m_log;
    CMapChecker m_checker{g_World};
    // Problems by the address of their record. The address serves as a key only and is not
    // followed, and a record without problems may have an empty entry or none.
    std::map<const void*, std::vector<CProblem>> m_kept;
};

} // namespace

TEST_F(RecheckTest, RegionEditsChangeTheDuplicatesOfTheirNames)
{
    Load("[AREA A]\nRECT=100,100,200,200\nP=150,150\nDEFNAME=a_one\nGROUP=Towns\n"
         "[AREA B]\nRECT=300,300,400,400\nP=350,350\nDEFNAME=a_two\nGROUP=Towns\n"
         "[AREA C]\nRECT=500,500,600,600\nP=550,550\nDEFNAME=a_two\n");
    ExpectAsAWholeCheck("loaded: B and C share a DEFNAME");
    CRegionLabel* c = Region("C");
    c->SetDefName("a_one");
    // The edit touches three regions: C and A now share a_one, and B, which wasn't edited, must
    // lose its duplicate.
    RegionEdited(*c);
    ExpectAsAWholeCheck("C takes A's DEFNAME, B's is its own again");
    CRegionLabel* b = Region("B");
    b->SetName("A");
    RegionEdited(*b);
    ExpectAsAWholeCheck("B named as A in one group");
    b->SetGroup("Farms");
    RegionEdited(*b);
    ExpectAsAWholeCheck("B moved to another group");
    c->SetPoint(CPointMap(10, 10));
    RegionEdited(*c);
    ExpectAsAWholeCheck("C's point outside");
    // B is named A as well by now. Both lookups find the same region, the first of that name in
    // the list, because the deletion comes after the second one.
    RegionEdited(*Region("A"), true);
    g_World.DeleteRegion(Region("A"));
    ExpectAsAWholeCheck("A deleted: C's DEFNAME is its own");
}

TEST_F(RecheckTest, TeleporterEditsMakeAndBreakChainsAndLoops)
{
    Load("[TELEPORTERS]\n100,100,0=200,200,0=a\n200,200,0=300,300,0=b\n300,300,0=400,400,0=c\n"
         "500,500,0=600,600,0=d\n");
    ExpectAsAWholeCheck("loaded: a chain of three");
    CTeleport* c = Teleport(300, 300);
    c->SetDest(CPointMap(100, 100));
    // With c leading to 100,100 the path runs 100, 200, 300 and back to 100, so the problems of a
    // and b change though only c was edited.
    TeleportEdited(*c);
    ExpectAsAWholeCheck("c leads back to a: a loop");
    CTeleport* d = Teleport(500, 500);
    d->SetDest(CPointMap(200, 200));
    TeleportEdited(*d);
    ExpectAsAWholeCheck("d leads into the loop");
    ASSERT_TRUE(c->SetSource(CPointMap(350, 350)));
    // b still leads to 300,300, where no teleporter stands any more, while c at 350,350 still
    // leads to a.
    TeleportEdited(*c);
    ExpectAsAWholeCheck("c moved away: the loop is broken");
    CTeleport* b = Teleport(200, 200);
    // The lambda hands the deletion to the helper, which decides when it runs; b must not be used
    // afterwards.
    TeleportEdited(*b, [b] { g_World.DeleteTeleport(b); });
    ExpectAsAWholeCheck("b deleted");
    CTeleport* made = g_World.CreateNewTeleport(CPointMap(600, 600));
    ASSERT_NE(made, nullptr);
    TeleportEdited(*made);
    ExpectAsAWholeCheck("a teleporter to itself made");
}
