/*
 * Checks the text helpers for white space, splitting, keyword lookup, numbers, temporary strings,
 * file paths and hex digits. The trimming and splitting functions change the text they are given
 * and return pointers into it, so their tests first copy each input into a writable array. The
 * keyword tests depend on tables sorted in the order that CompareNoCase defines, except where the
 * linear lookup is tested on an unsorted one.
 */
#include "foundation/textutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The texts of a SplitArgs result, with "<null>" for absent slots.
std::vector<std::string> SplitAll(const char* input, int maxCount, const char* separators)
{
    // The input must stay below 256 characters and maxCount must be at most 8, since nothing here
    // checks either.
    char buffer[256];
    std::strcpy(buffer, input);
    char* args[8];
    int count = SplitArgs(buffer, args, maxCount, separators);
    std::vector<std::string> parts;
    // Goes through all the slots, not just those counted, because SplitArgs must set the unused
    // ones to null. The count is then put in front, so one comparison covers both.
    for (int i = 0; i < maxCount; ++i)
        parts.push_back(args[i] ? args[i] : "<null>");
    parts.insert(parts.begin(), std::to_string(count));
    return parts;
}

TEST(TextWhiteSpace, ClassifiesTheSixControlsSpaceAndNoBreakSpace)
{
    for (int ch = 0; ch < 256; ++ch) {
        bool expected =
            ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r' || ch == 0xA0;
        EXPECT_EQ(IsWhiteSpace(static_cast<unsigned char>(ch)), expected) << ch;
    }
    // A plain (signed) char holding 0xA0 is classified the same.
    char noBreak = static_cast<char>(0xA0);
    EXPECT_TRUE(IsWhiteSpace(noBreak));
}

TEST(TextWhiteSpace, SkipAndTrim)
{
    // The x isn't a hex digit, so it ends the escape and is the first character kept.
    EXPECT_STREQ(SkipWhiteSpace(" \t\xA0x y"), "x y");
    EXPECT_STREQ(SkipWhiteSpace(" \r\n"), "");

    char buffer[32] = "\xA0 word  two \xA0\r\n";
    char* kept = TrimWhiteSpace(buffer);
    EXPECT_STREQ(kept, "word  two");

    char blank[8] = " \t ";
    // The result is the new length, and the text is cut there.
    EXPECT_EQ(TrimTrailingWhiteSpace(blank, 3), 0);
    EXPECT_STREQ(blank, "");

    // Only the given length is considered.
    char partial[16] = "ab  cd";
    // The first four characters are "ab" and two spaces. Two are left, and the end mark written
    // after them also hides "cd".
    EXPECT_EQ(TrimTrailingWhiteSpace(partial, 4), 2);
    EXPECT_STREQ(partial, "ab");
}

TEST(TextSplitToken, CutsKeyAndValueLines)
{
    struct Case
    {
        const char* input;
        const char* separators;
        bool result;
        const char* token;
        const char* rest;
    };
    // Without separators given, "=" and white space divide the line. The result tells whether a
    // separator was found, not whether a value follows: "KEY=" gives true and "KEY" false, both
    // with an empty rest.
    const Case cases[] = {
        {"  KEY   =   some value  ", nullptr, true, "KEY", "some value"},
        {"KEY=value", nullptr, true, "KEY", "value"},
        {"KEY value", nullptr, true, "KEY", "value"},
        {"KEY\t=\tvalue", nullptr, true, "KEY", "value"},
        {"P=100,200,5", nullptr, true, "P", "100,200,5"},
        {"KEY", nullptr, false, "KEY", ""},
        {"  KEY  ", nullptr, true, "KEY", ""}, // the trailing space is a separator
        {"KEY=", nullptr, true, "KEY", ""},
        {"KEY = = x", nullptr, true, "KEY", "= x"}, // only one separator among the white space
        {"10 , 20", " ,\t", true, "10", "20"},
        {"10,,20", " ,\t", true, "10", ",20"},
        {"a:b", ":", true, "a", "b"},
        {"", nullptr, false, "", ""},
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::strcpy(buffer, c.input);
        char* rest = nullptr;
        bool result = SplitToken(buffer, rest, c.separators);
        EXPECT_EQ(result, c.result) << c.input;
        // The token is read from the start of the buffer, so leading white space must have been
        // moved out of the way, not just skipped.
        EXPECT_STREQ(buffer, c.token) << c.input;
        // The rest is set even when there is no separator; it is then an empty text, so callers
        // can read it without a check for null.
        ASSERT_NE(rest, nullptr);
        EXPECT_STREQ(rest, c.rest) << c.input;
    }
}

TEST(TextSplitToken, RestPointsIntoTheSameBuffer)
{
    char buffer[32] = "   NAME = Britain  ";
    char* rest = nullptr;
    ASSERT_TRUE(SplitToken(buffer, rest, nullptr));
    EXPECT_GE(rest, buffer);
    EXPECT_LT(rest, buffer + sizeof buffer);
}

