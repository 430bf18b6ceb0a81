/*
 * Checks how a set of rectangles changes as rectangles are added and removed, and how it answers
 * questions about points, rectangles and other sets. Sets are built through AddRect, so the tests
 * of removal and comparison rest on the rules that the first test pins down. Most results are
 * flattened to one string holding the count, the rectangles in order and the bounding rectangle,
 * so a single comparison catches a change in any of the three.
 */
#include "support/logcapture.h"
#include "world/cgregion.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// The order of the list matters: a rectangle is dropped when it lies inside one added before it,
// not when a later one covers it.
CGRegion MakeSet(std::initializer_list<CGRect> rects)
{
    CGRegion set;
    for (const CGRect& rect : rects)
        set.AddRect(rect);
    return set;
}

std::string Describe(const CGRegion& set)
{
    std::string text = std::to_string(set.GetRectCount()) + ":";
    for (int i = 0; i < set.GetRectCount(); ++i)
        text += std::string(" ") + set.GetRect(i).FormatText();
    return text + " bound " + set.GetRegionRect().FormatText();
}

} // namespace

TEST(RectangleSet, AddingKeepsOnlyRectanglesNotInsideOthers)
{
    struct Case
    {
        std::initializer_list<CGRect> added;
        const char* expected;
    };
    // In the second row 10,10,20,20 lies inside the stored 0,0,100,100 and is dropped. The third
    // row adds the same two the other way round, and the small one stays because adding does not
    // remove what a new rectangle covers.
    const Case cases[] = {
        {{}, "0: bound 0,0,0,0"},
        {{CGRect(0, 0, 100, 100), CGRect(10, 10, 20, 20)}, "1: 0,0,100,100 bound 0,0,100,100"},
        {{CGRect(10, 10, 20, 20), CGRect(0, 0, 100, 100)}, "2: 10,10,20,20 0,0,100,100 bound 0,0,100,100"},
        {{CGRect(0, 0, 10, 10), CGRect(20, 20, 30, 30), CGRect(2, 2, 5, 5)},
         "2: 0,0,10,10 20,20,30,30 bound 0,0,30,30"},
        // An empty rectangle on an empty set leaves it without a rectangle; a later one replaces it.
        {{CGRect(5, 5, 5, 9)}, "0: bound 5,5,5,9"},
        {{CGRect(5, 5, 5, 9), CGRect(1, 1, 3, 3)}, "1: 1,1,3,3 bound 1,1,3,3"},
    };
    for (const Case& c : cases) {
        CGRegion set = MakeSet(c.added);
        EXPECT_EQ(Describe(set), c.expected);
    }
}

TEST(RectangleSet, RemovingKeepsTheStatesLegal)
{
    CGRegion two = MakeSet({CGRect(0, 0, 10, 10), CGRect(20, 20, 30, 30)});
    two.RemoveRect(0);
    EXPECT_EQ(Describe(two), "1: 20,20,30,30 bound 20,20,30,30");
    // Back to one rectangle: a new one must go to the list beside it, not replace it.
    two.AddRect(CGRect(40, 40, 50, 50));
    EXPECT_EQ(Describe(two), "2: 20,20,30,30 40,40,50,50 bound 20,20,50,50");

    CGRegion three = MakeSet({CGRect(0, 0, 10, 10), CGRect(20, 0, 30, 10), CGRect(40, 0, 50, 10)});
    // The outer rectangles still span 0 to 50, so the bound stays. Removing the first one then
    // moves its left edge from 0 to 40: the bound shrinks with the set.
    three.RemoveRect(1);
    EXPECT_EQ(Describe(three), "2: 0,0,10,10 40,0,50,10 bound 0,0,50,10");
    three.RemoveRect(0);
    EXPECT_EQ(Describe(three), "1: 40,0,50,10 bound 40,0,50,10");

    CGRegion one = MakeSet({CGRect(1, 2, 3, 4)});
    EXPECT_EQ(one.GetRect(7), CGRect(1, 2, 3, 4)); // any index gives the one rectangle
    one.RemoveRect(0);
    EXPECT_EQ(Describe(one), "0: bound 0,0,0,0");
}

