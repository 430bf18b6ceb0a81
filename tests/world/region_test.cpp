/*
 * Checks how a region takes script keys, answers them back, keeps its rectangles and extra keys,
 * and joins and leaves groups. The key tests turn key and argument pairs into one-line scripts,
 * feed them to the region's LoadKey, then compare its state, or the text GetKeyValue gives, with
 * literal values. Key order matters in several tests, since a later key can undo an earlier one.
 * The group tests work on the group list in g_World, whose total count they check, so a group left
 * over from elsewhere would break them.
 */
#include "world/worldfixture.h"

#include "world/cmapscriptwriter.h"

#include <vector>

namespace {

struct CKeyLine
{
    const char* key;
    const char* args;
};

// Loads key lines into a new area and answers each key's result.
std::vector<bool> LoadKeys(CRegionLabel& region, std::initializer_list<CKeyLine> lines)
{
    // One result per line, in the order given. A refused key does not stop the loading, so results
    // can be matched to lines by position.
    std::vector<bool> results;
    for (const CKeyLine& line : lines) {
        CScript script(line.key, line.args);
        results.push_back(region.LoadKey(script));
    }
    return results;
}

std::string KeyValue(CRegionLabel& region, const char* key)
{
    CGString value;
    if (!region.GetKeyValue(key, value, nullptr))
        return "<none>";
    return value.GetPtr();
}

} // namespace

using RegionKeys = WorldTest;

TEST_F(RegionKeys, FlagKeysSetAndClearTheirBits)
{
    struct Case
    {
        const char* key;
        const char* args;
        // The whole flag word, not just the key's own bit, so a key that touched another bit would
        // fail too.
        uint32_t flagsAfter;
        const char* valueAnswered;
    };
    // Keys that name a permission work in reverse: MAGIC=0 sets bit 0x01 and MAGIC=1 clears it,
    // while the answer is still the permission, "0" or "1". Some keys share a bit: MARK with
    // RECALLIN, RECALL with RECALLOUT, BUILDABLE with NOBUILD. An empty argument turns ANNOUNCE
    // and GUARDED on but leaves ARENA off. Arguments are evaluated, so SAFE=2-2 is 0 and off, and
    // SAFE=05 is on.
    const Case cases[] = {
        {"ANNOUNCE", "", 0x200, "1"},    {"ANNOUNCE", "0", 0, "0"},
        {"ARENA", "1", 0x10000, "1"},    {"ARENA", "", 0, "0"},
        {"BUILDABLE", "0", 0x80, "0"},   {"BUILDABLE", "1", 0, "1"},
        {"NOBUILD", "1", 0x80, "1"},     {"GATE", "0", 0x08, "0"},
        {"GUARDED", "", 0x4000, "1"},    {"guarded", "0", 0, "0"},
        {"MAGIC", "0", 0x01, "0"},       {"MAGIC", "1", 0, "1"},
        {"MAGICDAMAGE", "0", 0x20, "0"}, {"MARK", "0", 0x02, "0"},
        {"RECALLIN", "0", 0x02, "0"},    {"RECALL", "0", 0x04, "0"},
        {"RECALLOUT", "0", 0x04, "0"},   {"NODECAY", "1", 0x1000, "1"},
        {"NOPVP", "1", 0x8000, "1"},     {"SAFE", "2-2", 0, "0"},
        {"SAFE", "05", 0x2000, "1"},     {"UNDERGROUND", "1", 0x800, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.args);
        // A new region for each case, so no bit carries over from the one before.
        CRegionLabel region(REGTYPE_AREA, "a");
        EXPECT_EQ(LoadKeys(region, {{c.key, c.args}}), std::vector<bool>{true});
        EXPECT_EQ(region.GetFlags(), c.flagsAfter);
        EXPECT_EQ(KeyValue(region, c.key), c.valueAnswered);
    }
    // A set flag is cleared again by the same key.
    CRegionLabel region(REGTYPE_AREA, "a");
    // The flags go from 0x4000 to 0x4001 and end at 0x01: clearing GUARDED must leave the bit set
    // by MAGIC=0.
    LoadKeys(region, {{"GUARDED", ""}, {"MAGIC", "0"}, {"GUARDED", "0"}});
    EXPECT_EQ(region.GetFlags(), REGFLAG_NOMAGIC);
}

