/*
 * Writes small script files into a temporary directory, reads them with CScript and compares what
 * was read with an expected string. DumpText walks an ordinary file, while DumpUnmapped first uses
 * up the available mappings so that the same text comes through the stream, and running both shows
 * that the two ways of reading agree. Other tests call the reader step by step, because its calls
 * depend on each other: SeekNextSection enters a section, the key calls then run until they meet a
 * header, and that header waits for the next SeekNextSection unless Seek or Close drops it.
 */
#include "script/cscript.h"

#include "foundation/mappedfileguard.h"
#include "foundation/textutil.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Walks a script as a loader does and lists what it met: "[name|args]" per section, "key|args" per
// key line, and last "end:" with the key SeekNextSection left.
std::string DumpScript(CScript& script)
{
    std::string dump;
    while (script.SeekNextSection()) {
        dump += "[" + std::string(script.GetKey()) + "|" + script.GetArgs() + "] ";
        // The header that ends this loop is already read from the file but not lost: the
        // SeekNextSection of the outer loop hands it out.
        while (script.ReadKeyParse())
            dump += std::string(script.GetKey()) + "|" + script.GetArgs() + " ";
    }
    // The key is empty after a plain end of file and holds the marker's name, as in "end:EOF",
    // when an end marker stopped the walk.
    return dump + "end:" + script.GetKey();
}

// The script is declared after the directory and so is destroyed before it. A failed open returns
// a text that no expected dump contains, so it shows up as a mismatch.
std::string DumpText(const std::string& text, std::string (*dump)(CScript&) = DumpScript)
{
    CTempDir dir;
    CScript script;
    if (!script.Open(dir.WriteFile("t.scp", text).c_str()))
        return "not opened";
    return dump(script);
}

// The same walk over a file that cannot be mapped, which is read through the stream: every mapping
// the process may guard is taken first.
std::string DumpUnmapped(const std::string& text, std::string (*dump)(CScript&) = DumpScript)
{
    CTempDir dir;
    std::string filler = dir.WriteFile("filler.mul", "x");
    // Holds the files open until the function returns; letting one go earlier could free a mapping
    // for the script under test.
    std::vector<std::unique_ptr<CGFile>> mapped;
    // Tries one file more than there are slots, so the last try has to go without a mapping. Where
    // files are not mapped at all, the first try already ends the loop.
    for (int i = 0; i <= CMappedFileGuard::SLOT_QTY; ++i) {
        mapped.push_back(std::make_unique<CGFile>());
        if (!mapped.back()->Open(filler.c_str()) || mapped.back()->GetMappedData() == nullptr)
            break;
    }
    CScript script;
    if (!script.Open(dir.WriteFile("t.scp", text).c_str()))
        return "not opened";
    // Without this check a mapped script would go unnoticed, and the tests would compare the
    // mapped reading with itself.
    if (script.GetMappedData() != nullptr)
        return "mapped";
    return dump(script);
}

// DumpScript with the comments kept: each key line also as read and with its comment.
std::string DumpWithComments(CScript& script)
{
    // Set before the first read, so that the lines skipped ahead of the first header are read in
    // this mode too.
    script.SetKeepComments(true);
    std::string dump;
    while (script.SeekNextSection()) {
        dump += "[" + std::string(script.GetKey()) + "] ";
        while (script.ReadKeyParse()) {
            dump += std::string(script.GetKey()) + "|" + script.GetArgs() + "|" + std::string(script.GetLineText()) +
                    "|" + script.GetLineComment().GetPtr() + " ";
        }
    }
    CGString comments;
    // Taken after the walk and added to the dump, so two readings must also agree on these
    // comments, not just on keys and arguments.
    script.TakeComments(comments);
    return dump + "end:" + script.GetKey() + "|" + comments.GetPtr();
}

// One script text with the dump expected from it, shared by the mapped and the stream test.
struct SyntaxCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // A std::string rather than a C string, since some cases hold zero bytes inside the text.
    std::string text;
    std::string dump;
};

