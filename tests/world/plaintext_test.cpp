/*
 * Checks the fast text readers, number writers and keyword table against the general routines they
 * must agree with: both get the same input, and any difference in result fails. The reader tests
 * draw their input from SampleTexts, which mixes fixed edge cases with random strings, and they
 * compare points through Show. The generators have fixed seeds, so a failing text comes up again
 * on the next run. A reader that takes a writable buffer gets its own copy, so neither side can
 * disturb the other's input.
 */
#include "foundation/crectmap.h"
#include "foundation/textutil.h"
#include "world/ckeywordtable.h"
#include "world/cmapscriptwriter.h"
#include "world/plaintext.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Hand-picked edges, then random texts over the characters the forms are made of.
std::vector<std::string> SampleTexts(const char* alphabet, int randomCount)
{
    std::vector<std::string> texts = {
        "",
        "1",
        "1,2",
        "-1,-2,-3",
        "1,2,3,4",
        "1,2,3,-4",
        "1,2,3,4,5",
        "1,,2",
        "1,2,",
        ",1,2",
        "-,1",
        "+1,2",
        "1 ,2",
        " 1,2",
        "1,2 ",
        "0,-0",
        "123456789,-123456789,127,255",
        "1234567890,5",
        "70000,5,300,256",
        "1,2=3,4",
        "1,2=3,4=n",
        "1,2=3,4,5=",
        "1,2,3=4,5,6,7=  a name  ",
        "1,2 =3,4=x",
        "1,2=3,4 =x",
        "=1,2",
        "1,2==3,4",
        "1,2=",
        "a,2=3,4",
        "1,2=3,4=a=b",
        "1,2\t=3,4",
    };
    std::mt19937 random(20261222);
    // The alphabet must not be empty, as its size is the divisor below. A character repeated in it
    // is drawn more often: three commas among 19 characters come up about three times in 19.
    std::string chars(alphabet);
    for (int i = 0; i < randomCount; ++i) {
        std::string text;
        // Lengths run from 0 to 23, so empty texts turn up here too.
        int length = static_cast<int>(random() % 24);
        for (int j = 0; j < length; ++j)
            text += chars[random() % chars.size()];
        texts.push_back(text);
    }
    // Texts made of whole numbers and separators meet the plain form far more often.
    const char* const pieces[] = {"12", "-3", "0", "7", "999999999", "1234567890", "-2147483648",
                                  ",",  ",",  ",", "=", "=",         " ",          "a b"};
    for (int i = 0; i < randomCount; ++i) {
        std::string text;
        // One to 12 pieces are joined with nothing between them, so neighbours can merge: "12" and
        // "7" make 127, and "12" and "-3" make "12-3".
        int count = 1 + static_cast<int>(random() % 12);
        for (int j = 0; j < count; ++j)
            text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        texts.push_back(text);
    }
    return texts;
}

std::string Show(const CPointBase& point)
{
    return std::to_string(point.x) + "," + std::to_string(point.y) + "," + std::to_string(point.z) + "," +
           std::to_string(point.map);
}

} // namespace

TEST(PlainText, PointsReadAsTheGeneralReaderReadsThem)
{
    for (const std::string& text : SampleTexts("0123456789,,,-- \t+x", 20000)) {
        std::string fastText = text;
        std::string generalText = text;
        // Both points start from the same distinct, nonzero values. If one reader cleared z for
        // "1,2" while the other left it at 33, the texts from Show would differ.
        CPointBase fast(11, 22, 33, 44);
        CPointBase general = fast;
        int fastParts = ParsePointText(fast, fastText.data());
        int generalParts = general.ParseText(generalText.data());
        ASSERT_EQ(fastParts, generalParts) << "'" << text << "'";
        ASSERT_EQ(Show(fast), Show(general)) << "'" << text << "'";
    }
}

TEST(PlainText, RectanglesReadAsTheGeneralReaderReadsThem)
{
    for (const std::string& text : SampleTexts("0123456789,,,-- \t", 20000)) {
        for (bool clipped : {false, true}) {
            CGRect plainFast(1, 2, 3, 4);
            CRectMap mapFast(1, 2, 3, 4);
            // The conditional yields the object itself, not a sliced copy, so the CRectMap is
            // parsed in place through its base class, just as the plain CGRect is.
            CGRect& fast = clipped ? static_cast<CGRect&>(mapFast) : plainFast;
            CGRect plainGeneral(1, 2, 3, 4);
            CRectMap mapGeneral(1, 2, 3, 4);
            CGRect& general = clipped ? static_cast<CGRect&>(mapGeneral) : plainGeneral;
            ASSERT_EQ(ParseRectText(fast, text.c_str()), general.ParseText(text.c_str()))
                << "'" << text << "'";
            ASSERT_EQ(fast, general) << "'" << text << "' " << clipped;
        }
    }
}

