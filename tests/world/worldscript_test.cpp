/*
 * Checks the loading of world scripts: objects are read section by section, placed in the sector
 * of their position, or dropped. Most tests write a small script, load it and then look at the
 * sector lists, the object counts, the log and the records of dropped objects; a few feed single
 * keys to an object without loading. Each load first clears the objects of the one before. A
 * number with a leading 0 is hexadecimal, and an object's id gains high bits by its kind:
 * 0xC0000000 for an item, 0x80000000 for a character.
 */
#include "world/worldfixture.h"

#include "world/cchar.h"
#include "world/citem.h"

namespace {

// Null for an empty list. The cast is unchecked, so pass only lists of world objects.
CObjBase* HeadOf(CGObList& list)
{
    return static_cast<CObjBase*>(list.GetHead());
}

} // namespace

using WorldScript = WorldTest;

TEST_F(WorldScript, ObjectsArePlacedInTheSectorOfTheirPosition)
{
    ASSERT_TRUE(LoadWorld("[WORLDITEM 0eed]\nSERIAL=040001234\nP=1000,2000,5\nCOLOR=0481\nTIMER=5\n"
                          "[WORLDCHAR 0190]\nSERIAL=05678\nNAME=Guard\nP=1000,2000\n"
                          "[WORLDCHAR 0191]\nNAME=NoSerial\nP=1001,2001\n"
                          "[EOF]\n"));
    // 1000 / 64 is 15 and 2000 / 64 is 31, with 96 sectors to a row. The third object, at
    // 1001,2001, falls into the same one.
    CWorldSector& sector = g_World.GetSector(31 * 96 + 15);
    ASSERT_EQ(sector.m_Items.GetCount(), 2);
    ASSERT_EQ(sector.m_Chars.GetCount(), 1);
    // The object read last stands at the head, so the item read first is its successor.
    CObjBase* noSerial = HeadOf(sector.m_Items);
    EXPECT_STREQ(noSerial->GetName(), "NoSerial") << "a character without an id counts as an item";
    EXPECT_EQ(noSerial->GetUID(), UID_UNSET);
    auto* item = static_cast<CObjBase*>(noSerial->GetNext());
    EXPECT_EQ(item->GetID(), 0x0EED);
    EXPECT_EQ(item->GetUID(), 0xC0001234u);
    EXPECT_EQ(item->GetColor(), 0x481);
    EXPECT_EQ(item->GetTopPoint(), CPointMap(1000, 2000, 5));
    CObjBase* guard = HeadOf(sector.m_Chars);
    EXPECT_STREQ(guard->GetName(), "Guard");
    EXPECT_EQ(guard->GetUID(), 0x80005678u);
    EXPECT_EQ(guard->GetID(), 0x190);
    EXPECT_EQ(m_log.GetCount(), 0) << m_log.GetAllText();
}

TEST_F(WorldScript, ObjectSectionsAreNamedWholeInAnyCase)
{
    std::string script;
    // Four of these names are good, two for each kind. The others are cut short, lengthened or
    // prefixed, and must not pass as a near match. The shared serial does not matter: duplicates
    // are all kept.
    for (const char* name : {"worldItem", "WorldChar", "WORLD", "WORLDCHARS", "WORLDITE", "WORLDITEMX",
                             "XWORLDITEM", "WORLDCHA", "W", "WORLDITEM", "worldchar"})
        script += std::string("[") + name + " 1]\nSERIAL=05\nP=5,5\n";
    ASSERT_TRUE(LoadWorld(script + "[EOF]\n"));
    EXPECT_EQ(g_World.GetItemCount(), 2);
    EXPECT_EQ(g_World.GetCharCount(), 2);
}