class ScriptSyntax : public testing::TestWithParam<SyntaxCase>
{
};

TEST_P(ScriptSyntax, ReadsSectionsAndKeys)
{
    EXPECT_EQ(DumpText(GetParam().text), GetParam().dump);
}

// Takes the same cases and the same expected dumps as the test above, but reads through the
// stream.
TEST_P(ScriptSyntax, ReadsTheSameThroughAPipe)
{
    EXPECT_EQ(DumpUnmapped(GetParam().text), GetParam().dump);
}

// The cases fix the borders of the syntax. A bracket opens a header only in the first column, so "
// [B]" is a key line. EOF ends the reading in upper or lower case, but with arguments it is an
// ordinary section. Two slashes cut a line even inside quotes. The texts with zero bytes give
// their length, as a string built from the bare literal would end at the first zero:
// "[A]\nK=ab\0cd\nL=1\n" is 16 bytes long, and its second line reads as "K=ab".
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptSyntax,
    testing::Values(
        SyntaxCase{"NoHeaderAtAll", "NAME=x\nfoo\n", "end:"},
        SyntaxCase{"LinesBeforeFirstHeaderSkipped", "junk\n[A]\nK=1\n", "[A|] K|1 end:"},
        SyntaxCase{"HeaderCommentAndTrailingText", "[AREA Britain] // comment\n[ROOM x] more\n",
                   "[AREA|Britain] [ROOM|x] end:"},
        SyntaxCase{"HeaderWithoutClosingBracket", "[AREA Britain\n", "[AREA|Britain] end:"},
        SyntaxCase{"NameKeepsItsCase", "[area]\n", "[area|] end:"},
        SyntaxCase{"KeyForms",
                   "[A]\nNAME=Britain\nNAME Britain\nNAME = Britain\n\t  NAME,Britain\nP=100,200,5\nFLAG\n",
                   "[A|] NAME|Britain NAME|Britain NAME|Britain NAME|Britain P|100,200,5 FLAG| end:"},
        SyntaxCase{"CommentsAndBlankLines", "[A]\nTEXT=one//two\n   // only a comment\n \t \n\nK=2 \t\n",
                   "[A|] TEXT|one K|2 end:"},
        SyntaxCase{"CommentInsideQuotesStillCuts", "[A]\nURL=\"http://x\"\n", "[A|] URL|\"http: end:"},
        SyntaxCase{"CarriageReturnLineEnds", "[A]\r\nK=1\r\n[B x]\r\nL\r\n", "[A|] K|1 [B|x] L| end:"},
        SyntaxCase{"BareCarriageReturnTrimmed", "[A]\nK=1\r\r\n", "[A|] K|1 end:"},
        SyntaxCase{"KeyLoopHandsHeaderOn", "[A]\nK=1\n[ROOM x]\nL=2\n[ROOM y]\n",
                   "[A|] K|1 [ROOM|x] L|2 [ROOM|y] end:"},
        SyntaxCase{"IndentedHeaderIsAKeyLine", "[A]\n  [B]\n", "[A|] [B]| end:"},
        SyntaxCase{"EofEndsReading", "[A]\nK=1\n[EOF]\n[B]\nL\n", "[A|] K|1 end:EOF"},
        SyntaxCase{"EofAnyCase", "[eof]\n[B]\n", "end:eof"},
        SyntaxCase{"EofWithArgumentsIsASection", "[EOF more]\nK\n", "[EOF|more] K| end:"},
        SyntaxCase{"NulByteEndsTheLine", std::string("[A]\nK=ab\0cd\nL=1\n", 16), "[A|] K|ab L|1 end:"},
        SyntaxCase{"NulBytesInSeveralLines", std::string("[A]\nK=a\0b\n\0X=1\nL=c\0\0d\nM=e\n", 27),
                   "[A|] K|a L|c M|e end:"}),
    [](const testing::TestParamInfo<SyntaxCase>& info) { return info.param.name; });