TEST(PlainText, TeleporterLinesReadAsTheGeneralSplitterReadsThem)
{
    // Lines shaped like teleporter lines, with now and then a piece that leaves the plain form.
    std::vector<std::string> lines = SampleTexts("0123456789,,,--===  ab", 2000);
    std::mt19937 random(7);
    // The order matters: the first six are digits with at most a leading minus, and the last three
    // are reached only by the wider draw in the lambda below.
    const char* const numbers[] = {"12", "-3", "0", "4095", "999999999", "1234567890", "-", "+5", ""};
    const char* const separators[] = {",", ",", ",", ",", " ", ",,", " , "};
    const char* const names[] = {"", "Gate", "  spaced  ", "a=b", "=", " "};
    auto point = [&] {
        std::string text = numbers[random() % 6];
        int more = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < more; ++i) {
            // The first four separators are plain commas. About one draw in eight picks from all
            // seven, which lets in the blank, the double comma and the spaced comma. The number
            // after it is widened at the same rate. A point gets two to five numbers, so some have
            // more than the four fields can take.
            text += separators[random() % (random() % 8 == 0 ? 7 : 4)];
            text += numbers[random() % (random() % 8 == 0 ? 9 : 6)];
        }
        return text;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string line = point() + "=" + point();
        // About a third of the lines end after the second point. The rest carry a second equals
        // sign, sometimes with an empty name or one that holds an equals sign itself.
        if (random() % 3 != 0)
            line += std::string("=") + names[random() % 6];
        lines.push_back(line);
    }
    int taken = 0;
    for (const std::string& text : lines) {
        std::string fastText = text;
        CPointBase source;
        CPointBase dest;
        std::string_view name;
        // A line the fast reader turns down is not compared. Only what it accepts has to match the
        // general reader.
        if (!ReadPlainTeleportLine(fastText.data(), source, dest, name))
            continue;
        ++taken;
        std::string generalText = text;
        char* parts[3];
        int count = SplitArgs(generalText.data(), parts, 3, "=");
        ASSERT_GE(count, 2) << text;
        CPointBase generalSource;
        CPointBase generalDest;
        generalSource.ParseText(parts[0]);
        generalDest.ParseText(parts[1]);
        EXPECT_EQ(Show(source), Show(generalSource)) << "'" << text << "'";
        EXPECT_EQ(Show(dest), Show(generalDest)) << "'" << text << "'";
        // The third part is read only when the splitter found three, because the array is not
        // initialised. With two parts, as in "1,2=3,4", the name must be empty.
        EXPECT_EQ(name, count == 3 ? parts[2] : "") << "'" << text << "'";
    }
    // Without this floor the test would pass even if the fast reader refused every line.
    EXPECT_GT(taken, 100) << "the plain form should come up among the samples";
}

TEST(PlainText, WrittenNumbersMatchTheTextForms)
{
    const CPointBase points[] = {{0, 0},
                                 {100, 200},
                                 {100, 200, 5},
                                 {100, 200, 0, 2},
                                 {-1, -1},
                                 {32767, -32768, -128, 255},
                                 {6143, 4095, 126, 1}};
    for (const CPointBase& point : points) {
        // The writer returns the position after its last character, and the terminator is put
        // there by the caller. The longest point here takes 21 characters.
        char text[64];
        *CMapScriptWriter::AppendPoint(text, point) = '\0';
        EXPECT_STREQ(text, point.FormatText());
    }
    const CGRect rects[] = {{0, 0, 0, 0}, {-5, 10, 6144, 4096}, {INT32_MIN, INT32_MAX, -1, 1}};
    for (const CGRect& rect : rects) {
        char text[64];
        *CMapScriptWriter::AppendRect(text, rect) = '\0';
        EXPECT_STREQ(text, rect.FormatText());
    }
    // The values sit where the number of digits changes, such as 99 and 100, and on both sides of
    // the 32-bit limit. INT64_MIN has no positive counterpart in 64 bits, so a writer cannot
    // simply negate it.
    for (int64_t value : {int64_t(0), int64_t(7), int64_t(9), int64_t(10), int64_t(99), int64_t(100),
                          int64_t(101), int64_t(-7), int64_t(-10), int64_t(12345), int64_t(1000000),
                          int64_t(4294967295), int64_t(4294967296), INT64_MAX, INT64_MIN}) {
        char text[32];
        *CMapScriptWriter::AppendDecimal(text, value) = '\0';
        char expected[32];
        std::snprintf(expected, sizeof expected, "%lld", static_cast<long long>(value));
        EXPECT_STREQ(text, expected);
    }
    // The expected form is lower case without prefix or leading zeros: 0x4000 gives "4000", and
    // zero still gives one digit.
    for (uint32_t value : {0u, 1u, 0x4000u, 0xFFFFFFFFu, 0x80000000u}) {
        char text[16];
        *CMapScriptWriter::AppendHex(text, value) = '\0';
        char expected[16];
        std::snprintf(expected, sizeof expected, "%x", value);
        EXPECT_STREQ(text, expected);
    }
}

TEST(KeywordTable, AnswersAsTheTableLookups)
{
    // This list must stay in alphabetical order for the sorted lookup. RECALL is a prefix of
    // RECALLIN, so the key "RECALLI" falls between two neighbours.
    const char* const sorted[] = {"ANNOUNCE", "ARENA",    "BUILDABLE", "CLASS", "P",
                                  "RECALL",   "RECALLIN", "RECT",      "TYPE"};
    // NAME and name differ only in case, so the key "Name" checks that both lookups settle on the
    // same entry.
    const char* const unsorted[] = {"NAME", "TIMER", "COLOR", "UID", "SERIAL", "P", "Z", "name"};
    // The counts given here and in the lookups below must follow the length of the two lists.
    CKeywordTable sortedTable(sorted, 9);
    CKeywordTable unsortedTable(unsorted, 8);
    for (const char* key : {"announce", "ARENA", "arenas", "Recall", "RECALLI", "recallin", "rect", "p",
                            "P.x", "", "type", "zz", "Name", "z", "SERIAL", "[p", "\xe9t\xe9"}) {
        EXPECT_EQ(sortedTable.Find(key), FindKeywordSorted(key, sorted, 9)) << key;
        EXPECT_EQ(unsortedTable.Find(key), FindKeyword(key, unsorted, 8)) << key;
    }
}