TEST_F(WorldScript, UniqueIdRules)
{
    struct Case
    {
        bool item;
        std::vector<const char*> values;
        uint32_t uid;
    };
    // An id keeps the low 28 bits of the value and takes its high bits from the kind, so 0f1234567
    // on an item becomes 0xC1234567. When those 28 bits are all set, the bits held before count: a
    // character at 0x80000005 given 0fffffff ends as 0x80000000 joined with 0x4FFFFFFF, which is
    // 0xCFFFFFFF.
    const Case cases[] = {
        {true, {"05"}, 0xC0000005},
        {false, {"05"}, 0x80000005},
        {false, {"05", "0"}, 0x80000005},  // 0 does not replace an id given
        {false, {"0"}, 0x80000000},        // but gives one to an object without
        {true, {"0ffffffff"}, 0xFFFFFFFF}, // the low 28 bits all set: 0x4FFFFFFF and the old high bits
        {false, {"05", "0fffffff"}, 0xCFFFFFFF},
        {true, {"0f1234567"}, 0xC1234567},
    };
    for (const Case& c : cases) {
        // The object is never placed in a sector, so the test owns it. Its values are given in
        // turn to the same object, because a later one may depend on the id already there.
        std::unique_ptr<CObjBase> object(c.item ? static_cast<CObjBase*>(new CItem(1)) : new CChar(1));
        for (const char* value : c.values)
            EXPECT_TRUE(Key(*object, "UID", value));
        EXPECT_EQ(object->GetUID(), c.uid) << c.values.back();
    }
}

TEST_F(WorldScript, KeysAreTakenWholeInAnyCase)
{
    struct Case
    {
        const char* key;
        const char* args;
        bool taken;
    };
    // Neither a beginning such as SERIA nor a longer word such as TIMERS may pass for the key. A
    // refused key logs exactly one line and a taken one none.
    const Case cases[] = {
        {"NAME", "Bob", true},   {"name", "Bob", true},   {"nAmE", "Bob", true},      {"NAMES", "x", false},
        {"NAM", "x", false},     {"TIMER", "5", true},    {"Timer", "5", true},       {"TIMERS", "5", false},
        {"COLOR", "0481", true}, {"color", "0481", true}, {"COLOUR", "1", false},     {"UID", "05", true},
        {"uid", "05", true},     {"UIDS", "05", false},   {"SERIAL", "05", true},     {"Serial", "05", true},
        {"SERIA", "05", false},  {"P", "5,6", true},      {"p", "5,6", true},         {"PP", "5,6", false},
        {"Z", "5", false},       {"z", "5", false},       {"DESCRIPTION", "x", true}, {"S", "1", false},
    };
    for (const Case& c : cases) {
        CItem item(1);
        m_log.Clear();
        EXPECT_EQ(Key(item, c.key, c.args), c.taken) << c.key;
        EXPECT_EQ(m_log.GetCount(), c.taken ? 0 : 1) << c.key;
        // The spellings not in capitals are followed through to the stored value, so a key that is
        // accepted but ignored would show.
        if (std::string(c.key) == "nAmE")
            EXPECT_STREQ(item.GetName(), "Bob");
        if (std::string(c.key) == "Serial")
            EXPECT_EQ(item.GetUID(), 0xC0000005u);
        if (std::string(c.key) == "color")
            EXPECT_EQ(item.GetColor(), 0x481);
        if (std::string(c.key) == "p")
            EXPECT_EQ(item.GetTopPoint(), CPointMap(5, 6));
    }
}

