/*
 * Checks rectangles held as left, top, right and bottom, in which right and bottom lie just
 * outside. The tests parse text, clip to a map of 6144 by 4096, test containment, overlap and
 * union, take corners, name directions and list the 64 by 64 sectors a rectangle touches. Edges
 * turns a rectangle back into text, so a table can state its result as one string. SectorsOf
 * gathers the answers of GetSectorAt into a list for the same purpose.
 */
#include "foundation/cgrect.h"
#include "foundation/crectmap.h"
#include "foundation/direction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Edges(const CGRect& rect)
{
    return rect.FormatText();
}

TEST(Rect, ParseTextNormalises)
{
    struct Case
    {
        const char* text;
        int parts;
        const char* edges; // starting from 1,2,300,400
    };
    const Case cases[] = {
        {"30,40,10,20", 4, "10,20,30,40"},
        {"10,20", 2, "10,20,300,400"},
        {"500,600", 2, "300,400,500,600"}, // left and top pass the old right and bottom
        {"5", 1, "5,2,300,400"},
        {"", 0, "1,2,300,400"},
        {"1 2\t3 , 4", 4, "1,2,3,4"},
        {"1,2,3,4,5", 4, "1,2,3,4"},
        {"-10,-10,7000,5000", 4, "-10,-10,7000,5000"},
        {"a,b,c,d", 4, "0,0,0,0"},
    };
    for (const Case& c : cases) {
        // The four edges differ and are set anew for each case, so an edge that the text doesn't
        // reach shows its old value: "10,20" replaces left and top and keeps 300 and 400.
        CGRect rect(1, 2, 300, 400);
        EXPECT_EQ(rect.ParseText(c.text), c.parts) << c.text;
        EXPECT_EQ(Edges(rect), c.edges) << c.text;
    }
}

TEST(Rect, ParseTextLeavesTheCallersTextAlone)
{
    const char text[] = "1, 2, 3, 4";
    CGRect rect;
    rect.ParseText(text);
    EXPECT_STREQ(text, "1, 2, 3, 4");
    EXPECT_EQ(rect.ParseText(nullptr), 0);
}

TEST(Rect, ParseTextReadsAtMost4095Characters)
{
    // 4098 characters: the cut falls after the second comma, so "3,4" is never seen.
    std::string text = "1," + std::string(4092, ' ') + ",3,4";
    // The first text is cut to "1", blanks and nothing, so three parts give 1, 0 and 0, while
    // bottom keeps its 9. Left 1 is then greater than right 0, and swapping them gives 0,0,1,9.
    CGRect rect(9, 9, 9, 9);
    EXPECT_EQ(rect.ParseText(text.c_str()), 3);
    EXPECT_EQ(Edges(rect), "0,0,1,9");
    text = "1," + std::string(4089, ' ') + ",3,4"; // 4095 characters: all four parts fit
    EXPECT_EQ(rect.ParseText(text.c_str()), 4);
    EXPECT_EQ(Edges(rect), "1,0,3,4");
}

TEST(Rect, MapRectIsClippedToTheMap)
{
    struct Case
    {
        const char* text;
        const char* edges;
    };
    // The edges must be put in order before they are clipped. Clipped first, the second case would
    // hold left 7000 and right 6144, and ordering would turn that into a rectangle from 6144 to
    // 7000.
    const Case cases[] = {
        {"-10,-10,7000,5000", "0,0,6144,4096"},
        {"7000,10,8000,20", "7000,10,6144,20"}, // wholly outside: clipped to empty, not moved
        {"7000,5000,-10,-10", "0,0,6144,4096"},
        {"10,20,30,40", "10,20,30,40"},
    };
    for (const Case& c : cases) {
        CRectMap rect;
        rect.ParseText(c.text);
        EXPECT_EQ(Edges(rect), c.edges) << c.text;
    }
    CRectMap outside;
    outside.ParseText("7000,10,8000,20");
    // Clipping left the right edge (6144) below the left one (7000), which counts as empty.
    EXPECT_FALSE(outside.IsValid());

    // Normalize is virtual: a map rectangle clips through a base reference too.
    CRectMap rect(-5, -5, 10, 10);
    CGRect& base = rect;
    base.Normalize();
    EXPECT_EQ(Edges(rect), "0,0,10,10");
}

TEST(Rect, ContainmentAndOverlap)
{
    CGRect rect(0, 0, 10, 10);
    EXPECT_FALSE(rect.ContainsPoint(CPointMap(10, 5)));
    EXPECT_FALSE(rect.ContainsPoint(CPointMap(5, 10)));
    EXPECT_TRUE(rect.ContainsPoint(CPointMap(9, 9)));
    // Only the first two values decide; the 100 and the 3 play no part.
    EXPECT_TRUE(rect.ContainsPoint(CPointMap(0, 0, 100, 3)));
    EXPECT_FALSE(rect.ContainsPoint(CPointMap(-1, 0)));

    struct Case
    {
        CGRect other;
        bool overlaps;
        bool contains;
    };
    // Rectangles that merely share an edge don't overlap: one starting at 10 begins where the
    // other has already ended. The one from 9,9 shares just that single position.
    const Case cases[] = {
        {CGRect(10, 0, 20, 10), false, false},   {CGRect(0, 10, 10, 20), false, false},
        {CGRect(9, 9, 20, 20), true, false},     {CGRect(-5, -5, 1, 1), true, false},
        {CGRect(0, 0, 10, 10), true, true},      {CGRect(2, 2, 3, 3), true, true},
        {CGRect(-20, 0, -10, 10), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rect.Overlaps(c.other), c.overlaps) << Edges(c.other);
        // Overlap must give the same answer from either side. Containment has a direction, so it
        // is asked one way only.
        EXPECT_EQ(c.other.Overlaps(rect), c.overlaps) << Edges(c.other);
        EXPECT_EQ(rect.ContainsRect(c.other), c.contains) << Edges(c.other);
    }
}