TEST(ScriptReader, LongLinesComeInPartsOfAtMost4095Bytes)
{
    struct LongCase
    {
        int lineLength; // bytes before the line end
        // Not counted in lineLength: 4095 bytes followed by "\r\n" must still come as one part,
        // without an extra one for the carriage return.
        const char* lineEnd;
    };
    for (LongCase c : {LongCase{4095, "\n"}, LongCase{4095, "\r\n"}, LongCase{4094, "\r\n"},
                       LongCase{4096, "\n"}, LongCase{8191, "\r\n"}}) {
        SCOPED_TRACE(testing::Message() << c.lineLength << " bytes");
        // Two bytes of the line go to "K=". The first part therefore carries 4093 bytes of
        // arguments, and the later ones up to 4095 bytes.
        std::string args(static_cast<size_t>(c.lineLength - 2), 'a');
        std::string expected = "[A|] K|" + args.substr(0, 4093) + " ";
        // A later part has no separator, so it reads as a key with empty arguments. For 8191 bytes
        // there are 8189 'a's, which come as 4093, 4095 and 1; for 4095 bytes this loop does not
        // run.
        for (size_t part = 4093; part < args.size(); part += 4095)
            expected += args.substr(part, 4095) + "| ";
        std::string text = "[A]\nK=" + args + c.lineEnd + "L=1\n";
        EXPECT_EQ(DumpText(text), expected + "L|1 end:");
        EXPECT_EQ(DumpUnmapped(text), expected + "L|1 end:");
    }
}

TEST(ScriptReader, KeysAndHeadersSplitAsSplitTokenSplitsThem)
{
    // Every line of up to five characters over the separators, other white space and two letters,
    // as a key line and as a section header.
    const std::string alphabet = "Kv=, \t\v";
    std::vector<std::string> lines{""};
    for (size_t begin = 0, length = 1; length <= 5; ++length) {
        // Only the lines of the previous length, from begin to end, are extended. The end is fixed
        // first because the list grows inside the loop. With seven characters this gives 1 + 7 +
        // 49 + 343 + 2401 + 16807 = 19608 lines.
        size_t end = lines.size();
        for (size_t i = begin; i < end; ++i)
            for (char ch : alphabet)
                lines.push_back(lines[i] + ch);
        begin = end;
    }
    std::string text = "[A]\n";
    std::string expected = "[A|] ";
    for (const std::string& line : lines) {
        // Trimming and splitting work on a copy, since the line itself must go into the file
        // unchanged.
        std::string copy = line;
        char* trimmed = TrimWhiteSpace(copy.data());
        // The reader skips blank lines, so they are left out of both the file and the expected
        // dump.
        if (*trimmed == '\0')
            continue;
        char* rest;
        SplitToken(trimmed, rest);
        text += line + "\n";
        expected += std::string(trimmed) + "|" + rest + " ";
    }
    EXPECT_EQ(DumpText(text), expected + "end:");

    text.clear();
    expected.clear();
    // Headers are split without trimming first, and the empty line stays in: "[]" is a section
    // with an empty name.
    for (const std::string& line : lines) {
        std::string copy = line;
        char* rest;
        SplitToken(copy.data(), rest);
        text += "[" + line + "]\n";
        // Going through c_str() stops at the zero that ends the name after the split; the string's
        // own size still covers the whole line.
        expected += "[" + std::string(copy.c_str()) + "|" + rest + "] ";
    }
    EXPECT_EQ(DumpText(text), expected + "end:");
}

