#include "world/crecordtext.h"

#include "script/cscript.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string Lines(const CRecordText& text)
{
    std::string lines(text.GetHeader());
    for (int i = 0; i < text.GetLineCount(); ++i) {
        const CRecordText::CLine& line = text.GetLine(i);
        lines += "|" + std::string(text.GetComments(line)) + std::string(text.GetText(line)) +
                 std::string(text.GetComment(line));
    }
    return lines;
}

} // namespace

TEST(RecordText, ARecordBegunWhileAnotherIsReadKeepsItsOwnText)
{
    // The loader reads one record after the other; records that overlap in time (or one never
    // ended) must still each hold their own lines.
    CTempDir dir;
    std::string path = dir.WriteFile("t.scp", "[A]\nk=1 // one\n// note\n[B x]\nj=2\n[C]\nm=3\n");
    CScript script;
    ASSERT_TRUE(script.Open(path.c_str()));
    script.SetKeepComments(true);
    ASSERT_TRUE(script.SeekNextSection());
    auto first = std::make_unique<CRecordText>(script, 0);
    ASSERT_TRUE(script.ReadKeyParse());
    first->AddLine(script, CRecordText::PART_KEPT);
    EXPECT_FALSE(script.ReadKeyParse());
    ASSERT_TRUE(script.SeekNextSection());
    CRecordText second(script, 1);
    ASSERT_TRUE(script.ReadKeyParse());
    second.AddLine(script, CRecordText::PART_KEPT);
    second.EndReading();
    first->EndReading();
    EXPECT_EQ(Lines(*first), "[A]|k=1 // one");
    EXPECT_EQ(Lines(second), "[B x]|j=2");
    EXPECT_EQ(std::string(second.GetComments(second.GetLine(0))), "") << "the note went before the header";

    // A record dropped before its end leaves the next one free to gather.
    first.reset();
    EXPECT_FALSE(script.ReadKeyParse());
    ASSERT_TRUE(script.SeekNextSection());
    CRecordText third(script, 2);
    ASSERT_TRUE(script.ReadKeyParse());
    third.AddLine(script, CRecordText::PART_KEPT);
    third.EndReading();
    EXPECT_EQ(Lines(third), "[C]|m=3");
}