TEST_F(RegionKeys, OtherKeysAndTheirAnswers)
{
    CRegionLabel region(REGTYPE_AREA, "first");
    // TYPE and the two weather keys return false although the region holds them. RECT comes with
    // its corners swapped and is stored as 10,20,30,40. CLASS=012 is hexadecimal because of its
    // leading zero, giving 18.
    std::vector<bool> results = LoadKeys(region, {{"FLAGS", "0x4040"},
                                                  {"CLASS", "012"},
                                                  {"NAME", "Britain Square"},
                                                  {"DEFNAME.x", "a_britain"},
                                                  {"TYPE", "5"},
                                                  {"COLDCHANCE", "5"},
                                                  {"RAINCHANCE", "5"},
                                                  {"RECT", "30,40,10,20"},
                                                  {"P", "100,200,5"}});
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, true, false, false, false, true, true}));
    EXPECT_EQ(region.GetFlags(), 0u) << "0x4040 reads as 0 (the x ends the number)";
    EXPECT_EQ(region.GetClass(), 0x12);
    EXPECT_STREQ(region.GetName(), "Britain Square");
    EXPECT_STREQ(region.GetDefName(), "a_britain");
    EXPECT_EQ(region.GetRect(0), CGRect(10, 20, 30, 40));
    // The weather keys and TYPE are the region's own keys, held with the text read.
    const CVarDefArray& held = region.GetExtraKeys();
    ASSERT_EQ(held.GetCount(), 3);
    EXPECT_STREQ(held[0]->GetName(), "COLDCHANCE");
    EXPECT_STREQ(held[2]->GetName(), "TYPE");
    EXPECT_STREQ(held[2]->GetValStr(), "5");
    // The message names 'first' because FLAGS is loaded before NAME changes the name.
    EXPECT_EQ(m_log.GetTexts(), std::vector<std::string>{"Region 'first' FLAGS=0x4040 reads as 0: hexadecimal is "
                                                         "written with a leading zero (04040)\n"});

    LoadKeys(region, {{"FLAGS", "04040"}});
    EXPECT_EQ(region.GetFlags(), 0x4000u) << "FLAGS keeps bit 0x40 as it was";

    struct Answer
    {
        const char* key;
        const char* value;
    };
    // FLAGS is answered in hexadecimal with a leading zero, CLASS in decimal. Holding a key does
    // not make it answerable: COLDCHANCE gives nothing, and TYPE gives the region's own type
    // rather than the held "5".
    const Answer answers[] = {
        {"FLAGS", "04000"},         {"CLASS", "18"},
        {"NAME", "Britain Square"}, {"P", "100,200,5"},
        {"MAPPLANE", "0"},          {"TYPE", "080000000"},
        {"DEFNAME", "a_britain"},   {"DEFNAME.y", "a_britain"},
        {"RECT", "<none>"},         {"COLDCHANCE", "<none>"},
        {"GROUP", "<none>"},        {"Eval 1+2", "3"},
        {"UNKNOWN", "<none>"},
    };
    for (const Answer& a : answers)
        EXPECT_EQ(KeyValue(region, a.key), a.value) << a.key;
}