TEST(Rect, ValidityUnionAndEquality)
{
    EXPECT_FALSE(CGRect().IsValid());
    EXPECT_FALSE(CGRect(0, 0, 0, 5).IsValid());
    EXPECT_FALSE(CGRect(0, 5, 5, 5).IsValid());
    EXPECT_TRUE(CGRect(0, 0, 1, 1).IsValid());

    CGRect rect(10, 10, 20, 20);
    // The union takes the smaller left and top and the larger right and bottom: 0 from 10 and 0,
    // 10 from 10 and 15, 20 from 20 and 15, 30 from 20 and 30.
    rect.UnionWith(CGRect(0, 15, 15, 30));
    EXPECT_EQ(rect, CGRect(0, 10, 20, 30));
    EXPECT_NE(rect, CGRect(0, 10, 20, 31));
}

TEST(Rect, CornersForEveryDirection)
{
    CGRect rect(0, 0, 10, 10);
    // Indexed by direction, clockwise from north; the ninth entry is the centre.
    const char* expected[] = {"5,0", "10,0", "10,5", "10,10", "5,10", "0,10", "0,5", "0,0", "5,5"};
    for (int dir = 0; dir <= DIR_HERE; ++dir)
        EXPECT_STREQ(rect.GetCorner(dir).FormatText(), expected[dir]) << GetDirName(dir);
    // Midpoints round towards zero.
    EXPECT_STREQ(CGRect(-5, -5, 0, 0).GetCorner(DIR_HERE).FormatText(), "-2,-2");
    EXPECT_STREQ(CGRect(1, 1, 4, 4).GetCorner(DIR_HERE).FormatText(), "2,2");
}

TEST(Rect, DirectionNames)
{
    const char* expected[] = {"North",      "North East", "East",       "South East", "South",
                              "South West", "West",       "North West", "Here"};
    for (int dir = 0; dir <= DIR_HERE; ++dir)
        EXPECT_STREQ(GetDirName(dir), expected[dir]);
    EXPECT_STREQ(GetDirName(9), "");
    EXPECT_STREQ(GetDirName(-1), "");
    // East is 2, so adding 4 gives 6, the opposite direction.
    EXPECT_STREQ(GetDirName((DIR_E + 4) % DIR_QTY), "West");
}

// Relies on a negative answer to mark the end of the list. The stop at 7000 lies above the 6144
// sectors of the whole map, so it can't cut a correct result short.
std::vector<int> SectorsOf(const CGRect& rect)
{
    std::vector<int> sectors;
    for (int i = 0;; ++i) {
        int sector = rect.GetSectorAt(i);
        if (sector < 0)
            break;
        sectors.push_back(sector);
        if (sectors.size() > 7000)
            break; // a fault, not a loop without end
    }
    return sectors;
}

TEST(Rect, SectorsTouched)
{
    struct Case
    {
        CGRect rect;
        std::vector<int> sectors;
    };
    // Sectors are numbered along rows of 96 (6144 / 64), so a sector is row * 96 + column. The
    // rectangle from 70,70 to 130,71 lies in row 1, columns 1 and 2, which gives 97 and 98; the
    // map's last sector is 63 * 96 + 95 = 6143.
    const Case cases[] = {
        {CGRect(0, 0, 64, 64), {0, 1, 96, 97}}, // an exclusive edge on 64 takes in one more
        {CGRect(0, 0, 63, 63), {0}},
        {CGRect(70, 70, 130, 71), {97, 98}},
        {CGRect(70, 70, 192, 71), {97, 98, 99}},
        {CGRect(6100, 4050, 6144, 4096), {6143}}, // the widening stops at the map's edge
        {CGRect(-100, -100, 10, 10), {0}},
        {CGRect(0, 0, 0, 0), {0}},
        {CGRect(7000, 0, 8000, 10), {}}, // off the map to the east
        {CGRect(0, 5000, 10, 6000), {}}, // off the map to the south
        {CGRect(-300, -300, -200, -200), {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SectorsOf(c.rect), c.sectors) << Edges(c.rect);
    EXPECT_EQ(SectorsOf(CGRect(0, 0, 6144, 4096)).size(), 6144u);
    EXPECT_EQ(CGRect(0, 0, 10, 10).GetSectorAt(-1), -1);
}

} // namespace