TEST(TextSplitArgs, SplitsListsInPlace)
{
    struct Case
    {
        const char* input;
        int maxCount;
        std::vector<std::string> expected; // count, then every slot
    };
    // The last slot takes whatever remains: five numbers in four slots end with "4,5". A separator
    // at the end opens one more, empty argument, so "a," counts two, while white space around a
    // comma belongs to that one separator.
    const Case cases[] = {
        {"", 4, {"0", "<null>", "<null>", "<null>", "<null>"}},
        {"a,b", 4, {"2", "a", "b", "<null>", "<null>"}},
        {"1,2,3,4,5", 4, {"4", "1", "2", "3", "4,5"}},
        {"a,,b", 4, {"3", "a", "", "b", "<null>"}},
        {"a,", 4, {"2", "a", "", "<null>", "<null>"}},
        {"a ", 4, {"2", "a", "", "<null>", "<null>"}},
        {"a , b", 4, {"2", "a", "b", "<null>", "<null>"}},
        {"a b\tc", 2, {"2", "a", "b\tc"}},
        {"only", 1, {"1", "only"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitAll(c.input, c.maxCount, " ,\t"), c.expected) << c.input;
}

TEST(TextSplitArgs, NullTextGivesNoArguments)
{
    // The slots start with a value other than null, so the checks show that they are cleared even
    // when there is no text.
    char* args[2] = {reinterpret_cast<char*>(1), reinterpret_cast<char*>(1)};
    EXPECT_EQ(SplitArgs(nullptr, args, 2, nullptr), 0);
    EXPECT_EQ(args[0], nullptr);
    EXPECT_EQ(args[1], nullptr);
}

// Must stay in ascending order for the sorted lookup, and the count below must match it.
const char* const g_sortedKeys[] = {"AREA", "DESCRIPTION", "GROUP", "NAME", "P", "RECT"};
const int g_sortedCount = 6;

TEST(TextKeywords, WholeWordLookups)
{
    struct Case
    {
        const char* key;
        int index;
    };
    const Case cases[] = {
        {"description", 1}, {"DESCRIPTIONS", -1}, {"DESCRIPTIO", -1}, {"area", 0}, {"Rect", 5}, {"p", 4},
        {"", -1},           {"ZZZ", -1},          {"group", 2},
    };
    // Both lookups must agree for every key, whatever its case. A key that is longer or shorter
    // than a keyword by one letter doesn't match.
    for (const Case& c : cases) {
        EXPECT_EQ(FindKeywordSorted(c.key, g_sortedKeys, g_sortedCount), c.index) << c.key;
        EXPECT_EQ(FindKeyword(c.key, g_sortedKeys, g_sortedCount), c.index) << c.key;
    }
    EXPECT_EQ(FindKeywordSorted("AREA", g_sortedKeys, 0), -1);
}

TEST(TextKeywords, LinearLookupTakesTheFirstMatchOfAnUnsortedTable)
{
    const char* const table[] = {"SERIAL", "name", "P", "NAME"};
    // Entries 1 and 3 are equal apart from case, and the first one wins. With a count of 1, below,
    // only "SERIAL" is looked at.
    EXPECT_EQ(FindKeyword("NAME", table, 4), 1);
    EXPECT_EQ(FindKeyword("serial", table, 4), 0);
    EXPECT_EQ(FindKeyword("NAME", table, 1), -1);
}

TEST(TextKeywords, CompareNoCaseOrdersBytesUnsigned)
{
    EXPECT_EQ(CompareNoCase("abc", "ABC"), 0);
    EXPECT_LT(CompareNoCase("ab", "abc"), 0);
    EXPECT_GT(CompareNoCase("b", "A"), 0);
    // Folding to lower case puts "_" (0x5F) before letters.
    EXPECT_LT(CompareNoCase("_", "a"), 0);
    // 0xE9 is 233 and sorts after "z" (122). Compared as signed characters it would be negative
    // and come first.
    EXPECT_GT(CompareNoCase("\xE9", "z"), 0);
}

TEST(TextKeywords, HeadLookupMatchesAKeywordFollowedByAnythingButALetterOrDigit)
{
    const char* const functions[] = {"N", "N1", "RAND", "StrLeft", "StrPos"};
    const int count = 5;
    struct Case
    {
        const char* text;
        int index;
    };
    // "N" and "N1" lie side by side, so the lookup must find the one that ends where the word
    // ends. "N1.x" gives "N1", and "N_X" gives "N" because an underscore ends a word. "N2" matches
    // neither, as the digit continues the word.
    const Case cases[] = {
        {"StrLeft(3,abc)", 3},
        {"STRLEFTX", -1},
        {"strpos(a,b)", 4},
        {"N1", 1},
        {"N1.x", 1},
        {"N1 5", 1},
        {"N_X", 0},
        {"N", 0},
        {"N2", -1},
        {"RAND(5)", 2},
        {"RA", -1},
        {"", -1},
        {"Z", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindKeywordHeadSorted(c.text, functions, count), c.index) << c.text;
}

TEST(TextKeywords, HeadComparisonResults)
{
    // When the keyword is only the beginning of a longer word, the result is the text's next
    // character, here "1", which is positive and sends a search on to later entries.
    EXPECT_EQ(CompareKeywordHead("N1", "N"), '1'); // the text sorts after the keyword
    EXPECT_EQ(CompareKeywordHead("N.", "N"), 0);
    EXPECT_LT(CompareKeywordHead("A", "B"), 0);
    EXPECT_LT(CompareKeywordHead("N", "N1"), 0);
}

TEST(TextParseHex, ReadsDigitsUntilTheFirstOther)
{
    struct Case
    {
        const char* text;
        uint32_t value;
    };
    // 1aF is 1 * 256 + 10 * 16 + 15 = 431. A prefix isn't understood: "0x1F" stops at the x with
    // 0. The no-break space is a string of its own, as "ff" would otherwise become part of its
    // escape.
    const Case cases[] = {
        {"1aF", 431},
        {"  1aF", 431},
        {"\xA0"
         "ff",
         255},
        {"G1", 0},
        {"0x1F", 0},
        {"-5", 0},
        {"", 0},
        {"12 34", 0x12},
        {"FFFFFFFF", 0xFFFFFFFFu},
        {"123456789", 0x23456789u}, // wraps to the low 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseHex(c.text), c.value) << c.text;
    EXPECT_EQ(ParseHex(nullptr), 0u);
}

TEST(TextParseDecimal, ReadsLikeAtoiWithoutOverflow)
{
    struct Case
    {
        const char* text;
        int32_t value;
    };
    // 4294967297 is 2^32 + 1 and keeps only its low 32 bits, which gives 1. A sign must stand
    // directly before the digits, so "- 5" is 0.
    const Case cases[] = {
        {"100", 100},
        {"-5", -5},
        {"+5", 5},
        {"  42x", 42},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"2147483647", 2147483647},
        {"4294967297", 1},
        {"\xA0"
         "7",
         0}, // the C library's white space does not include 0xA0
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
    EXPECT_EQ(ParseDecimal(nullptr), 0);
}

TEST(TextTempString, RingOfEightBuffers)
{
    // The ring may stand at any of its buffers when the test begins, so everything is counted from
    // the one received here: the eighth call after it comes round to the same buffer.
    char* first = GetTempString();
    std::strcpy(first, "kept");
    std::vector<char*> next;
    for (int i = 0; i < 7; ++i) {
        next.push_back(GetTempString());
        EXPECT_NE(next.back(), first);
    }
    EXPECT_STREQ(first, "kept"); // 7 further calls leave it alone
    EXPECT_EQ(GetTempString(), first);
    for (size_t i = 0; i + 1 < next.size(); ++i)
        EXPECT_NE(next[i], next[i + 1]);
}

TEST(TextFilePaths, MakeFilePathJoinsWithSlash)
{
    struct Case
    {
        const char* directory;
        const char* name;
        const char* path;
    };
    // A slash is added only if the directory doesn't already end in either kind. An empty or null
    // directory adds none, so the name stays relative.
    const Case cases[] = {
        {"/data/uo", "map0.mul", "/data/uo/map0.mul"},
        {"/data/uo/", "map0.mul", "/data/uo/map0.mul"},
        {"C:\\UO\\", "map0.mul", "C:\\UO\\map0.mul"},
        {"", "map0.mul", "map0.mul"},
        {nullptr, "map0.mul", "map0.mul"},
        {"/data", nullptr, "/data/"},
        {"", nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(MakeFilePath(c.directory, c.name), c.path);
}

TEST(TextFilePaths, MakeFilePathCutsLongResults)
{
    // 250 characters and the slash leave room for 8 of the name's 13, up to the limit of 259.
    std::string directory(250, 'd');
    CGString path = MakeFilePath(directory.c_str(), "0123456789abc");
    EXPECT_EQ(path.GetLength(), MAX_FILE_PATH);
    EXPECT_EQ(path.Str(), directory + "/01234567");
}

TEST(TextFilePaths, FileTitleOf)
{
    // Both kinds of slash count, and the last one decides. A dot in a folder name has no effect.
    EXPECT_STREQ(FileTitleOf("c:\\dir.x\\talmormap"), "talmormap");
    EXPECT_STREQ(FileTitleOf("/a/b\\c/map.scp"), "map.scp");
    EXPECT_STREQ(FileTitleOf("plain.scp"), "plain.scp");
    EXPECT_STREQ(FileTitleOf("dir/"), "");
}

TEST(TextUtil, HexDigitValueOfEveryByte)
{
    for (int ch = 0; ch < 256; ++ch) {
        const char* digits = "0123456789abcdef";
        // Zero is kept out because strchr would find the end mark of the digits and give 16.
        // Adding 32 turns a capital letter into its small one, so both cases share a value.
        const char* found = ch != 0 ? std::strchr(digits, ch >= 'A' && ch <= 'Z' ? ch + 32 : ch) : nullptr;
        EXPECT_EQ(HexDigitValue(static_cast<unsigned char>(ch)), found ? int(found - digits) : -1) << ch;
    }
}

} // namespace