TEST_F(RegionKeys, PointAndMapPlane)
{
    CRegionLabel reset(REGTYPE_AREA, "a");
    LoadKeys(reset, {{"MAPPLANE", "2"}, {"P", "100,200"}});
    EXPECT_EQ(reset.GetPoint(), CPointMap(100, 200, 0, 0)) << "P resets the map plane";

    CRegionLabel kept(REGTYPE_AREA, "a");
    // 0102 is hexadecimal, 258 in decimal, and its low byte is 2. P has to come first here, or it
    // would put the plane back to 0.
    LoadKeys(kept, {{"P", "100,200"}, {"MAPPLANE", "0102"}});
    EXPECT_EQ(kept.GetPoint(), CPointMap(100, 200, 0, 2)) << "only the low 8 bits of the plane count";
}

TEST_F(RegionKeys, RectanglesAreOrderedClippedAndChecked)
{
    CRegionLabel region(REGTYPE_AREA, "a");
    // The first rectangle is cut to the map's 6144 by 4096 cells. The second starts at x 7000,
    // beyond the edge, so nothing of it is left and it is refused without being stored.
    EXPECT_EQ(LoadKeys(region, {{"RECT", "-10,-10,7000,5000"}, {"RECT", "7000,10,8000,20"}}),
              (std::vector<bool>{true, false}));
    EXPECT_EQ(region.GetRectCount(), 1);
    EXPECT_EQ(region.GetRect(0), CGRect(0, 0, 6144, 4096));

    struct Case
    {
        CGRect rect;
        bool taken;
    };
    // Unlike the RECT key, AddRectChecked neither clips nor swaps corners: one cell past an edge
    // or a reversed side is refused. An empty rectangle such as 5,5,5,5 is taken.
    const Case cases[] = {
        {CGRect(0, 0, 6144, 4096), true}, {CGRect(0, 0, 6145, 10), false}, {CGRect(0, 0, 10, 4097), false},
        {CGRect(10, 0, 5, 10), false},    {CGRect(0, 10, 10, 5), false},   {CGRect(5, 5, 5, 5), true},
    };
    for (const Case& c : cases) {
        CRegionLabel fresh(REGTYPE_ROOM, "r");
        EXPECT_EQ(fresh.AddRectChecked(c.rect), c.taken) << c.rect.FormatText();
    }
}

TEST_F(RegionKeys, UnknownKeysAreHeldWithoutAMessage)
{
    CRegionLabel region(REGTYPE_AREA, "a");
    // Five lines make four keys, since tag.b falls on TAG.b. They are kept sorted by name without
    // regard to case: EVENTS, TAG.A, TAG.b, TAG.n.
    std::vector<bool> results =
        LoadKeys(region, {{"EVENTS", "z"}, {"TAG.b", "x"}, {"TAG.A", "y"}, {"TAG.n", "5"}, {"tag.b", "w"}});
    EXPECT_EQ(results, (std::vector<bool>(5, false)));
    EXPECT_EQ(m_log.GetCount(), 0) << m_log.GetAllText();
    const CVarDefArray& keys = region.GetExtraKeys();
    ASSERT_EQ(keys.GetCount(), 4);
    EXPECT_STREQ(keys[0]->GetName(), "EVENTS");
    EXPECT_STREQ(keys[1]->GetName(), "TAG.A");
    EXPECT_STREQ(keys[2]->GetValStr(), "w") << "a key differing in case replaces the value";
    EXPECT_STREQ(keys[3]->GetValStr(), "5") << "the text read, not a number";
    // Removing TAG.n and adding two keys makes 4 - 1 + 2 = 5. TAG.HOME and TAG.LEVEL sort after
    // TAG.b, so they take places 3 and 4.
    LoadKeys(region, {{"TAG.n", ""}, {"TAG.HOME", "2065,1377"}, {"TAG.LEVEL", "10"}});
    ASSERT_EQ(keys.GetCount(), 5) << "an empty value removes the key";
    EXPECT_STREQ(keys[3]->GetValStr(), "2065,1377");
    EXPECT_STREQ(keys[4]->GetValStr(), "10");
}