TEST_F(WorldScript, DroppedObjectsAndUnknownKeys)
{
    // Item 1 names a container, so it is not placed despite its position; item 2 has no y. Item 3
    // stays, and only ID and Z are reported: the keys after ONTIMER are not read, so LOST leaves
    // no message. WORLDITEMS is not an object section.
    ASSERT_TRUE(LoadWorld("[WORLDITEM 1]\nSERIAL=1\nCONT=040000001\nP=10,10\n"
                          "[WORLDITEM 2]\nSERIAL=2\nP=1000\n"
                          "[WORLDITEM 3]\nSERIAL=3\nP=20,20\nID=0eed\nZ=5\nDESCRIPTION=x\nONTIMER=1\nLOST=1\n"
                          "[WORLDITEMS]\nSERIAL=4\nP=30,30\n"
                          "[SECTOR 5]\n"
                          "[eof]\n"));
    EXPECT_EQ(g_World.GetItemCount(), 1);
    EXPECT_EQ(g_World.GetCharCount(), 0);
    EXPECT_EQ(g_World.m_ObjContained.GetCount(), 0) << "contained items do not survive the load";
    CObjBase* placed = HeadOf(g_World.GetSector(0).m_Items);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetUID(), 0xC0000003u);
    EXPECT_EQ(m_log.GetTexts(),
              (std::vector<std::string>{"Undefined keyword 'ID'\n", "Undefined keyword 'Z'\n"}));
}

TEST_F(WorldScript, AFileWithoutEOFKeepsItsObjectsAndFails)
{
    struct CStatus : CWorldObserver
    {
        std::vector<std::string> texts;
        void OnStatusText(const char* text) override { texts.push_back(text); }
    } status;
    g_World.AddObserver(&status, WOR_MAINFRAME);
    bool loaded = LoadWorld("[WORLDCHAR 1]\nSERIAL=1\nP=5,5\n[WORLDCHAR 2]\nSERIAL=2\nP=6,6\n");
    // The observer is a local object, so it must be taken out before the function ends.
    g_World.RemoveObserver(&status);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(g_World.GetCharCount(), 2);
    EXPECT_EQ(status.texts, std::vector<std::string>{"World Load Fail (No EOF)"});

    // A file that cannot be opened still costs the objects of the previous load.
    EXPECT_FALSE(g_World.LoadWorldScript(m_dir.FilePath("absent.scp").c_str()));
    EXPECT_EQ(g_World.GetCharCount(), 0) << "the old objects were cleared first";
    EXPECT_FALSE(g_World.SaveWorldScript(m_dir.FilePath("w.scp").c_str()));
    EXPECT_FALSE(m_dir.FileExists("w.scp"));
}

TEST_F(WorldScript, MapScriptAndWorldObjectsDoNotTouchEachOther)
{
    ASSERT_TRUE(LoadWorld("[WORLDCHAR 1]\nSERIAL=1\nP=5,5\n[EOF]\n"));
    // Loading a map script must leave the character in place, and clearing the objects must leave
    // the map script.
    ASSERT_TRUE(LoadMap("[AREA A]\nRECT=0,0,10,10\n[TELEPORTERS]\n5,5=6,6\n"));
    EXPECT_EQ(g_World.GetCharCount(), 1);
    g_World.ClearWorldObjects();
    EXPECT_EQ(g_World.GetTeleportCount(), 1);
    EXPECT_EQ(g_World.m_RegionList.GetCount(), 1);
}

TEST_F(WorldScript, ClearingDeletesEveryObjectAlsoOnePlacedBesideTheLoad)
{
    // The first two objects lie in sector 0 and the third in sector 31 * 96 + 46 = 3022, so
    // clearing has to reach more than one sector.
    ASSERT_TRUE(LoadWorld("[WORLDITEM 1]\nSERIAL=040000001\nP=5,5\n[WORLDCHAR 2]\nSERIAL=2\nP=5,6\n"
                          "[WORLDITEM 3]\nSERIAL=040000003\nP=3000,2000\n[EOF]\n"));
    for (bool extra : {false, true}) {
        if (extra) {
            ASSERT_TRUE(LoadWorld("[WORLDITEM 1]\nSERIAL=040000001\nP=5,5\n[EOF]\n"));
            // This item is allocated singly and joins a list that the load has filled, so clearing
            // must cope with both kinds in one sector. Its position has to be set before it is
            // placed, since that chooses the sector. The clear below takes care of deleting it.
            auto* item = new CItem(4);
            item->SetTopPoint(CPointMap(5, 7));
            item->PlaceInSector();
        }
        g_World.ClearWorldObjects();
        EXPECT_EQ(g_World.GetItemCount() + g_World.GetCharCount(), 0) << extra;
        ASSERT_TRUE(LoadWorld("[WORLDCHAR 5]\nSERIAL=5\nP=5,5\n[EOF]\n"));
        EXPECT_EQ(g_World.GetCharCount(), 1) << "the lists are whole again after a clear";
        EXPECT_EQ(HeadOf(g_World.GetSector(0).m_Chars)->GetID(), 5);
    }
}

