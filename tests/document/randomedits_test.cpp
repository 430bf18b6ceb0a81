/*
 * Runs a long random sequence of edits on a generated map, then undoes and redoes the lot,
 * comparing saved files at both ends. Each edit picks a kind, a region and a teleporter from the
 * world as it now stands and pushes the matching command, which the document may refuse. Since
 * regions and teleporters are deleted and made again along the way, older commands on the stack
 * have to find their targets anew when undone or redone.
 */
#include "document/addregioncommand.h"
#include "document/addteleportcommand.h"
#include "document/deleteregioncommand.h"
#include "document/deleteteleportcommand.h"
#include "document/documentfixture.h"
#include "document/regionpointcommand.h"
#include "document/regionrects.h"
#include "document/regionrectscommand.h"
#include "document/teleportendcommand.h"
#include "world/mapsettings.h"

#include <random>
#include <sstream>

namespace {

// Regions with every kind of key, several rectangles, shared groups, and teleporters in a small
// corner of the map, so random edits meet each other and the linking rules refuse some of them.
std::string SampleMap()
{
    // Regions stand on a grid of 4 columns and 3 rows, 60 apart: i = 6 gets RECT=120,60,160,90.
    // Every third is a room, the even ones share Group 0 or Group 2, and i = 1, 4, 7 and 10 get a
    // second rectangle 5 to the right of the first.
    std::ostringstream text;
    for (int i = 0; i < 12; ++i) {
        const int x = (i % 4) * 60;
        const int y = (i / 4) * 60;
        text << (i % 3 == 0 ? "[ROOM Room " : "[AREA Area ") << i << "]\n";
        if (i % 2 == 0)
            text << "DEFNAME=r_" << i << "\nGROUP=Group " << i % 4 << "\nTAG.OWNER=Someone " << i << "\n";
        // std::dec has to follow the flags, or the coordinates after them would be written in hex.
        text << "CLASS=" << i % 5 << "\nFLAGS=0" << std::hex << i * 3 << std::dec << "\nEVENTS=e_" << i << "\n";
        text << "RECT=" << x << ',' << y << ',' << x + 40 << ',' << y + 30 << "\n";
        if (i % 3 == 1)
            text << "RECT=" << x + 45 << ',' << y << ',' << x + 55 << ',' << y + 50 << "\n";
        text << "P=" << x + 5 << ',' << y + 5 << ",0,0\n";
    }
    text << "[TELEPORTERS]\n";
    for (int i = 0; i < 10; ++i)
        text << 10 + i * 17 << ',' << 15 + i * 11 << ",0,0=" << 200 - i << ",100,5,0=Door " << i << "\n";
    text << "[EOF]\n";
    return text.str();
}

class RandomEdits : public DocumentTest
{
protected:
    CPointMap RandomPoint(int span) { return CPointMap(Pick(span), Pick(span), static_cast<int8_t>(Pick(20) - 10), 0); }
    // Gives 0 to count - 1; count must be above zero, so the callers that pick from a list test
    // for an empty one first.
    int Pick(int count) { return static_cast<int>(m_random() % static_cast<unsigned>(count)); }

    CRegionLabel* RandomRegion()
    {
        const int count = g_World.m_RegionList.GetCount();
        return count == 0 ? nullptr : static_cast<CRegionLabel*>(g_World.m_RegionList.GetAt(Pick(count)));
    }
    CTeleport* RandomTeleport()
    {
        const std::vector<CTeleport*> teleports = Teleports();
        return teleports.empty() ? nullptr : teleports[Pick(static_cast<int>(teleports.size()))];
    }

