/*
 * Tests map points from text to storage: parsing and range checks, formatting, validity, sector
 * numbers, the sort key, and an array kept in the order of that key. Parsing and formatting are
 * checked against each other in a round trip. The key built from x and y is what places a point in
 * the array and finds it again, so its order and the array's order have to agree. The array owns
 * its objects, which a counter in the marker's destructor makes visible.
 */
#include "foundation/cobpointsortarray.h"
#include "foundation/cpointmap.h"
#include "foundation/cpointsort.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Numbers too large for their field wrap: 70000 in x becomes 70000 - 65536 = 4464, 200 in z
// becomes 200 - 256 = -56, and 300 in the plane becomes 44. An empty part still counts, so in
// "100,,200" y is 0 and 200 goes to z. A plus sign is not read as part of a number and gives 0.
TEST(Point, ParseText)
{
    struct Case
    {
        const char* text;
        int parts;
        int x, y, z, map;
    };
    // The point starts at (7, 8, 9, 1): parts that are not given keep x and y, but z and the plane
    // are always reset.
    const Case cases[] = {
        {"100,200", 2, 100, 200, 0, 0},
        {"100 , 200 ,  -5", 3, 100, 200, -5, 0},
        {"100,200,+5", 3, 100, 200, 0, 0},
        {"100,200,abc", 3, 100, 200, 0, 0},
        {"1,2,3,4,5", 4, 1, 2, 3, 4},
        {"1,2,3,-4", 4, 1, 2, 3, 0},
        {"1,2,3,+4", 4, 1, 2, 3, 0},
        {"100,,200", 3, 100, 0, -56, 0},
        {"100,", 2, 100, 0, 0, 0},
        {"100", 1, 100, 8, 0, 0},
        {"", 0, 7, 8, 0, 0},
        {"70000,5", 2, 4464, 5, 0, 0},
        {"-1,-1", 2, -1, -1, 0, 0},
        {"1\t2 3", 3, 1, 2, 3, 0},
        {"1,2,0,300", 4, 1, 2, 0, 44},
    };
    for (const Case& c : cases) {
        CPointMap point(7, 8, 9, 1);
        char buffer[64];
        std::strcpy(buffer, c.text);
        EXPECT_EQ(point.ParseText(buffer), c.parts) << c.text;
        EXPECT_EQ(point.x, c.x) << c.text;
        EXPECT_EQ(point.y, c.y) << c.text;
        EXPECT_EQ(point.z, c.z) << c.text;
        EXPECT_EQ(point.map, c.map) << c.text;
    }
}

TEST(Point, FindsTheNumbersTooLargeForTheirPlaces)
{
    struct Case
    {
        const char* text;
        unsigned fields;
    };
    const unsigned X = CPointBase::FIELD_X, Y = CPointBase::FIELD_Y, Z = CPointBase::FIELD_Z,
                   MAP = CPointBase::FIELD_MAP;
    // The result is a set of bits, so one text can name several fields: in "70000,5,300,1" both x
    // and z are too large. The first case shows the upper limits of x, z and the plane and the
    // lower limit of y, all still accepted.
    const Case cases[] = {
        {"32767,-32768,127,255", 0},
        {"100,200,-128", 0},
        {"32768,5", X},
        {"5,-32769", Y},
        {"70000,5,300,1", X | Z},
        {"1,2,-129,256", Z | MAP},
        // ParseDecimal itself wraps at 32 bits: 4294967396 would read as 100.
        {"4294967396,5", X},
        {"99999999999999999999999,5", X},
        // Parts that ParseText does not read are not judged.
        {"1,2,+300,-5", 0},
        {"1,2,abc,999", MAP},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPointBase::FindFieldsOutOfRange(c.text), c.fields) << c.text;
}

