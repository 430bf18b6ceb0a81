#include "world/crecordtext.h"

#include "world/cmapscriptwriter.h"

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

// Opens a script file of the text, its comments kept as the map script load keeps them.
bool OpenKeepingComments(CScript& script, CTempDir& dir, const char* text)
{
    if (!script.Open(dir.WriteFile("t.scp", text).c_str()))
        return false;
    script.SetKeepComments(true);
    return true;
}

// Goes to the next section and begins its record text with the section's first line.
std::unique_ptr<CRecordText> BeginRecord(CScript& script, int serial)
{
    EXPECT_FALSE(script.ReadKeyParse());
    EXPECT_TRUE(script.SeekNextSection());
    auto text = std::make_unique<CRecordText>(script, serial);
    EXPECT_TRUE(script.ReadKeyParse());
    text->AddLine(script, CRecordText::PART_KEPT);
    return text;
}

} // namespace

TEST(RecordText, ARecordBegunWhileAnotherIsReadKeepsItsOwnText)
{
    // The loader reads one record after the other; records that overlap in time (or one never
    // ended) must still each hold their own lines.
    CTempDir dir;
    CScript script;
    ASSERT_TRUE(OpenKeepingComments(script, dir, "[A]\nk=1 // one\n// note\n[B x]\nj=2\n[C]\nm=3\n"));
    std::unique_ptr<CRecordText> first = BeginRecord(script, 0);
    std::unique_ptr<CRecordText> second = BeginRecord(script, 1);
    second->EndReading();
    first->EndReading();
    EXPECT_EQ(Lines(*first), "[A]|k=1 // one");
    EXPECT_EQ(Lines(*second), "[B x]|j=2");
    EXPECT_EQ(std::string(second->GetComments(second->GetLine(0))), "") << "the note went before the header";

    // A record dropped before its end leaves the next one free to gather.
    first.reset();
    std::unique_ptr<CRecordText> third = BeginRecord(script, 2);
    third->EndReading();
    EXPECT_EQ(Lines(*third), "[C]|m=3");
}

namespace {

// Lines of part 3 have changed: each is written as "CHANGED=n"; a part without a line is "NEW=1".
class CChangedParts : public CRecordText::CParts
{
public:
    bool IsAsRead(const CRecordText&, const CRecordText::CLine& line, int) const override
    {
        return line.part != 3;
    }
    void WritePart(const CRecordText&, const CRecordText::CLine&, int, int index, bool,
                   CMapScriptWriter& writer) const override
    {
        writer.WriteKeyInt("CHANGED", index);
    }
    void WriteNewParts(const CRecordText&, CMapScriptWriter& writer) const override
    {
        writer.WriteKeyLine("NEW", "1");
    }
};

} // namespace

TEST(RecordText, ARecordWrittenInPiecesIsWrittenAsAWhole)
{
    CTempDir dir;
    CScript script;
    ASSERT_TRUE(OpenKeepingComments(script, dir, "[R] // head\na=1 // one\n// note\nb=2\na=3\nON=@x\nSAY hi\n"));
    ASSERT_TRUE(script.SeekNextSection());
    CRecordText text(script, 0);
    for (int part : {3, CRecordText::PART_KEPT, 3}) {
        ASSERT_TRUE(script.ReadKeyParse());
        text.AddLine(script, part);
    }
    text.MarkTriggerStart();
    while (script.ReadKeyParse())
        text.AddLine(script, CRecordText::PART_KEPT);
    text.EndReading();
    ASSERT_EQ(text.GetLineCount(), 5);

    CChangedParts parts;
    auto noHeader = [](CMapScriptWriter&, std::string_view) {};
    CMapScriptWriter whole;
    text.Write(whole, parts, noHeader);
    ASSERT_EQ(
        std::string(whole.GetComposed()),
        "\r\n[R] // head\r\nCHANGED=0 // one\r\n// note\r\nb=2\r\nCHANGED=1\r\nNEW=1\r\nON=@x\r\nSAY hi\r\n");
    for (int cut = 1; cut <= text.GetLineCount(); ++cut) {
        CMapScriptWriter pieces;
        text.WritePiece(pieces, parts, noHeader, 0, cut);
        text.WritePiece(pieces, parts, noHeader, cut, text.GetLineCount());
        EXPECT_EQ(pieces.GetComposed(), whole.GetComposed()) << "cut before line " << cut;
    }
}

TEST(RecordText, ARecordOfAppendedPartsIsWrittenAsTheSameRecordReadInOne)
{
    const char* source = "[R] // head\na=1 // one\n// note\nb=2\na=3\nc=4 // four\na=5\n// last\nd=6\na=7\n";
    const int parts[] = {3, CRecordText::PART_KEPT, 3, CRecordText::PART_KEPT, 3, CRecordText::PART_KEPT, 3};
    CTempDir dir;
    CScript script;
    ASSERT_TRUE(OpenKeepingComments(script, dir, source));
    ASSERT_TRUE(script.SeekNextSection());
    CRecordText read(script, 0);
    for (int part : parts) {
        ASSERT_TRUE(script.ReadKeyParse());
        read.AddLine(script, part);
    }
    read.EndReading();

    // The same lines as a text of two lines and parts of one, three and one line, the last
    // appended to the one before it.
    CScript again;
    ASSERT_TRUE(OpenKeepingComments(again, dir, source));
    ASSERT_TRUE(again.SeekNextSection());
    CRecordText text(again, 0);
    int line = 0;
    auto addLines = [&](CRecordText& to, int count) {
        for (int i = 0; i < count; ++i, ++line) {
            ASSERT_TRUE(again.ReadKeyParse());
            to.AddLine(again, parts[line]);
        }
        to.EndReading();
    };
    addLines(text, 2);
    auto makePart = [&](int count) {
        auto part = std::make_unique<CRecordText>(0);
        addLines(*part, count);
        return part;
    };
    text.AppendPart(makePart(1));
    std::unique_ptr<CRecordText> third = makePart(3);
    third->AppendPart(makePart(1));
    text.AppendPart(std::move(third));
    ASSERT_EQ(text.GetLineCount(), read.GetLineCount());
    ASSERT_EQ(Lines(text), Lines(read));

    CChangedParts changed;
    auto noHeader = [](CMapScriptWriter&, std::string_view) {};
    CMapScriptWriter expected;
    read.Write(expected, changed, noHeader);
    CMapScriptWriter whole;
    text.Write(whole, changed, noHeader);
    EXPECT_EQ(whole.GetComposed(), expected.GetComposed());
    CMapScriptWriter asRead;
    CMapScriptWriter expectedAsRead;
    text.WriteAsRead(asRead);
    read.WriteAsRead(expectedAsRead);
    EXPECT_EQ(asRead.GetComposed(), expectedAsRead.GetComposed());
    int count = text.GetLineCount();
    // Three pieces of a line or more, the first with the header.
    for (int first = 1; first < count; ++first) {
        for (int second = first + 1; second < count; ++second) {
            CMapScriptWriter pieces;
            text.WritePiece(pieces, changed, noHeader, 0, first);
            text.WritePiece(pieces, changed, noHeader, first, second);
            text.WritePiece(pieces, changed, noHeader, second, count);
            EXPECT_EQ(pieces.GetComposed(), expected.GetComposed()) << "cut before lines " << first << " and " << second;
        }
    }
}
