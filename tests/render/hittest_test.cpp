/*
 * Checks how a mouse position on the map view becomes a cursor and a hit object. ClassifyEdge
 * decides which side or corner of a rectangle a pixel touches, HitTest searches the world with the
 * view's settings, and GetSizingCursor gives the cursor for a direction. HitTest returns the
 * cursor but leaves the object, rectangle and direction in the view, so the tests read both. The
 * larger tests are tables of cases, run against the world that the OverlayWorldTest fixture
 * supplies.
 */
#include "render/hittest.h"
#include "render/overlayworld.h"
#include "world/clocationlabel.h"
#include "world/cobjbasetemplate.h"
#include "world/cregionbase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expected values follow one rule. A side band takes in distances 0 to 3 from its edge; along
// it, a point less than 28 pixels and less than half the length from the start belongs to the
// first corner, one past the length minus 28 to the second, and the rest to the side. On the 100
// pixel square, y 10 is NW, y 50 is W and y 95 is SW, being past 72.
TEST(EdgeRuleTest, BandsAndCornerZones)
{
    struct Case
    {
        CGRect rect;
        int px, py;
        DIR_TYPE expected;
        const char* why;
    };
    const CGRect tall(0, 0, 100, 100);
    const CGRect short40(0, 0, 100, 40);
    const Case cases[] = {
        {tall, 2, 10, DIR_NW, "left band near the top"},
        {tall, 2, 50, DIR_W, "left band in the middle"},
        {tall, 2, 95, DIR_SW, "left band near the bottom"},
        {tall, 0, 50, DIR_W, "the edge pixel itself"},
        {tall, 3, 50, DIR_W, "the band's last pixel"},
        {tall, 4, 50, DIR_HERE, "the band is 0 to 3 pixels deep"},
        {tall, -1, 50, DIR_HERE, "outside the rectangle"},
        {tall, 2, 101, DIR_HERE, "in the band's column but below the rectangle"},
        {tall, 98, 10, DIR_NE, "right band near the top"},
        {tall, 97, 50, DIR_E, "right band"},
        {tall, 100, 95, DIR_SE, "the exclusive right edge counts"},
        {tall, 96, 50, DIR_HERE, "just inside the right band"},
        {tall, 50, 2, DIR_N, "top band"},
        {tall, 10, 2, DIR_NW, "top band near the left"},
        {tall, 95, 2, DIR_NE, "top band near the right"},
        {tall, 50, 98, DIR_S, "bottom band"},
        {tall, 10, 98, DIR_SW, "bottom band near the left"},
        {tall, 95, 98, DIR_SE, "bottom band near the right"},
        {tall, 50, 50, DIR_HERE, "the middle"},
        {short40, 2, 19, DIR_NW, "19 < 28 and 19 < 20"},
        {short40, 2, 20, DIR_SW, "20 is not below 20, and 20 > 40 - 28"},
        {CGRect(0, 0, 200, 6), 2, 5, DIR_SW, "the left band is asked before the top band (which says NW)"},
        {CGRect(200, 100, 300, 164), 201, 130, DIR_W, "bands are relative to the rectangle"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyEdge(c.rect, c.px, c.py), c.expected) << c.why;

    // At height 40 the upper corner takes y 0 to 19 and the lower one everything past 12, which
    // leaves no gap for West. Only West is ruled out here; the table above pins the corners
    // themselves.
    for (int y = 0; y <= 40; ++y)
        EXPECT_NE(ClassifyEdge(short40, 1, y), DIR_W) << "no point of a 40 pixel band is West, y " << y;
}

// The name of what a hit test found, by its kind.
std::string NameOf(CMemDynamic* object)
{
    // No object gives the empty name, which is what the table's cases without a hit expect.
    if (object == nullptr)
        return "";
    if (auto* region = dynamic_cast<CRegionBase*>(object))
        return std::string("region ") + region->GetName();
    if (auto* teleport = dynamic_cast<CTeleport*>(object))
        return std::string("teleport ") + static_cast<const char*>(teleport->GetName());
    if (auto* gate = dynamic_cast<CMoonGate*>(object))
        return std::string("moongate ") + static_cast<const char*>(gate->GetName());
    if (auto* location = dynamic_cast<CLocationLabel*>(object))
        return std::string("location ") + static_cast<const char*>(location->GetDescription());
    if (auto* worldObject = dynamic_cast<CObjBaseTemplate*>(object))
        return std::string("object ") + worldObject->GetName();
    // An object of some other kind matches no expected name, so the case fails instead of passing
    // unnoticed.
    return "?";
}

// Bits that can be combined, which is why a case holds them as a plain int. They say what to hide,
// so that 0 leaves everything on.
enum HideFlags
{
    SHOW_ALL = 0,
    HIDE_ITEMS = 1,
    HIDE_CHARS = 2,
    HIDE_TELEPORTS = 4,
    HIDE_ICONS = 8,
    HIDE_REGIONS = 16,
};

using HitTestTest = OverlayWorldTest;

// Each case sets the view and the switches, asks about one pixel and compares the result. Cases
// that differ only in a switch show which setting makes an object hittable.
TEST_F(HitTestTest, ObjectsRegionPointsEdgesAndCorners)
{
    struct Case
    {
        const char* what;
        int zoom;
        int px, py; // the view's origin is (96, 96)
        int hide;
        bool selectTeleport;
        ViewCursor cursor;
        const char* object;
        // Index of the region's rectangle that was hit, or -1 when the hit was on the region's
        // point. Compared for regions only, like dir; in other rows both are fillers.
        int rect;
        DIR_TYPE dir;
    };
    // With the origin at (96, 96), zoom 32 shows one pixel per cell, so pixel (34, 44) is cell
    // (130, 140). At 256 the offsets grow eightfold: Town's left edge moves from pixel 4 to 32 and
    // its right edge from 104 to 832.
    const Case cases[] = {
        // Zoom 32: Town's rectangle is pixels (4, 4)-(104, 68).
        {"west edge", 32, 5, 40, SHOW_ALL, false, ViewCursor::SizeHorizontal, "region Town", 0, DIR_W},
        {"north-west corner", 32, 5, 10, SHOW_ALL, false, ViewCursor::SizeDiagonalDown, "region Town", 0, DIR_NW},
        {"south-west corner", 32, 5, 66, SHOW_ALL, false, ViewCursor::SizeDiagonalUp, "region Town", 0, DIR_SW},
        {"north edge", 32, 60, 5, SHOW_ALL, false, ViewCursor::SizeVertical, "region Town", 0, DIR_N},
        {"east edge", 32, 102, 40, SHOW_ALL, false, ViewCursor::SizeHorizontal, "region Town", 0, DIR_E},
        {"4 pixels inside the west edge", 32, 8, 40, SHOW_ALL, false, ViewCursor::None, "", 0, DIR_HERE},
        {"edges with regions and icons off", 32, 5, 40, HIDE_REGIONS | HIDE_ICONS, false, ViewCursor::None, "", 0,
         DIR_HERE},
        {"edges with regions off but icons on", 32, 5, 40, HIDE_REGIONS, false, ViewCursor::SizeHorizontal,
         "region Town", 0, DIR_W},
        {"Town's icon square", 32, 47, 27, SHOW_ALL, false, ViewCursor::Object, "region Town", -1, DIR_HERE},
        {"just right of the icon square", 32, 62, 34, SHOW_ALL, false, ViewCursor::None, "", 0, DIR_HERE},
        {"the icon with icons off", 32, 47, 27, HIDE_ICONS, false, ViewCursor::None, "", 0, DIR_HERE},
        {"Far's point outside its rectangle", 32, 134, 134, SHOW_ALL, false, ViewCursor::Object, "region Far", -1,
         DIR_HERE},
        {"item", 32, 39, 44, SHOW_ALL, false, ViewCursor::Object, "object Chest", 0, DIR_HERE},
        {"item with items off", 32, 39, 44, HIDE_ITEMS, false, ViewCursor::None, "", 0, DIR_HERE},
        {"character", 32, 40, 44, SHOW_ALL, false, ViewCursor::Object, "object Guard", 0, DIR_HERE},
        {"character with characters off", 32, 40, 44, HIDE_CHARS, false, ViewCursor::None, "", 0, DIR_HERE},
        {"teleporter source", 32, 34, 44, SHOW_ALL, false, ViewCursor::Object, "teleport ToCave", 0, DIR_HERE},
        {"teleporter with teleports off", 32, 34, 44, HIDE_TELEPORTS, false, ViewCursor::None, "", 0, DIR_HERE},
        {"moongate", 32, 44, 54, SHOW_ALL, false, ViewCursor::Object, "moongate Moonglow", 0, DIR_HERE},
        {"location", 32, 49, 54, SHOW_ALL, false, ViewCursor::Object, "location Well", 0, DIR_HERE},
        {"location with teleports off", 32, 49, 54, HIDE_TELEPORTS, false, ViewCursor::None, "", 0, DIR_HERE},
        {"destination, not selected", 32, 204, 204, SHOW_ALL, false, ViewCursor::None, "", 0, DIR_HERE},
        {"destination of the selected teleporter", 32, 204, 204, SHOW_ALL, true, ViewCursor::Object,
         "teleport ToCave", 0, DIR_HERE},
        // Zoom 256: a cell is 8 pixels; Town's rectangle is pixels (32, 32)-(832, 544).
        {"west edge at 256", 256, 33, 300, SHOW_ALL, false, ViewCursor::SizeHorizontal, "region Town", 0, DIR_W},
        {"4 pixels inside at 256", 256, 36, 300, SHOW_ALL, false, ViewCursor::None, "", 0, DIR_HERE},
        {"east edge at 256", 256, 830, 300, SHOW_ALL, false, ViewCursor::SizeHorizontal, "region Town", 0, DIR_E},
        {"the cell east of Town at 256", 256, 832, 300, SHOW_ALL, false, ViewCursor::None, "", 0, DIR_HERE},
        {"south-east corner at 256", 256, 830, 540, SHOW_ALL, false, ViewCursor::SizeDiagonalDown, "region Town",
         0, DIR_SE},
        {"second rectangle of Two", 256, 1553, 232, SHOW_ALL, false, ViewCursor::SizeHorizontal, "region Two", 1,
         DIR_W},
        {"Town's icon inside Inn's middle", 256, 425, 265, SHOW_ALL, false, ViewCursor::Object, "region Town", -1,
         DIR_HERE},
        {"Inn's 40 pixel west band has no West", 256, 417, 276, SHOW_ALL, false, ViewCursor::SizeDiagonalUp,
         "region Inn", 0, DIR_SW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetView(c.zoom);
        // All five switches are written for every case, so none carries over from the row before.
        // Region edges answer while either regions or icons are shown; only hiding both turns them
        // off.
        g_MapSettings.ShowDynItems = !(c.hide & HIDE_ITEMS);
        g_MapSettings.ShowDynChars = !(c.hide & HIDE_CHARS);
        g_MapSettings.ShowTeleports = !(c.hide & HIDE_TELEPORTS);
        g_MapSettings.ShowRIcons = !(c.hide & HIDE_ICONS);
        g_MapSettings.ShowRegions = !(c.hide & HIDE_REGIONS);
        // A teleporter's destination can be hit only while that teleporter is selected, as the two
        // cases at pixel (204, 204) show.
        m_view.SelectedTeleport = c.selectTeleport ? Teleport() : nullptr;
        m_view.HitObject = Region("Far"); // a stale hit is always replaced
        // No region case expects rectangle 7 or direction South, so a field that HitTest leaves
        // unwritten fails the comparison.
        m_view.HitRect = 7;
        m_view.HitDir = DIR_S;

        // Both the pixel and its map cell are passed, because edges are measured in pixels. At
        // zoom 256, x 33 and x 36 lie in the same cell column, 100, yet only the first is within
        // Town's west band.
        ViewCursor cursor = HitTest(m_view, g_World, c.px, c.py, m_view.ScreenToMap(c.px, c.py));
        EXPECT_EQ(cursor, c.cursor);
        EXPECT_EQ(NameOf(m_view.HitObject), c.object);
        // True when the expected name starts with "region": searching backwards from position 0
        // can match only there.
        if (std::string(c.object).rfind("region", 0) == 0) {
            EXPECT_EQ(m_view.HitRect, c.rect);
            EXPECT_EQ(m_view.HitDir, c.dir);
        }
    }
}

// Covers two things the table leaves out: which object wins when two share a cell, and a point
// that is off the map.
TEST_F(HitTestTest, ItemsComeBeforeTeleportersOnTheSameCellAndInvalidPointsHitNothing)
{
    ASSERT_TRUE(g_World.LoadWorldScript(
        m_dir.WriteFile("over.scp", "[WORLDITEM 1]\nSERIAL=040000009\nP=130,140\nNAME=Rug\n[EOF]\n").c_str()));
    // The cell of the ToCave teleporter, on which the script just loaded puts the Rug.
    CPointMap onTeleporter(130, 140);
    EXPECT_EQ(HitTest(m_view, g_World, 34, 44, onTeleporter), ViewCursor::Object);
    EXPECT_EQ(NameOf(m_view.HitObject), "object Rug");
    // With items hidden the same point falls through to the teleporter, so the item had only
    // covered it.
    g_MapSettings.ShowDynItems = false;
    HitTest(m_view, g_World, 34, 44, onTeleporter);
    EXPECT_EQ(NameOf(m_view.HitObject), "teleport ToCave");

    // The view still holds the teleporter from the call before, so this also shows that a miss
    // clears the hit object.
    EXPECT_EQ(HitTest(m_view, g_World, -10, -10, CPointMap(-1, -1)), ViewCursor::None);
    EXPECT_EQ(m_view.HitObject, nullptr);
}

TEST(SizingCursorTest, OppositeDirectionsShareACursor)
{
    // The opposite direction lies four steps round the compass of eight, and the remainder wraps
    // the count: 6 pairs with 2.
    for (int dir = DIR_N; dir < DIR_QTY; ++dir)
        EXPECT_EQ(GetSizingCursor(DIR_TYPE(dir)), GetSizingCursor(DIR_TYPE((dir + 4) % 8))) << dir;
    // The loop would also pass if every direction had the same cursor, so one direction of each
    // opposite pair is pinned here.
    EXPECT_EQ(GetSizingCursor(DIR_N), ViewCursor::SizeVertical);
    EXPECT_EQ(GetSizingCursor(DIR_E), ViewCursor::SizeHorizontal);
    EXPECT_EQ(GetSizingCursor(DIR_NE), ViewCursor::SizeDiagonalUp);
    EXPECT_EQ(GetSizingCursor(DIR_NW), ViewCursor::SizeDiagonalDown);
    // No direction means the point itself was hit, not an edge, hence the object cursor and no
    // sizing arrow.
    EXPECT_EQ(GetSizingCursor(DIR_HERE), ViewCursor::Object);
}

} // namespace
