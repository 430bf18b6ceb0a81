/*
 * Exercises the string class from the outside: construction and conversion, formatting, search and
 * slicing, trimming, and direct work on its buffer. Each test builds its own strings, so no state
 * passes between them and their order does not matter. The cases lean on the edges: null input,
 * ranges that run outside the text, and bytes above 127.
 */
#include "foundation/cgstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(GString, ValueSemanticsAndConversion)
{
    CGString empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_STREQ(empty, ""); // never a null text
    CGString fromNull(static_cast<const char*>(nullptr));
    EXPECT_STREQ(fromNull.GetPtr(), "");

    CGString a("Britain");
    CGString b = a;
    b += " East";
    EXPECT_EQ(a, "Britain");
    EXPECT_EQ(b, "Britain East");
    EXPECT_EQ(b.GetLength(), 12);
    EXPECT_TRUE(std::strcmp(b, "Britain East") == 0);
    EXPECT_EQ("x" + a + "y", CGString("xBritainy"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(a < b);

    std::string standard = "from std";
    CGString c;
    c = standard;
    EXPECT_EQ(c.Str(), standard);
    EXPECT_EQ(CGString("abc", 2), "ab");
    EXPECT_EQ(CGString('-', 3), "---");
}

TEST(GString, KeepsEightBitText)
{
    CGString text("Caf\xE9 \xB0");
    EXPECT_EQ(text.GetLength(), 6);
    EXPECT_EQ(static_cast<unsigned char>(text[3]), 0xE9);
    text.MakeUpper();
    EXPECT_EQ(text, "CAF\xE9 \xB0"); // only a-z change case
    text.MakeLower();
    EXPECT_EQ(text, "caf\xE9 \xB0");
}

TEST(GString, FormatHasNoLengthLimit)
{
    CGString text;
    std::string big(5000, 'q');
    // The return value is the length of the result: 5000 letters plus the six characters of
    // "=-7,ff" make 5006.
    EXPECT_EQ(text.Format("%s=%d,%x", big.c_str(), -7, 255), 5006);
    EXPECT_EQ(text.Str(), big + "=-7,ff");
    text.Format("%s", "");
    EXPECT_TRUE(text.IsEmpty());
}

TEST(GString, PiecesAndSearch)
{
    CGString text("P=100,200");
    EXPECT_EQ(text.Find('='), 1);
    EXPECT_EQ(text.Find(','), 5);
    EXPECT_EQ(text.Find(',', 6), -1);
    EXPECT_EQ(text.Find("200"), 6);
    EXPECT_EQ(text.Find("x"), -1);
    EXPECT_EQ(text.ReverseFind('0'), 8);
    EXPECT_EQ(text.Left(1), "P");
    EXPECT_EQ(text.Left(99), text);
    EXPECT_EQ(text.Right(3), "200");
    EXPECT_EQ(text.Mid(2), "100,200");
    EXPECT_EQ(text.Mid(2, 3), "100");
    EXPECT_EQ(text.Mid(50), "");
    EXPECT_EQ(text.GetAt(99), '\0');
    EXPECT_EQ(text.CompareNoCase("p=100,200"), 0);
    EXPECT_NE(text.Compare("p=100,200"), 0);
}

TEST(GString, MidClampsItsRange)
{
    // A count worked out as "end - start" can come out negative: that is an empty piece.
    const CGString text("P=100,200");
    struct Case
    {
        int first;
        int count;
        const char* piece;
    };
    // A start before the text moves to 0 without using up the count, so {-4, 1} still gives "P". A
    // count beyond the end is cut: from index 7 of 9 characters only "00" is left.
    const Case cases[] = {
        {2, 3, "100"}, {2, -3, ""}, {2, 0, ""}, {-4, 1, "P"}, {7, 99, "00"}, {9, 1, ""}, {50, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text.Mid(c.first, c.count), c.piece) << c.first << "," << c.count;
    EXPECT_EQ(text.Mid(-1), text);
    EXPECT_EQ(text.Mid(6), "200");
}

TEST(GString, TrimUsesTheWhiteSpaceRule)
{
    // The byte 0xA0 counts as white space too, so trimming must not stop at it on either side.
    CGString text("\xA0\t name \r\n\xA0");
    text.Trim();
    EXPECT_EQ(text, "name");
    CGString blank(" \xA0 ");
    blank.Trim();
    EXPECT_TRUE(blank.IsEmpty());
}

TEST(GString, BufferForInPlaceWork)
{
    CGString text("abc");
    char* buffer = text.GetBuffer(16);
    std::strcpy(buffer, "longer text");
    text.ReleaseBuffer();
    EXPECT_EQ(text, "longer text");
    // The terminator at index 6 cuts "longer text"; ReleaseBuffer without a count measures the
    // text again, while a count sets the length directly.
    text.GetBuffer()[6] = '\0';
    text.ReleaseBuffer();
    EXPECT_EQ(text, "longer");
    text.ReleaseBuffer(2);
    EXPECT_EQ(text, "lo");
}

} // namespace