TEST(RectangleSet, RemovingABadIndexIsLoggedAndChangesNothing)
{
    CLogCapture log;
    CGRegion set = MakeSet({CGRect(1, 2, 3, 4)});
    // Just past the end and just before the start. Unlike GetRect, removal does not accept any
    // index for a set of one rectangle.
    for (int index : {1, -1}) {
        set.RemoveRect(index);
        EXPECT_EQ(Describe(set), "1: 1,2,3,4 bound 1,2,3,4");
    }
    EXPECT_EQ(log.GetTexts(), (std::vector<std::string>{"Bad rect!\n", "Bad rect!\n"}));
    CGRegion empty;
    empty.RemoveRect(0);
    EXPECT_EQ(log.GetCount(), 3);
}

TEST(RectangleSet, PointAndRectangleTests)
{
    // The right and bottom edges lie outside a rectangle: x = 15 is in the second one, x = 20 in
    // neither. A contained rectangle may still share the edge at 20.
    CGRegion touching = MakeSet({CGRect(0, 0, 10, 10), CGRect(10, 0, 20, 10)});
    EXPECT_TRUE(touching.ContainsPoint(CPointBase(15, 5)));
    EXPECT_FALSE(touching.ContainsPoint(CPointBase(20, 5)));
    EXPECT_FALSE(touching.ContainsRect(CGRect(5, 0, 15, 10))); // covered, but by no one rectangle
    EXPECT_TRUE(touching.ContainsRect(CGRect(11, 1, 20, 10)));
    // The shared part is the single cell from 19,9 to 20,10; in the next check the two merely meet
    // at x = 20.
    EXPECT_TRUE(touching.OverlapsRect(CGRect(19, 9, 30, 30)));
    EXPECT_FALSE(touching.OverlapsRect(CGRect(20, 0, 30, 10)));

    // An L shape: a point in its bounding rectangle but in neither arm is outside.
    CGRegion ell = MakeSet({CGRect(0, 0, 10, 100), CGRect(0, 90, 100, 100)});
    EXPECT_FALSE(ell.ContainsPoint(CPointBase(50, 50)));
    EXPECT_FALSE(ell.OverlapsRect(CGRect(40, 40, 60, 60)));
}

TEST(RectangleSet, SetAgainstSet)
{
    struct Case
    {
        CGRegion a;
        CGRegion b;
        bool overlaps;
        bool aContainsB;
        bool same;
    };
    const Case cases[] = {
        {MakeSet({CGRect(0, 0, 10, 10)}), MakeSet({CGRect(10, 0, 20, 10)}), false, false, false},
        {MakeSet({CGRect(0, 0, 10, 10)}), MakeSet({CGRect(5, 5, 15, 15)}), true, false, false},
        {MakeSet({CGRect(0, 0, 64, 64)}), MakeSet({CGRect(10, 10, 20, 20)}), true, true, false},
        {MakeSet({CGRect(0, 0, 10, 10), CGRect(20, 20, 30, 30)}),
         MakeSet({CGRect(20, 20, 30, 30), CGRect(0, 0, 10, 10)}), true, true, true},
        // Bounding rectangles overlap, the rectangles do not.
        {MakeSet({CGRect(0, 0, 10, 10), CGRect(20, 20, 30, 30)}), MakeSet({CGRect(12, 12, 18, 18)}), false,
         true, false},
        {MakeSet({CGRect(0, 0, 10, 10), CGRect(20, 20, 30, 30)}),
         MakeSet({CGRect(11, 0, 19, 5), CGRect(25, 25, 40, 40)}), true, false, false},
        {MakeSet({CGRect(0, 0, 10, 10)}), MakeSet({CGRect(0, 0, 10, 10)}), true, true, true},
        {MakeSet({CGRect(0, 0, 10, 10), CGRect(20, 20, 30, 30)}),
         MakeSet({CGRect(0, 0, 10, 10), CGRect(20, 20, 30, 31)}), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.a) + " vs " + Describe(c.b));
        // Overlap and sameness must not depend on which set is asked, so both are tried in both
        // directions. SameRects also ignores order, as the row with two swapped rectangles shows.
        EXPECT_EQ(c.a.OverlapsRegion(c.b), c.overlaps);
        EXPECT_EQ(c.b.OverlapsRegion(c.a), c.overlaps);
        EXPECT_EQ(c.a.ContainsRegion(c.b), c.aContainsB);
        EXPECT_EQ(c.a.SameRects(c.b), c.same);
        EXPECT_EQ(c.b.SameRects(c.a), c.same);
    }
}