TEST(ScriptReader, PositionAndSeekFollowTheLines)
{
    CTempDir dir;
    CScript script;
    ASSERT_TRUE(script.Open(dir.WriteFile("t.scp", "[A]\nK=1\r\n[B]\n").c_str()));
    EXPECT_EQ(script.GetPosition(), 0);
    ASSERT_TRUE(script.SeekNextSection());
    // Positions count the bytes of the file, line ends included: "[A]\n" takes 4, "K=1\r\n" brings
    // it to 9 and "[B]\n" to 13.
    EXPECT_EQ(script.GetPosition(), 4);
    ASSERT_TRUE(script.ReadKeyParse());
    EXPECT_EQ(script.GetPosition(), 9);
    EXPECT_FALSE(script.IsEOF());
    // Meeting the header consumes its line, so the file is at its end although section B has not
    // been handed out yet.
    EXPECT_FALSE(script.ReadKeyParse());
    EXPECT_TRUE(script.IsEOF());

    EXPECT_EQ(script.Seek(0, SEEK_END), 13);
    EXPECT_EQ(script.Seek(4), 4);
    EXPECT_EQ(script.Seek(5, SEEK_CUR), 9);
    EXPECT_EQ(script.Seek(-1), -1) << "negative offsets are refused";
    // Refused although 13 - 4 would lie inside the file: the offset itself may not be negative.
    // The next check shows that a refused seek leaves the position at 9.
    EXPECT_EQ(script.Seek(-4, SEEK_END), -1);
    EXPECT_EQ(script.Seek(0, SEEK_CUR), 9);
    ASSERT_TRUE(script.SeekNextSection());
    EXPECT_STREQ(script.GetKey(), "B");
}

TEST(ScriptReader, MappedLinesReadAsTheStreamReadsThemWhereverEndsSlashesAndNulsFall)
{
    // The mapped reading looks at 16 bytes at a time and at the last few bytes of the file one by
    // one: each marker at each place of lines around those lengths, and files ending in every way.
    std::string lines = "before  // the first header\n[A]\n";
    // Lengths up to 40 reach past two blocks of 16 bytes, so a marker falls inside a block, across
    // a border and in the remainder.
    for (int length = 1; length <= 40; ++length) {
        for (int place = 0; place < length; ++place) {
            for (const std::string& marker : {std::string("/"), std::string("//"), std::string(1, '\0'), std::string("\r")}) {
                std::string line(static_cast<size_t>(length), 'k');
                line.replace(static_cast<size_t>(place), marker.size(), marker);
                // A "//" put at the last place makes the line one byte longer; cutting it back
                // leaves a single slash right before the line end.
                lines += line.substr(0, static_cast<size_t>(length)) + (length % 3 == 0 ? "\r\n" : "\n");
            }
        }
    }
    // There is no expected text here: the two readings are compared with each other, comments
    // included.
    EXPECT_EQ(DumpText(lines, DumpWithComments), DumpUnmapped(lines, DumpWithComments));
    // The last line has no line end, and its length runs from nothing to past one block of 16
    // bytes.
    for (int tail = 0; tail <= 20; ++tail) {
        SCOPED_TRACE(testing::Message() << "last line of " << tail << " bytes");
        std::string text = "[A]\nK=1\n" + std::string(static_cast<size_t>(tail), 'x');
        for (const std::string& end : {std::string(), std::string("/"), std::string("//c"), std::string("\r"), std::string(1, '\0') + "y"}) {
            EXPECT_EQ(DumpText(text + end, DumpWithComments), DumpUnmapped(text + end, DumpWithComments));
        }
    }
}

TEST(ScriptReader, TheLastLineAsReadOutlivesTheClose)
{
    CTempDir dir;
    CScript script;
    ASSERT_TRUE(script.Open(dir.WriteFile("t.scp", "[A]\nK=1\n[EOF]  // done\nafter\n").c_str()));
#ifndef _WIN32 // Windows reads the file through the system's read call: there is no mapping
    ASSERT_NE(script.GetMappedData(), nullptr);
#endif
    script.SetKeepComments(true);
    ASSERT_TRUE(script.SeekNextSection());
    ASSERT_TRUE(script.ReadKeyParse());
    EXPECT_EQ(script.GetLineText(), "K=1");
    // This reads the "[EOF]" line and stops at it. SeekNextSection then takes that line as the end
    // marker, so "after" is never read.
    EXPECT_FALSE(script.ReadKeyParse());
    EXPECT_FALSE(script.SeekNextSection());
    script.Close();
    // The mapping ends with the close, so the text and the comment must not point into it. The
    // blanks before the slashes belong to the comment, not to the line text.
    EXPECT_EQ(script.GetLineText(), "[EOF]");
    EXPECT_STREQ(script.GetLineComment(), "  // done");
}