TEST(Point, FormatTextUsesTheFieldsThatAreNotZero)
{
    struct Case
    {
        CPointMap point;
        const char* text;
    };
    // A plane that is not zero forces z to be written even when it is 0, because the parts are
    // told apart by their place alone.
    const Case cases[] = {
        {CPointMap(100, 200), "100,200"},           {CPointMap(100, 200, -5), "100,200,-5"},
        {CPointMap(100, 200, 0, 1), "100,200,0,1"}, {CPointMap(100, 200, 0, 2), "100,200,0,2"},
        {CPointMap(1, 2, 3, 255), "1,2,3,255"},     {CPointMap(), "-1,-1"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.point.FormatText(), c.text);
}

TEST(Point, TextRoundTrip)
{
    const CPointMap points[] = {CPointMap(0, 0), CPointMap(6143, 4095, 126), CPointMap(5, 6, -127, 3)};
    for (const CPointMap& point : points) {
        char buffer[64];
        std::strcpy(buffer, point.FormatText());
        // The new point starts at -1,-1, so it can only equal the original if the text was really
        // read.
        CPointMap read;
        read.ParseText(buffer);
        EXPECT_EQ(read, point) << point.FormatText();
    }
}

TEST(Point, Validity)
{
    struct Case
    {
        CPointMap point;
        bool valid;
    };
    // The last valid values are 6143 for x, 4095 for y and 126 either way for z. The plane is not
    // judged, as 9 passes.
    const Case cases[] = {
        {CPointMap(6143, 4095, 126), true}, {CPointMap(0, 0, -126), true},  {CPointMap(0, 0, 0, 9), true},
        {CPointMap(6144, 0, 0), false},     {CPointMap(0, 4096, 0), false}, {CPointMap(0, 0, 127), false},
        {CPointMap(0, 0, -127), false},     {CPointMap(-1, 0), false},      {CPointMap(0, -1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.point.IsValid(), c.valid) << c.point.FormatText();

    CPointMap invalid(1, 2, 3, 4);
    invalid.InitInvalid();
    EXPECT_EQ(invalid, CPointMap(-1, -1, 0, 0));
    EXPECT_FALSE(invalid.IsValid());
    EXPECT_EQ(CPointMap(), invalid); // a new point starts invalid
}

TEST(Point, SectorIndex)
{
    EXPECT_EQ(CPointMap(0, 0).GetSectorIndex(), 0);
    EXPECT_EQ(CPointMap(63, 63).GetSectorIndex(), 0);
    EXPECT_EQ(CPointMap(64, 0).GetSectorIndex(), 1);
    EXPECT_EQ(CPointMap(0, 64).GetSectorIndex(), 96);
    // Sectors are 64 by 64 with 96 to a row, so this is column 95 of row 63: 63 * 96 + 95 = 6143.
    EXPECT_EQ(CPointMap(6143, 4095).GetSectorIndex(), 6143);
}

TEST(Point, SortKeyOrdersByRowThenColumn)
{
    EXPECT_EQ(CPointSort(5, 1).GetSortKey(), 65536 + 5);
    EXPECT_GT(CPointSort(5, 1).GetSortKey(), CPointSort(6000, 0).GetSortKey());
    // x = -1 reads as 65535, after every x on the map in the same row.
    EXPECT_GT(CPointSort(-1, 3).GetSortKey(), CPointSort(6143, 3).GetSortKey());
    // The key is y * 65536 plus x as an unsigned 16-bit number, so x = -1 in row 3 gives 262143,
    // just below the 262144 that starts row 4.
    EXPECT_LT(CPointSort(-1, 3).GetSortKey(), CPointSort(0, 4).GetSortKey());
    EXPECT_EQ(CPointSort::MakeSortKey(12, 34), CPointSort(12, 34, 5, 1).GetSortKey());
}

// A point-keyed object as the block cache and the teleporters keep them.
class CMarker : public CPointSort
{
public:
    CMarker(int px, int py, int* deleted) : CPointSort(px, py), m_deleted(deleted) {}
    ~CMarker() override { ++*m_deleted; }

private:
    int* m_deleted;
};

TEST(PointSortArray, KeepsRowThenColumnOrderAndReplacesEqualPositions)
{
    int deleted = 0;
    {
        CObPointSortArray<CMarker*> markers;
        const int positions[][2] = {{10, 5}, {3, 7}, {6000, 4}, {0, 5}, {-1, 5}};
        for (const auto& p : positions) {
            auto* marker = new CMarker(p[0], p[1], &deleted);
            markers.InsertSorted(marker, marker->GetSortKey());
        }
        ASSERT_EQ(markers.GetCount(), 5);
        std::string order;
        for (CMarker* marker : markers)
            order += std::string(marker->FormatText()) + " ";
        // Rows 4, 5 and 7 follow each other; within row 5 the x of -1 counts as 65535 and comes
        // last.
        EXPECT_EQ(order, "6000,4 0,5 10,5 -1,5 3,7 ");

        EXPECT_EQ(markers.FindExact(CPointSort::MakeSortKey(10, 5)), 2);
        EXPECT_EQ(markers.FindExact(CPointSort::MakeSortKey(10, 6)), -1);

        auto* again = new CMarker(10, 5, &deleted);
        // An equal key replaces the stored object: the old marker is deleted, the new one takes
        // index 2, and -1 says that nothing was added. Pointers to the old marker are invalid
        // afterwards.
        EXPECT_EQ(markers.InsertSorted(again, again->GetSortKey()), -1);
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(markers[2], again);
        EXPECT_EQ(markers.GetCount(), 5);
    }
    // One marker was deleted by the replacement and the array's destructor deletes the five it
    // still holds.
    EXPECT_EQ(deleted, 6);
}

} // namespace