TEST_F(RegionKeys, NamesMatchWithoutRegardToCase)
{
    CRegionLabel region(REGTYPE_AREA, "Britain");
    region.SetDefName("a_brit");
    EXPECT_TRUE(region.MatchesName("BRITAIN"));
    EXPECT_TRUE(region.MatchesName("A_Brit"));
    EXPECT_FALSE(region.MatchesName("Brit"));
    CRegionBase& base = region;
    EXPECT_TRUE(base.MatchesName("a_brit")) << "the definition name counts through the base too";
}

using RegionGroups = WorldTest;

TEST_F(RegionGroups, MembersCountAndGroupsDieWithTheirLastMember)
{
    // The regions are made with new so that the test can choose when each one dies and watch the
    // group's count fall.
    auto* first = new CRegionLabel(REGTYPE_AREA, "a");
    first->SetClass(3);
    first->SetGroup("Towns");
    CRegionGroup* towns = first->GetGroup();
    ASSERT_NE(towns, nullptr);
    EXPECT_EQ(towns->GetMemberCount(), 1);
    EXPECT_EQ(towns->GetClass(), -1) << "the creating region's class is not recorded";

    auto* second = new CRegionLabel(REGTYPE_AREA, "b");
    // The class is set before joining. Regions two and three agree on 5, which becomes the group's
    // class despite the first region's 3; the fourth brings 7, and the disagreement turns it into
    // -2.
    second->SetClass(5);
    second->SetGroup("TOWNS");
    auto* third = new CRegionLabel(REGTYPE_AREA, "c");
    third->SetClass(5);
    third->SetGroup("towns");
    EXPECT_EQ(second->GetGroup(), towns);
    EXPECT_EQ(towns->GetMemberCount(), 3);
    EXPECT_EQ(towns->GetClass(), 5);
    auto* fourth = new CRegionLabel(REGTYPE_AREA, "d");
    fourth->SetClass(7);
    fourth->SetGroup("Towns");
    EXPECT_EQ(towns->GetClass(), -2);

    third->SetGroup("Towns"); // same group: nothing changes
    EXPECT_EQ(towns->GetMemberCount(), 4);
    // Joining another group leaves the old one first, so Towns drops from 4 members to 3 and a
    // second group appears.
    fourth->SetGroup("Dungeons");
    EXPECT_EQ(towns->GetMemberCount(), 3);
    ASSERT_EQ(g_World.m_GroupList.GetCount(), 2);
    EXPECT_EQ(g_World.m_GroupList.GetHead()->GetName(), "Dungeons") << "the newest group is at the head";

    fourth->SetGroup("");
    EXPECT_EQ(g_World.m_GroupList.GetCount(), 1) << "a group left without members is deleted";
    // Deleting a region takes it out of its group. The third region still keeps the group alive,
    // so the towns pointer may be read until that region is deleted.
    delete first;
    delete second;
    EXPECT_EQ(towns->GetMemberCount(), 1);
    delete third;
    EXPECT_EQ(g_World.m_GroupList.GetCount(), 0);
    delete fourth;
}

TEST_F(RegionGroups, GroupKeyAndRenaming)
{
    CRegionLabel region(REGTYPE_AREA, "a");
    EXPECT_TRUE(Key(region, "GROUP", "Old"));
    CRegionGroup* group = region.GetGroup();
    group->SetName("New");
    EXPECT_EQ(g_World.m_GroupList.FindGroup("new"), group) << "a renamed group is found by its new name";
    EXPECT_EQ(g_World.m_GroupList.FindGroup("Old"), nullptr);
    CRegionLabel other(REGTYPE_AREA, "b");
    // The differing case finds the renamed group instead of making a second one.
    Key(other, "GROUP", "NEW");
    EXPECT_EQ(other.GetGroup(), group);
    // An empty GROUP is accepted and means leaving. The group survives because the first region is
    // still a member.
    EXPECT_TRUE(Key(other, "GROUP", ""));
    EXPECT_EQ(other.GetGroup(), nullptr);
    EXPECT_EQ(group->GetMemberCount(), 1);
}