TEST(ScriptReader, SlashAtTheLastByteOfAFullLineIsNoComment)
{
    // With the slash the line has 4095 bytes, just one full part. What follows is the line end,
    // not a second slash.
    std::string line(4094, 'x');
    EXPECT_EQ(DumpText("[A]\n" + line + "/\nL=1\n"), "[A|] " + line + "/| L|1 end:");
}

TEST(ScriptReader, NeverOpenedScriptReadsNothing)
{
    CScript script;
    EXPECT_FALSE(script.SeekNextSection());
    EXPECT_FALSE(script.ReadLine());
    EXPECT_FALSE(script.ReadKeyParse());
    EXPECT_STREQ(script.GetKey(), "");
    EXPECT_STREQ(script.GetArgs(), "");
}

TEST(ScriptReader, ReadKeyLineTakesWholeLinesAndStopsAtAHeader)
{
    CTempDir dir;
    CScript script;
    ASSERT_TRUE(script.Open(dir.WriteFile("t.scp", "[A]\n  one, two = three // x\n[B]\n").c_str()));
    ASSERT_TRUE(script.SeekNextSection());
    ASSERT_TRUE(script.ReadKeyLine());
    // Separators and leading blanks stay, unlike with ReadKeyParse; only the comment and the
    // blanks before it are cut off.
    EXPECT_STREQ(script.GetKey(), "  one, two = three");
    EXPECT_FALSE(script.ReadKeyLine());
    ASSERT_TRUE(script.SeekNextSection());
    EXPECT_STREQ(script.GetKey(), "B");
    EXPECT_FALSE(script.ReadKeyLine());
    EXPECT_FALSE(script.SeekNextSection());
    EXPECT_STREQ(script.GetKey(), "");
}

TEST(ScriptReader, CloseKeepsTheLastKeyButNotAPendingHeader)
{
    CTempDir dir;
    CScript script;
    ASSERT_TRUE(script.Open(dir.WriteFile("t.scp", "[A x]\n[EOF]\n").c_str()));
    ASSERT_TRUE(script.SeekNextSection());
    EXPECT_FALSE(script.SeekNextSection());
    script.Close();
    EXPECT_STREQ(script.GetKey(), "EOF") << "a loader may check for the end marker after closing";

    ASSERT_TRUE(script.Open(dir.WriteFile("u.scp", "[A]\n[B y]\n").c_str()));
    ASSERT_TRUE(script.SeekNextSection());
    EXPECT_FALSE(script.ReadKeyParse());
    script.Close();
    // The header of B was already read when the script was closed, and without dropping it this
    // call would return it.
    EXPECT_FALSE(script.SeekNextSection()) << "a closed script hands out no pending header";
    EXPECT_STREQ(script.GetKey(), "");
}

TEST(ScriptReader, SeekForgetsAPendingHeader)
{
    CTempDir dir;
    CScript script;
    ASSERT_TRUE(script.Open(dir.WriteFile("t.scp", "[A]\n[B]\n").c_str()));
    ASSERT_TRUE(script.SeekNextSection());
    EXPECT_FALSE(script.ReadKeyParse());
    // Section B is waiting at this point. If the seek kept it, the next call would return B
    // instead of reading A from the start.
    EXPECT_EQ(script.Seek(0), 0);
    ASSERT_TRUE(script.SeekNextSection());
    EXPECT_STREQ(script.GetKey(), "A");
}