TEST_F(WorldScript, TheLoadRecordsWhatItDropsAndNothingElse)
{
    // The comments give each section's line.
    ASSERT_TRUE(LoadWorld("[WORLDITEM 0e75]\nSERIAL=040000001\nNAME=backpack\nP=10,10\n"  // 1: placed
                          "[WORLDITEM 0eed]\nSERIAL=040000002\nCONT=040000001\nP=50,60\n" // 5: in the pack
                          "[WORLDITEM 0eed]\nSERIAL=040000003\nCONT=040000099\nNAME=lost coin\n" // 9
                          "[WORLDCHAR 0190]\nSERIAL=05\nNAME=Far\nP=7000,100\n"  // 13: off the map
                          "[WORLDITEM 0e76]\nCONT=05\nSERIAL=040000006\n"        // 17: on Far, CONT first
                          "[WORLDITEM 0e77]\nSERIAL=040000007\nCONT=040000002\n" // 20: in a contained one
                          "[WORLDITEM 0e78]\nSERIAL=040000008\nCONT=5+0\n"       // 23: not a plain number
                          "[WORLDITEM 0e79]\nSERIAL=040000009\n"                 // 26: no position
                          "[WORLDITEM 0e7a]\nSERIAL=040000010\nCONT=0400000ab\n" // 28
                          "[EOF]\n"));
    EXPECT_EQ(g_World.GetItemCount(), 1);
    EXPECT_EQ(g_World.GetCharCount(), 0);
    EXPECT_EQ(m_log.GetCount(), 0) << "reading a container logs nothing: " << m_log.GetAllText();
    const std::vector<CDroppedObject>& dropped = g_World.GetDroppedObjects();
    ASSERT_EQ(dropped.size(), 4u);
    EXPECT_EQ(dropped[0].reason, CDroppedObject::CONTAINER_MISSING);
    EXPECT_EQ(dropped[0].line, 9);
    EXPECT_EQ(dropped[0].uid, 0xC0000003u);
    // The container is kept as the script gives it, without the high bit that the object's own id
    // has gained.
    EXPECT_EQ(dropped[0].container, 0x40000099u);
    EXPECT_EQ(dropped[0].name, "lost coin");
    EXPECT_EQ(dropped[0].id, 0x0EED);
    EXPECT_FALSE(dropped[0].isChar);
    EXPECT_EQ(dropped[1].reason, CDroppedObject::OFF_MAP);
    EXPECT_EQ(dropped[1].line, 13);
    EXPECT_TRUE(dropped[1].isChar);
    EXPECT_EQ(dropped[1].uid, 0x80000005u);
    EXPECT_EQ(dropped[1].point, CPointMap(7000, 100));
    EXPECT_EQ(dropped[2].reason, CDroppedObject::OFF_MAP);
    EXPECT_EQ(dropped[2].line, 26);
    // No position was given, so x is still -1, which counts as off the map.
    EXPECT_EQ(dropped[2].point.x, -1);
    EXPECT_EQ(dropped[3].reason, CDroppedObject::CONTAINER_MISSING);
    EXPECT_EQ(dropped[3].line, 28);
    EXPECT_EQ(dropped[3].container, 0x400000ABu);

    g_World.ClearWorldObjects();
    EXPECT_TRUE(g_World.GetDroppedObjects().empty());
    ASSERT_TRUE(
        LoadWorld("[WORLDCHAR 1]\nSERIAL=1\nP=5,5\n[WORLDITEM 2]\nSERIAL=040000002\nCONT=01\n[EOF]\n"));
    EXPECT_TRUE(g_World.GetDroppedObjects().empty()) << "an item on a character that was read";
}

