/*
 * Checks the conversion of single-byte script text to Unicode and UTF-8 under the code pages 1252,
 * 1250 and 852. The chosen code page is a setting shared by the whole program: a test selects one,
 * and the conversions after it follow that choice until the fixture puts 1252 back.
 */
#include "foundation/scriptcodepage.h"

#include <gtest/gtest.h>

namespace {

// Each test leaves the code page as the program starts with it.
class ScriptCodePage : public testing::Test
{
protected:
    void TearDown() override { SetScriptCodePage(1252); }
};

TEST_F(ScriptCodePage, EveryByteHasACharacterAndBackInEveryCodePage)
{
    for (int number : {1252, 1250, 852}) {
        ASSERT_TRUE(SetScriptCodePage(number));
        EXPECT_EQ(GetScriptCodePage(), number);
        // The way back can only work if no two bytes share a character, so this also shows that
        // all 256 are distinct.
        for (int byte = 0; byte < 256; ++byte)
            EXPECT_EQ(UnicodeToScript(ScriptToUnicode(static_cast<unsigned char>(byte))), byte) << number << " " << byte;
        // This character has no byte in any of the three code pages.
        EXPECT_EQ(UnicodeToScript(0x4E2D), -1) << number;
    }
}

TEST_F(ScriptCodePage, AnUnknownCodePageIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(SetScriptCodePage(852));
    EXPECT_FALSE(SetScriptCodePage(65001));
    EXPECT_FALSE(SetScriptCodePage(0));
    EXPECT_EQ(GetScriptCodePage(), 852);
    EXPECT_STREQ(GetScriptCodePageName(), "Central European (DOS 852)");
}

TEST_F(ScriptCodePage, Utf8OfScriptText)
{
    struct Case
    {
        int codePage;
        const char* text;
        const char* utf8;
    };
    // The letter d after an escape is written \x64, because a hex escape takes in every hex digit
    // that follows it. Bytes without a character of their own keep their number: 0x81 becomes
    // U+0081, in UTF-8 c2 81.
    for (const Case& c : {
             Case{1252, "plain", "plain"},
             Case{1252, "caf\xe9", "caf\xc3\xa9"},
             Case{1252, "\xa0\xff", "\xc2\xa0\xc3\xbf"},
             Case{1252, "\x80", "\xe2\x82\xac"},
             Case{1252, "\x8a\x9e", "\xc5\xa0\xc5\xbe"},
             Case{1252, "\x93q\x94", "\xe2\x80\x9cq\xe2\x80\x9d"},
             Case{1252, "\x81", "\xc2\x81"},
             // "Krakow Lodz" with their letters, as a DOS script and as a Windows one holds them.
             Case{852, "Krak\xa2w \x9d\xa2\x64\xab", "Krak\xc3\xb3w \xc5\x81\xc3\xb3\x64\xc5\xba"},
             Case{1250, "Krak\xf3w \xa3\xf3\x64\x9f", "Krak\xc3\xb3w \xc5\x81\xc3\xb3\x64\xc5\xba"},
             Case{1250, "\x83", "\xc2\x83"},
         }) {
        ASSERT_TRUE(SetScriptCodePage(c.codePage));
        EXPECT_EQ(ScriptToUtf8(c.text), c.utf8) << c.codePage << " " << c.text;
    }
}

} // namespace