TEST(ScriptOpen, AddsTheDefaultExtensionWhenTheTitleHasNoDot)
{
    CTempDir dir;
    // A dot in a directory name must not count as an extension, so "dir.x/talmormap" still gets
    // one.
    std::filesystem::create_directory(dir.FilePath("dir.x"));
    dir.WriteFile("talmormap.scp", "[A]\n");
    dir.WriteFile("dir.x/talmormap.scp", "[B]\n");
    dir.WriteFile("plain.txt", "[C]\n");

    struct OpenCase
    {
        std::string path;
        std::string opened;
        // Whether OPENF_SCRIPT is expected in the open flags; among these cases it goes with an
        // added extension.
        bool marked;
    };
    for (const OpenCase& c : {OpenCase{"talmormap", "talmormap.scp", true},
                              OpenCase{"dir.x/talmormap", "dir.x/talmormap.scp", true},
                              OpenCase{"plain.txt", "plain.txt", false}}) {
        SCOPED_TRACE(c.path);
        CScript script;
        ASSERT_TRUE(script.Open(dir.FilePath(c.path).c_str()));
        EXPECT_EQ(std::string(script.GetFilePath()), dir.FilePath(c.opened));
        EXPECT_EQ((script.GetOpenFlags() & OPENF_SCRIPT) != 0, c.marked);
        EXPECT_TRUE(script.SeekNextSection());
    }
}

TEST(ScriptOpen, MissingFileIsLoggedUnlessQuiet)
{
    CTempDir dir;
    CLogCapture log;
    CScript script;
    EXPECT_FALSE(script.Open(dir.FilePath("missing").c_str()));
    // An assertion, because the next lines read the first log entry and would go out of range if
    // there were none.
    ASSERT_EQ(log.GetCount(), 1);
    EXPECT_EQ(log.GetLines()[0].level, LOGL_MISSING);
    EXPECT_EQ(log.GetLines()[0].text, "'" + dir.FilePath("missing.scp") + "' not found...\n");

    log.Clear();
    EXPECT_FALSE(script.Open(dir.FilePath("missing").c_str(), OPENF_QUIET));
    // A path without a file name, and below it a script without a path, fail without a log line
    // even though neither asks for quiet.
    EXPECT_FALSE(script.Open((dir.GetPath() + "/").c_str()));
    EXPECT_FALSE(CScript().Open());
    EXPECT_EQ(log.GetCount(), 0) << log.GetAllText();
}

TEST(ScriptOpen, OpenWithoutPathReopensTheStoredOne)
{
    CTempDir dir;
    dir.WriteFile("t.scp", "[A]\n[B]\n");
    CScript script;
    ASSERT_TRUE(script.Open(dir.FilePath("t").c_str()));
    ASSERT_TRUE(script.SeekNextSection());
    script.Close();
    ASSERT_TRUE(script.Open());
    // Reopening starts from the top again, so the section is A and not B, which would have been
    // next before the close.
    ASSERT_TRUE(script.SeekNextSection());
    EXPECT_STREQ(script.GetKey(), "A");
}

TEST(ScriptOneLine, HoldsKeyAndArgumentsCutToTheLineBuffer)
{
    CScript line("Eval", "1+2");
    EXPECT_STREQ(line.GetKey(), "Eval");
    EXPECT_STREQ(line.GetArgs(), "1+2");
    EXPECT_FALSE(line.ReadKeyParse());

    std::string huge(10000, 'k');
    CScript cut(huge.c_str(), huge.c_str());
    size_t keyLength = std::string(cut.GetKey()).size();
    size_t argsLength = std::string(cut.GetArgs()).size();
    EXPECT_GT(keyLength, 0u);
    // Key and arguments share one line buffer, and the 2 counts the zero that ends each text.
    EXPECT_LE(keyLength + argsLength + 2, static_cast<size_t>(CScript::SCRIPT_LINE_SIZE));
}

} // namespace