TEST_F(WorldScript, AContainerIsNamedByItsSerialAndItsItemBit)
{
    // A character and an item may share the low bits of their serials: the item bit tells them apart.
    struct Case
    {
        const char* container;
        const char* cont;
        bool missing;
    };
    // Only bit 0x40000000 and the low bits are compared. CONT=07 therefore means a character, and
    // an item with serial 07 does not answer to it, having become 0xC0000007. The top bit plays no
    // part, so 040000007 finds that same item.
    const Case cases[] = {
        {"[WORLDCHAR 1]\nSERIAL=07\nP=5,5\n", "07", false},
        {"[WORLDCHAR 1]\nSERIAL=07\nP=5,5\n", "040000007", true},
        {"[WORLDITEM 1]\nSERIAL=040000007\nP=5,5\n", "040000007", false},
        {"[WORLDITEM 1]\nSERIAL=07\nP=5,5\n", "040000007", false}, // an item's id has the bit anyway
        {"[WORLDITEM 1]\nSERIAL=040000007\nP=5,5\n", "07", true},
        {"[WORLDITEM 1]\nSERIAL=0c0000007\nP=5,5\n", "0c0000007", false},
        {"[WORLDITEM 1]\nP=5,5\n", "0ffffffff", false}, // no container named, nothing to miss
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadWorld(std::string(c.container) + "[WORLDITEM 2]\nSERIAL=040000010\nCONT=" + c.cont +
                              "\n[EOF]\n"));
        EXPECT_EQ(g_World.GetDroppedObjects().size(), c.missing ? 1u : 0u)
            << c.container << " CONT=" << c.cont;
    }
}

TEST_F(WorldScript, ManyContainersAreFoundAndEveryMissingOneIsReported)
{
    // Characters and chests whose serials share their low bits, and coins in them; every seventh
    // coin names a chest that is not there, every eleventh a character that is.
    std::string script;
    // The coins' lines are counted while the script is built: each round has nine lines and its
    // coin starts at the seventh, so the first missing one, i = 7, is at 6 * 9 + 7 = 61.
    std::vector<int> missingLines;
    int line = 1;
    for (int i = 1; i <= 3000; ++i) {
        char section[160];
        std::snprintf(section, sizeof section,
                      "[WORLDCHAR 1]\nSERIAL=0%x\nP=5,5\n[WORLDITEM 2]\nSERIAL=0%x\nP=6,6\n", i,
                      0x40000000 + i);
        script += section;
        line += 6;
        // Chests start at 0x40000001 and coins at 0x40200001, and with 3000 of each neither
        // reaches 0x40100000, so a container from there is missing for certain. Seven is tested
        // before eleven: at i = 77 the chest is missing.
        uint32_t container = i % 7 == 0 ? 0x40100000 + i : i % 11 == 0 ? i : 0x40000000 + i;
        std::snprintf(section, sizeof section, "[WORLDITEM 3]\nSERIAL=0%x\nCONT=0%x\n", 0x40200000 + i,
                      container);
        script += section;
        if (i % 7 == 0)
            missingLines.push_back(line);
        line += 3;
    }
    ASSERT_TRUE(LoadWorld(script + "[EOF]\n"));
    std::vector<int> lines;
    for (const CDroppedObject& dropped : g_World.GetDroppedObjects()) {
        EXPECT_EQ(dropped.reason, CDroppedObject::CONTAINER_MISSING);
        lines.push_back(dropped.line);
    }
    // Equal vectors mean that none is left out, none is reported twice and the file's order is
    // kept.
    EXPECT_EQ(lines, missingLines);
}
