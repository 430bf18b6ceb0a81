/*
 * Checks that 8-bit program text and QString convert into each other without loss, and that a
 * character outside the 8-bit set becomes a question mark.
 */
#include "paint/coretext.h"

#include <gtest/gtest.h>

namespace {

TEST(CoreText, EveryByteSurvivesARoundTrip)
{
    std::string bytes;
    // Starts at 1, so the zero byte is not part of the round trip.
    for (int i = 1; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    EXPECT_EQ(FromQString(ToQString(bytes)), bytes);
}

TEST(CoreText, WesternLettersAndSigns)
{
    EXPECT_EQ(ToQString("caf\xe9"), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(ToQString("10\xb0"), QString::fromUtf8("10\xc2\xb0")); // degree sign
    EXPECT_EQ(ToQString("\x80"), QString::fromUtf8("\xe2\x82\xac")); // euro sign
    EXPECT_EQ(FromQString(QString::fromUtf8("\xe2\x80\x9cq\xe2\x80\x9d")), "\x93q\x94");
    EXPECT_EQ(FromQString(QString::fromUtf8("\xe4\xb8\xad")), "?"); // no 8-bit form
}

} // namespace
