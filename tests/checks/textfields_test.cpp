/*
 * Checks that JsonString quotes and escapes its text and turns single Windows-1252 bytes into
 * UTF-8, so that \x80 becomes the three bytes of the euro sign.
 */
#include "checks/textfields.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFields, JsonStringIsUtf8WithEscapes)
{
    struct Case
    {
        const char* text;
        const char* json;
    };
    for (const Case& c : {Case{"Inn", "\"Inn\""}, Case{"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
                          Case{"tab\there", "\"tab\\u0009here\""}, Case{"Caf\xe9", "\"Caf\xc3\xa9\""},
                          Case{"5 \x80", "\"5 \xe2\x82\xac\""}, Case{"\x8aibenik", "\"\xc5\xa0ibenik\""}})
        EXPECT_EQ(JsonString(c.text), c.json) << c.text;
}

} // namespace