    // One random edit, as the view and the dialogs make them; false when the document refused it.
    bool Edit()
    {
        const int kind = Pick(8);
        CRegionLabel* region = RandomRegion();
        CTeleport* teleport = RandomTeleport();
        if (kind <= 1 && region != nullptr) {
            // Each edge moves by -10 to 10, so a rectangle 10 wide may turn over: 45 to 55 can
            // become 55 to 45, which Normalize puts right. The result may replace another
            // rectangle of the region than the one it came from.
            const CGRect& old = region->GetRect(Pick(region->GetRectCount()));
            CGRect rect(old.left + Pick(21) - 10, old.top + Pick(21) - 10, old.right + Pick(21) - 10,
                        old.bottom + Pick(21) - 10);
            rect.Normalize();
            const CGRegion after = WithRect(*region, Pick(region->GetRectCount()), rect);
            return m_doc.Push(new CRegionRectsCommand(m_doc, region, *region, after, "Move Region Corner"));
        }
        if (kind == 2 && region != nullptr)
            return m_doc.Push(new CRegionPointCommand(m_doc, region, region->GetPoint(), RandomPoint(300)));
        if (kind == 3 && teleport != nullptr) {
            const auto end = Pick(2) == 0 ? CTeleportEndCommand::Source : CTeleportEndCommand::Dest;
            const CPointMap before = end == CTeleportEndCommand::Source ? teleport->GetSource() : teleport->GetDest();
            return m_doc.Push(new CTeleportEndCommand(m_doc, teleport, end, before, RandomPoint(300)));
        }
        if (kind == 4) {
            const CPointMap corner = RandomPoint(300);
            // An offset of 0 makes a line, which the document refuses.
            const CPointMap other(corner.x + Pick(30), corner.y + Pick(30));
            return m_doc.Push(new CAddRegionCommand(m_doc, Pick(2) == 0 ? REGTYPE_ROOM : REGTYPE_AREA, corner, other));
        }
        if (kind == 5)
            return m_doc.Push(new CAddTeleportCommand(m_doc, RandomPoint(300)));
        if (kind == 6 && region != nullptr)
            return m_doc.Push(new CDeleteRegionCommand(m_doc, region));
        if (kind == 7 && teleport != nullptr)
            return m_doc.Push(new CDeleteTeleportCommand(m_doc, teleport));
        // Reached when there was nothing of the needed kind to edit; no message is added then, so
        // refusals can be fewer than failed edits.
        return false;
    }

    std::mt19937 m_random{20261222};
};

} // namespace

TEST_F(RandomEdits, UndoingEveryEditGivesBackTheSavedFileAndRedoingGivesTheEditedOne)
{
    ASSERT_TRUE(LoadMap(SampleMap()));
    const std::string original = SaveMap("original.scp");
    ASSERT_FALSE(original.empty());

    int pushed = 0;
    for (int i = 0; i < 1000; ++i)
        pushed += Edit() ? 1 : 0;
    EXPECT_GT(pushed, 700) << "most edits are allowed";
    const qsizetype refused = m_refusals.size();
    EXPECT_GT(refused, 0) << "the linking rules refused some";
    EXPECT_LE(refused, 1000 - pushed);
    // Each accepted edit is one step of its own, with none merged, so as many undos reach the
    // start.
    ASSERT_EQ(m_doc.GetUndoStack().count(), pushed);
    // Writing this file does not move the clean point, so undoing to the start still clears
    // MapChanged.
    const std::string edited = SaveMap("edited.scp");
    ASSERT_NE(edited, original);

    for (int i = 0; i < pushed; ++i)
        ASSERT_TRUE(m_doc.Undo()) << "undo " << i << " (" << m_doc.UndoText().toStdString() << "): " << m_refusals.value(m_refusals.size() - 1).toStdString();
    EXPECT_FALSE(m_doc.CanUndo());
    EXPECT_FALSE(g_MapSettings.MapChanged);
    EXPECT_EQ(SaveMap("undone.scp"), original);

    for (int i = 0; i < pushed; ++i)
        ASSERT_TRUE(m_doc.Redo()) << "redo " << i;
    EXPECT_TRUE(g_MapSettings.MapChanged);
    EXPECT_EQ(SaveMap("redone.scp"), edited);
    EXPECT_EQ(m_refusals.size(), refused) << "no undo or redo was refused";
}
