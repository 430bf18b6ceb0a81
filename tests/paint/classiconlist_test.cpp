/*
 * Tests the class icon list, the class names and the program's image resources. The list tests
 * share a fixture that builds a fresh list for each test, then look at size, transparency, visible
 * content and differences between icons. The name tests use static calls and need no built list.
 * The image tests register the resources first and load each picture by its path, and one helper
 * counts opaque pixels for both icons and program images.
 */
#include "paint/classiconlist.h"
#include "paint/talmormapresources.h"

#include <QImage>
#include <gtest/gtest.h>
#include <string>

namespace {

// Opaque pixels of an image; an icon without any would draw nothing.
int OpaquePixels(const QImage& image)
{
    int count = 0;
    // Alpha of 128 and up counts as opaque, so an image made only of faint pixels fails the
    // callers' minimum.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 128)
                ++count;
    return count;
}

class ClassIconListTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests below may rely on a
    // built list.
    void SetUp() override { ASSERT_TRUE(list.Build()); }
    CClassIconList list;
};

TEST_F(ClassIconListTest, HoldsFiftyTwoVisibleSixteenPixelIconsWithTransparency)
{
    ASSERT_EQ(list.GetCount(), 52);
    for (int index = 0; index < list.GetCount(); ++index) {
        const QImage& icon = list.GetImage(index);
        SCOPED_TRACE(index);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(16, 16));
        EXPECT_TRUE(icon.hasAlphaChannel());
        EXPECT_GE(OpaquePixels(icon), 20);
        EXPECT_FALSE(list.GetIcon(index).isNull());
    }
}

TEST_F(ClassIconListTest, EveryIconDiffersFromEveryOther)
{
    // Starting b after a compares each pair once, 52 * 51 / 2 = 1326 pairs, and never an icon with
    // itself. The images are compared by content.
    for (int a = 0; a < list.GetCount(); ++a)
        for (int b = a + 1; b < list.GetCount(); ++b)
            EXPECT_NE(list.GetImage(a), list.GetImage(b)) << "icons " << a << " and " << b << " are the same";
}

TEST_F(ClassIconListTest, ClassZeroShowsTheApplicationIcon)
{
    QImage appIcon(QString::fromLatin1(TalmorMapResources::kAppIcon16));
    ASSERT_FALSE(appIcon.isNull());
    // Image equality takes in the pixel format, so the loaded file is first brought to the
    // premultiplied format of the list's images.
    EXPECT_EQ(list.GetImage(0), appIcon.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST_F(ClassIconListTest, IndexOutsideTheListGivesNoImage)
{
    // 52 is the first index past the end, so an off-by-one in the upper bound shows here.
    for (int index : {-1, 52, 1000}) {
        EXPECT_TRUE(list.GetImage(index).isNull()) << index;
        EXPECT_TRUE(list.GetIcon(index).isNull()) << index;
    }
}

TEST(ClassIconNames, AreTheStringsOfTheClasses)
{
    struct Case
    {
        int classIcon;
        const char* name;
    };
    // The last three cases lie outside 0 to 51. They must give an empty string and not a null
    // pointer, which EXPECT_STREQ tells apart from "".
    const Case cases[] = {{0, "Unspecified"}, {1, "Bank"},       {2, "Dungeon"},    {12, "Guard Post"},
                          {15, "shopAlchem"}, {31, "shopSmith"}, {37, "Shrine_3d"}, {40, "stoneblack"},
                          {51, "xorange"},    {-1, ""},          {52, ""},          {1051, ""}};
    for (const Case& c : cases)
        EXPECT_STREQ(CClassIconList::GetClassName(c.classIcon), c.name) << c.classIcon;
}

TEST(ClassIconNames, ReadingUntilTheFirstEmptyNameGivesAllClasses)
{
    // The region dialog's way of filling its list: names 0, 1, ... until the first empty one.
    int count = 0;
    while (std::string(CClassIconList::GetClassName(count)).size() > 0)
        ++count;
    EXPECT_EQ(count, CClassIconList::kClassCount);
}

TEST(ProgramImages, LoadAtTheirSizesOnceTheResourcesAreRegistered)
{
    InitTalmorMapResources();
    InitTalmorMapResources(); // a second call must be harmless
    struct Case
    {
        const char* path;
        int size;
    };
    const Case cases[] = {{TalmorMapResources::kAppIcon16, 16},    {TalmorMapResources::kAppIcon32, 32},
                          {TalmorMapResources::kAppIcon48, 48},    {TalmorMapResources::kAppIcon256, 256},
                          {TalmorMapResources::kWindowIcon16, 16}, {TalmorMapResources::kWindowIcon32, 32},
                          {TalmorMapResources::kObjectCursor, 32}, {TalmorMapResources::kToolbarNew, 16},
                          {TalmorMapResources::kToolbarOpen, 16},  {TalmorMapResources::kToolbarSave, 16},
                          {TalmorMapResources::kToolbarCut, 16},   {TalmorMapResources::kToolbarCopy, 16},
                          {TalmorMapResources::kToolbarPaste, 16}, {TalmorMapResources::kToolbarPrint, 16},
                          {TalmorMapResources::kToolbarAbout, 16}};
    // The minimum of opaque pixels grows with the picture: 16 for a 16 x 16 one, 256 for a 256 x
    // 256 one.
    for (const Case& c : cases) {
        QImage image(QString::fromLatin1(c.path));
        ASSERT_FALSE(image.isNull()) << c.path;
        EXPECT_EQ(image.size(), QSize(c.size, c.size)) << c.path;
        EXPECT_GE(OpaquePixels(image), c.size) << c.path;
    }
}

TEST(ProgramImages, ObjectCursorHotSpotLiesOnTheCursorsMark)
{
    InitTalmorMapResources();
    QImage cursor(QString::fromLatin1(TalmorMapResources::kObjectCursor));
    ASSERT_FALSE(cursor.isNull());
    const QPoint hotSpot = TalmorMapResources::kObjectCursorHotSpot;
    // Checked first and fatally, because reading a pixel outside the image gives no meaningful
    // value.
    ASSERT_TRUE(cursor.rect().contains(hotSpot));
    EXPECT_EQ(qAlpha(cursor.pixel(hotSpot)), 255);
}

} // namespace
