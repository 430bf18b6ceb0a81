/*
 * Checks the 8-bit Western code page in both directions: each byte value must survive the trip to
 * a character and back, and strings of such bytes must become the right UTF-8.
 */
#include "foundation/westerncodepage.h"

#include <gtest/gtest.h>

namespace {

TEST(WesternCodePage, EveryByteHasACharacterAndBack)
{
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(UnicodeToWestern(WesternToUnicode(static_cast<unsigned char>(byte))), byte) << byte;
    // A character without a byte gives -1, which lies outside 0 to 255.
    EXPECT_EQ(UnicodeToWestern(0x4E2D), -1);
    EXPECT_EQ(UnicodeToWestern(0x0100), -1);
}

TEST(WesternCodePage, Utf8OfScriptText)
{
    struct Case
    {
        const char* text;
        const char* utf8;
    };
    for (const Case& c : {Case{"plain", "plain"}, Case{"caf\xe9", "caf\xc3\xa9"}, Case{"\xa0\xff", "\xc2\xa0\xc3\xbf"},
                          Case{"\x80", "\xe2\x82\xac"}, Case{"\x8a\x9e", "\xc5\xa0\xc5\xbe"},
                          Case{"\x93q\x94", "\xe2\x80\x9cq\xe2\x80\x9d"}, Case{"\x81", "\xc2\x81"}})
        EXPECT_EQ(WesternToUtf8(c.text), c.utf8) << c.text;
}

} // namespace
