/*
 * Checks the event log and the error type that carries a priority, a code and a description. Most
 * log tests put a CLogCapture in place of the log behind g_pLog, send messages through that global
 * pointer, and compare the captured lines and levels. The global is shared state, so a capture has
 * to give back the earlier log when it goes out of scope. The error tests compare the finished
 * text for several codes and buffer sizes.
 */
#include "foundation/ceventlog.h"
#include "foundation/cvornerror.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

TEST(EventLog, FormatsLinesAndPassesTheLevelThrough)
{
    CLogCapture log;
    g_pLog->LogError("Undefined keyword '%s'\n", "FOO");
    g_pLog->LogEvent(LOGL_WARNING, "WARNING: can't find definition for '%s'!\n", "x_y");
    g_pLog->LogEvent(LOGL_ERROR, "CreateDIBitmap FAIL size=%xh\n", 0x2a);
    g_pLog->LogError("Bad rect!\n");
    ASSERT_EQ(log.GetCount(), 4);
    // LogError takes no level from the caller and logs at 3, while LOGL_WARNING arrives as 6.
    EXPECT_EQ(log.GetLines()[0].level, 3);
    EXPECT_EQ(log.GetLines()[0].text, "Undefined keyword 'FOO'\n");
    EXPECT_EQ(log.GetLines()[1].level, 6);
    EXPECT_EQ(log.GetLines()[1].text, "WARNING: can't find definition for 'x_y'!\n");
    EXPECT_EQ(log.GetLines()[2].text, "CreateDIBitmap FAIL size=2ah\n");
    EXPECT_EQ(log.GetLines()[3].text, "Bad rect!\n");
}

TEST(EventLog, TheLevelDoesNotChangeTheLine)
{
    CLogCapture log;
    g_pLog->LogEvent(6, "Duplicate def %s\n", "a");
    g_pLog->LogEvent(3, "Duplicate def %s\n", "a");
    ASSERT_EQ(log.GetCount(), 2);
    EXPECT_EQ(log.GetLines()[0].text, log.GetLines()[1].text);
}

TEST(EventLog, LongMessagesAreCutTo1023Characters)
{
    CLogCapture log;
    std::string longName(3000, 'x');
    g_pLog->LogError("'%s' not found...\n", longName.c_str());
    ASSERT_EQ(log.GetCount(), 1);
    // The cut counts the whole formatted line: the opening quote and 1022 letters make 1023, and
    // the rest, with the line end, is lost.
    EXPECT_EQ(log.GetLines()[0].text, "'" + std::string(1022, 'x'));
}

TEST(EventLog, AFormatThatProducesNothingIsLoggedAsItStands)
{
    CLogCapture log;
    g_pLog->LogError("%s", "");
    ASSERT_EQ(log.GetCount(), 1);
    EXPECT_EQ(log.GetLines()[0].text, "%s");
}

TEST(EventLog, CaptureRestoresThePreviousLog)
{
    CEventLog* before = g_pLog;
    {
        CLogCapture outer;
        {
            CLogCapture inner;
            // Captures nest: the newest one receives the messages, and the outer one must see
            // nothing until the inner one is destroyed.
            EXPECT_EQ(g_pLog, &inner);
            g_pLog->LogError("inner\n");
            EXPECT_EQ(outer.GetCount(), 0);
        }
        EXPECT_EQ(g_pLog, &outer);
    }
    EXPECT_EQ(g_pLog, before);
}

TEST(EventLog, DefaultSinkWritesToStandardError)
{
    // No capture is installed here, so the message goes through the default log. The redirection
    // of stderr has to start before the call and end before the text is compared.
    testing::internal::CaptureStderr();
    int result = g_pLog->LogEvent(4, "'%s' not found...\n", "/x/talmormap.scp");
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(written, "'/x/talmormap.scp' not found...\n");
}

TEST(VornError, ErrorTextWithAndWithoutASystemMessage)
{
    struct Case
    {
        int32_t code;
        std::string expected;
    };
    // Only the ENOENT case gets the system's words in brackets. Zero and the negative codes print
    // the bare number, and VORN_E_FAIL appears as a signed decimal.
    const Case cases[] = {
        {0, "Error Pri=2, Code=0, Desc='VerData: Read'"},
        {VORN_E_FAIL, "Error Pri=2, Code=-2147467259, Desc='VerData: Read'"},
        {-1, "Error Pri=2, Code=-1, Desc='VerData: Read'"},
        {ENOENT, "Error Pri=2, Code=2(No such file or directory), Desc='VerData: Read'"},
    };
    for (const Case& c : cases) {
        char buffer[256];
        CVornError error(2, c.code, "VerData: Read");
        EXPECT_TRUE(error.GetErrorText(buffer, sizeof buffer));
        EXPECT_EQ(std::string(buffer), c.expected);
    }
}

TEST(VornError, ErrorTextIsCutToTheBuffer)
{
    // Ten bytes hold nine characters and the terminator; a cut text still counts as success.
    char buffer[10];
    CVornError error(2, 0, "Map: Seek");
    EXPECT_TRUE(error.GetErrorText(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Error Pri");
}

TEST(VornError, ThrownByValue)
{
    try {
        throw CVornError(2, -1, "TileData: Read");
    } catch (const CVornError& error) {
        EXPECT_EQ(error.m_Priority, 2);
        EXPECT_EQ(error.m_Code, -1);
        EXPECT_STREQ(error.m_Description, "TileData: Read");
    }
}

} // namespace
