/*
 * Tests the two file classes against real files in a temporary folder: the binary one, which can
 * map a file for reading, and the text one, which translates line ends. Both follow the same life:
 * Open with a path and flags, then reads, writes and seeks that move one position, then Close,
 * after which calls report failure but the path is kept for a later Open. The binary tests also
 * cover a file whose size changes while it is mapped. Further tests check what may be opened at
 * all and at which call a failed write becomes visible.
 */
#include "foundation/cfiletext.h"
#include "foundation/cgfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each character is the hex digit of its own offset, so the text read back shows where a read
// began.
const std::string g_bytes = "0123456789abcdef";

TEST(BinaryFile, ReadsSeeksAndShortReadsAtTheEnd)
{
    CTempDir dir;
    std::string path = dir.WriteFile("data.mul", g_bytes);
    CGFile file;
    ASSERT_TRUE(file.Open(path.c_str(), OPENF_READ | OPENF_CLIENTDATA));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.IsBinary());
    EXPECT_EQ(file.GetLength(), 16);

    struct Step
    {
        int64_t offset;
        int origin;
        int64_t position; // -1: the seek fails and the position stays
        int length;
        std::string read;
    };
    // The steps share one open file, so each SEEK_CUR depends on the read before it: seek to 4 and
    // read 3 gives position 7, and 2 more gives 9. After "def" the position is 16, so going back
    // 20 would land at -4 and is refused. Seeking past the end to 100 is allowed, but a read there
    // returns 0 bytes.
    const Step steps[] = {
        {4, SEEK_SET, 4, 3, "456"},  {2, SEEK_CUR, 9, 2, "9a"},     {-3, SEEK_END, 13, 8, "def"},
        {0, SEEK_CUR, 16, 4, ""},    {-1, SEEK_SET, -1, 2, ""},     {-20, SEEK_CUR, -1, 0, ""},
        {100, SEEK_SET, 100, 4, ""}, {0, SEEK_SET, 0, 16, g_bytes}, {-16, SEEK_END, 0, 1, "0"},
    };
    for (const Step& s : steps) {
        int64_t before = file.GetPosition();
        int64_t result = file.Seek(s.offset, s.origin);
        EXPECT_EQ(result, s.position) << s.offset;
        if (s.position == -1) {
            EXPECT_EQ(file.GetPosition(), before);
        }
        char buffer[32] = {};
        int count = file.Read(buffer, s.length);
        EXPECT_EQ(count, static_cast<int>(s.read.size())) << s.offset;
        // A failed read would give -1, which as a string length turns into a huge unsigned number,
        // so it is clamped to 0.
        EXPECT_EQ(std::string(buffer, count > 0 ? count : 0), s.read) << s.offset;
    }
}

#ifndef _WIN32 // files are mapped for reading on POSIX systems only
TEST(BinaryFile, MappedBytesForReaders)
{
    CTempDir dir;
    std::string path = dir.WriteFile("data.mul", g_bytes);
    CGFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_NE(file.GetMappedData(), nullptr);
    EXPECT_EQ(file.GetMappedSize(), 16);
    // Offset 14 plus 2 bytes ends exactly at the size of 16, the last span that fits. A span is
    // given whole or not at all, whereas ReadAt returns the part that exists.
    const uint8_t* span = file.GetMappedSpan(14, 2);
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span[0], 'e');
    EXPECT_EQ(span[1], 'f');
    EXPECT_EQ(file.GetMappedSpan(15, 2), nullptr); // one past the end
    EXPECT_EQ(file.GetMappedSpan(-1, 1), nullptr);
    // An empty span at the very end is valid and differs from a failure, so it must not be null.
    EXPECT_NE(file.GetMappedSpan(16, 0), nullptr);

    char buffer[4] = {};
    EXPECT_EQ(file.ReadAt(10, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(file.ReadAt(14, buffer, 4), 2);
    EXPECT_EQ(file.ReadAt(16, buffer, 4), 0);
    EXPECT_EQ(file.GetPosition(), 0); // ReadAt leaves the position alone
    // Through the handle, past the mapping: the same bytes and the same ends.
    std::fill(std::begin(buffer), std::end(buffer), '\0');
    EXPECT_EQ(file.ReadThroughHandle(10, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(file.ReadThroughHandle(14, buffer, 4), 2);
    EXPECT_EQ(file.ReadThroughHandle(16, buffer, 4), 0);
    EXPECT_EQ(file.ReadThroughHandle(-1, buffer, 4), -1);

    // Closing ends the mapping, so pointers obtained from it, such as span, must not be used from
    // here on. The calls below answer with -1 or null instead of using old data.
    file.Close();
    EXPECT_EQ(file.ReadThroughHandle(0, buffer, 4), -1);
    EXPECT_EQ(file.GetMappedData(), nullptr);
    EXPECT_EQ(file.Read(buffer, 1), -1);
    EXPECT_EQ(file.Seek(0), -1);
    EXPECT_EQ(file.GetLength(), -1);
}
#endif

TEST(BinaryFile, EmptyAndMissingFiles)
{
    CTempDir dir;
    CGFile file;
    EXPECT_FALSE(file.Open(dir.FilePath("missing.mul").c_str()));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Open(dir.GetPath().c_str())); // a folder is not a file
    EXPECT_FALSE(file.Open(""));

    // The same object is used after three failed opens, so a failure must leave it ready for
    // another try. A mapping cannot have length zero on POSIX, yet an empty file still has to
    // open, and reading it gives 0 for the end rather than -1 for an error.
    std::string path = dir.WriteFile("empty.mul", "");
    ASSERT_TRUE(file.Open(path.c_str()));
    char buffer[4];
    EXPECT_EQ(file.GetLength(), 0);
    EXPECT_EQ(file.Read(buffer, 4), 0);
    EXPECT_EQ(file.Seek(0, SEEK_END), 0);
}

#ifndef _WIN32 // files are mapped for reading on POSIX systems only
TEST(BinaryFile, AFileShortenedWhileMappedReadsShortNeverFaults)
{
    CTempDir dir;
    const long page = sysconf(_SC_PAGESIZE);
    // Three pages are needed so that a cut at one and a half leaves the third page wholly beyond
    // the end. Touching such a page of a mapping normally raises SIGBUS, while the rest of a
    // partly filled page just reads as zeros.
    std::string bytes(size_t(page) * 3, 'm');
    std::string path = dir.WriteFile("map0.mul", bytes);
    CGFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    const uint8_t* mapped = file.GetMappedData();
    ASSERT_NE(mapped, nullptr);
    EXPECT_FALSE(file.HasShrunk());

    // Another program cuts the file to one page and a half.
    ASSERT_EQ(truncate(path.c_str(), page + page / 2), 0);
    EXPECT_EQ(mapped[page * 2 + 1], 0) << "a lost page reads as zeros, not as a signal";
    EXPECT_TRUE(file.HasShrunk());
    // Once the file has shrunk no mapped pointer is handed out, not even for byte 0, which still
    // exists. Callers have to accept null here and read through ReadAt instead.
    EXPECT_EQ(file.GetMappedData(), nullptr);
    EXPECT_EQ(file.GetMappedSpan(0, 1), nullptr);
    EXPECT_EQ(file.GetLength(), page + page / 2);

    char buffer[16] = {};
    EXPECT_EQ(file.ReadAt(page * 2, buffer, 16), 0);
    // With a page of 4096 bytes the file now ends at 6144, so a read of 16 from 6140 gets 4.
    EXPECT_EQ(file.ReadAt(page + page / 2 - 4, buffer, 16), 4);
    EXPECT_EQ(std::string(buffer, 4), "mmmm");
    EXPECT_EQ(file.ReadThroughHandle(page + page / 2 - 4, buffer, 16), 4);
    EXPECT_EQ(file.Seek(-2, SEEK_END), page + page / 2 - 2);
    EXPECT_EQ(file.Read(buffer, 16), 2);

    // The file grows back: what is read is what it holds now.
    ASSERT_EQ(truncate(path.c_str(), page * 3), 0);
    // Growing a file with truncate fills the new part with zeros, so the old 'm' bytes do not come
    // back.
    EXPECT_EQ(file.ReadAt(page * 2, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), std::string(4, '\0'));
    EXPECT_EQ(file.ReadThroughHandle(page * 3 - 2, buffer, 4), 2); // no further than the mapping

    // A copy that meets the lost pages half way is read again through the handle.
    CGFile second;
    ASSERT_TRUE(second.Open(path.c_str()));
    ASSERT_EQ(truncate(path.c_str(), page / 2), 0);
    // The 'x' filling shows that the "mmmm" below was really read from the file. The count must be
    // the half page that is left, although three pages were asked for and mapped.
    std::string whole(size_t(page) * 3, 'x');
    EXPECT_EQ(second.ReadAt(0, whole.data(), int(whole.size())), page / 2);
    EXPECT_EQ(whole.substr(0, 4), "mmmm");
}
#endif

#ifndef _WIN32 // FIFOs and links to devices are POSIX files
TEST(BinaryFile, OnlyRegularFilesAreRead)
{
    CTempDir dir;
    std::string fifo = dir.FilePath("map0.mul");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string zero = dir.FilePath("zero.scp");
    // Opening follows the link, so the check has to judge its target and not its name. /dev/zero
    // never ends, and a reader that ran to the end of the file would not stop.
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    for (const std::string& path : {fifo, zero}) {
        CGFile binary;
        // Clearing errno first makes sure that the value checked below was set by this Open.
        errno = 0;
        EXPECT_FALSE(binary.Open(path.c_str())) << path; // and does not wait for a writer
        EXPECT_EQ(errno, CGFile::ERROR_NOT_REGULAR);
        EXPECT_STREQ(CGFile::DescribeError(errno), "Not a regular file");
        CFileText text;
        EXPECT_FALSE(text.Open(path.c_str())) << path;
        EXPECT_EQ(errno, CGFile::ERROR_NOT_REGULAR);
    }
    // A folder is refused with the system's own EISDIR, not with ERROR_NOT_REGULAR, so a message
    // can tell the two apart.
    CFileText folder;
    EXPECT_FALSE(folder.Open(dir.GetPath().c_str()));
    EXPECT_EQ(errno, EISDIR);
}
#endif

TEST(BinaryFile, OpenWithoutAPathReopensTheStoredOne)
{
    CTempDir dir;
    std::string path = dir.WriteFile("verdata.mul", g_bytes);
    CGFile file;
    EXPECT_FALSE(file.Open()); // never had a path
    ASSERT_TRUE(file.Open(path.c_str()));
    file.Seek(5);
    EXPECT_TRUE(file.Open()); // already open: nothing happens
    EXPECT_EQ(file.GetPosition(), 5);
    // Close must keep the path, because the Open without arguments below depends on it. The
    // reopened file starts at 0, not at the old position of 5.
    file.Close();
    EXPECT_EQ(std::string(file.GetFilePath()), path);
    EXPECT_STREQ(file.GetFileTitle(), "verdata.mul");
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(file.GetPosition(), 0);
}

TEST(BinaryFile, WritesAndReportsFailures)
{
    CTempDir dir;
    std::string path = dir.FilePath("out.bin");
    {
        CGFile file;
        ASSERT_TRUE(file.Open(path.c_str(), OPENF_WRITE | OPENF_CREATE));
        // A file opened for writing has no mapping, so users of GetMappedData must be ready for
        // null even while the file is open.
        EXPECT_EQ(file.GetMappedData(), nullptr);
        EXPECT_TRUE(file.Write("abc\ndef", 7)); // binary: no line-end translation
        EXPECT_EQ(file.GetPosition(), 7);
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(dir.ReadFile("out.bin"), "abc\ndef");

    CGFile readOnly;
    ASSERT_TRUE(readOnly.Open(path.c_str()));
    EXPECT_FALSE(readOnly.Write("x", 1));

    // Write access without create does not make a missing file.
    CGFile writer;
    EXPECT_FALSE(writer.Open(dir.FilePath("absent.bin").c_str(), OPENF_WRITE));

    // Read and write access keeps the content; the create flag truncates it.
    ASSERT_TRUE(writer.Open(path.c_str(), OPENF_READWRITE));
    // Reads and writes share one position: the "-" replaces the line feed at offset 3, which
    // leaves the position at 4, and the next read gets the 3 bytes "def".
    writer.Seek(3);
    EXPECT_TRUE(writer.Write("-", 1));
    char buffer[8] = {};
    EXPECT_EQ(writer.Read(buffer, 8), 3);
    EXPECT_EQ(std::string(buffer, 3), "def");
    EXPECT_EQ(writer.ReadAt(2, buffer, 8), 5); // unmapped files read at an offset too
    EXPECT_EQ(std::string(buffer, 5), "c-def");
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(dir.ReadFile("out.bin"), "abc-def");
    ASSERT_TRUE(writer.Open(path.c_str(), OPENF_READWRITE | OPENF_CREATE));
    EXPECT_EQ(writer.GetLength(), 0);
}

TEST(BinaryFile, WritingToAFullDeviceFails)
{
    struct stat info;
    // /dev/full is a Linux device on which every write fails for lack of space; systems without it
    // skip the test.
    if (stat("/dev/full", &info) != 0)
        GTEST_SKIP() << "no /dev/full";
    CGFile file;
    // The rule that only regular files are accepted holds for reading; a device opened for writing
    // must be let through.
    ASSERT_TRUE(file.Open("/dev/full", OPENF_WRITE));
    EXPECT_FALSE(file.Write("x", 1));
}

TEST(TextFile, StreamModeFromTheFlags)
{
    struct Case
    {
        uint32_t flags;
        const char* mode;
    };
    // The bit 0x0002 wins over the others and gives "a+". Without it, either 0x0001 or 0x1000
    // gives "w", and what is left gives "r". The high bits do not affect the mode.
    const Case cases[] = {
        {0x0002 | 0x1000, "a+"},
        {0x0002, "a+"},
        {0x1001, "w"},
        {0x1000, "w"},
        {0x0001, "w"},
        {0x0000, "r"},
        {0x20000000, "r"},
        {0x40000000 | 0x10000000, "r"},
        {0x20000000 | 0x1000, "w"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CFileText::GetModeString(c.flags), c.mode) << std::hex << c.flags;
}

TEST(TextFile, WritesCrLfAndTruncates)
{
    CTempDir dir;
    // The old content has 28 bytes and the new 25, so a file that was not truncated would show a
    // leftover tail.
    std::string path = dir.WriteFile("talmormap.scp", "old content that is longer\r\n");
    CFileText file;
    EXPECT_FALSE(file.IsBinary());
    ASSERT_TRUE(file.Open(path.c_str(), 0x1001 | OPENF_SCRIPT));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.WriteString("[AREA x]\nNAME=a\n\n"));
    EXPECT_TRUE(file.Write("P=1,2", 5));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(dir.ReadFile("talmormap.scp"), "[AREA x]\r\nNAME=a\r\n\r\nP=1,2");
    EXPECT_FALSE(file.Write("x", 1)); // closed
}

TEST(TextFile, ReadsLfAndCrLfAlike)
{
    CTempDir dir;
    std::string path = dir.WriteFile("mixed.scp", "one\r\ntwo\nthree\rx\r\n\nlast");
    CFileText file;
    ASSERT_TRUE(file.Open(path.c_str(), OPENF_SCRIPT));
    char line[64];
    std::string lines;
    while (file.ReadString(line, sizeof line))
        lines += std::string(line) + "|";
    EXPECT_EQ(lines, "one\n|two\n|three\rx\n|\n|last|"); // a lone CR is not a line end
    EXPECT_TRUE(file.IsEOF());

    // Seeking also has to end the end-of-file state that the loop left behind, or the next read
    // would get nothing.
    ASSERT_EQ(file.Seek(0), 0);
    char buffer[64] = {};
    // The count is in translated characters: "one\r\ntwo\n" takes 9 bytes in the file but comes
    // out as 8.
    EXPECT_EQ(file.Read(buffer, 8), 8);
    EXPECT_EQ(std::string(buffer), "one\ntwo\n");
}

TEST(TextFile, LongLinesComeInPartsAndCrLfAcrossTheBufferEdge)
{
    CTempDir dir;
    // With a buffer of 5 the CR of the first line is the 4th character read.
    std::string path = dir.WriteFile("long.scp", "abc\r\ndefghij\r\n");
    CFileText file;
    ASSERT_TRUE(file.Open(path.c_str()));
    char line[5];
    std::string parts;
    // A size of 4 leaves room for three characters and the terminator. "abc" fills it, so the line
    // end comes alone in the next part; a part without "\n" therefore means that the line goes on.
    while (file.ReadString(line, 4))
        parts += std::string(line) + "|";
    EXPECT_EQ(parts, "abc|\n|def|ghi|j\n|");
    file.Close();

    ASSERT_TRUE(file.Open(path.c_str()));
    parts.clear();
    // Now the CR is the fourth character and fills the buffer while its LF is still unread. The
    // pair must come out as one "\n" in this part, not as a CR here and an empty line next.
    while (file.ReadString(line, 5))
        parts += std::string(line) + "|";
    EXPECT_EQ(parts, "abc\n|defg|hij\n|");
}

TEST(TextFile, SeekPositionAndLength)
{
    CTempDir dir;
    std::string path = dir.WriteFile("t.scp", "0123456789");
    CFileText file;
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_EQ(file.Seek(0), -1);
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_EQ(file.Seek(4), 4);
    // The target would be 3, a valid position, but the text class refuses the negative offset
    // itself. The binary class accepts offsets such as -3 from the end, so the two are not
    // interchangeable here.
    EXPECT_EQ(file.Seek(-1, SEEK_CUR), -1); // a negative offset is refused
    EXPECT_EQ(file.GetPosition(), 4);
    EXPECT_EQ(file.GetLength(), 10);
    EXPECT_EQ(file.GetPosition(), 4); // measuring the length goes back
    EXPECT_EQ(file.Seek(2, SEEK_CUR), 6);
    EXPECT_EQ(file.Seek(0, SEEK_END), 10);
}

TEST(TextFile, AppendModeKeepsTheContent)
{
    CTempDir dir;
    std::string path = dir.WriteFile("a.scp", "first\r\n");
    CFileText file;
    // For the text class read and write access means appending: the string lands after the old
    // content without a seek. The binary class with the same flag writes at its position.
    ASSERT_TRUE(file.Open(path.c_str(), OPENF_READWRITE));
    EXPECT_TRUE(file.WriteString("second\n"));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(dir.ReadFile("a.scp"), "first\r\nsecond\r\n");
}

TEST(TextFile, MissingFileAndReopen)
{
    CTempDir dir;
    CFileText file;
    EXPECT_FALSE(file.Open(dir.FilePath("none.scp").c_str()));
    EXPECT_FALSE(file.IsOpen());
    char line[8];
    EXPECT_FALSE(file.ReadString(line, sizeof line));
    EXPECT_EQ(file.Read(line, 1), -1);

    std::string path = dir.WriteFile("x.scp", "k\n");
    ASSERT_TRUE(file.Open(path.c_str()));
    file.Close();
    // The path given last counts, so this opens x.scp and not the missing none.scp.
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.ReadString(line, sizeof line));
    EXPECT_STREQ(line, "k\n");
}

TEST(TextFile, AFolderIsNoFileForEitherClass)
{
    CTempDir dir;
    // On common POSIX systems fopen accepts a folder in read mode and only a later read fails, so
    // the read flags need a check of their own.
    const uint32_t flagSets[] = {OPENF_READ, OPENF_SCRIPT, OPENF_READWRITE, OPENF_WRITE | OPENF_CREATE};
    for (uint32_t flags : flagSets) {
        CFileText text;
        EXPECT_FALSE(text.Open(dir.GetPath().c_str(), flags)) << std::hex << flags;
        EXPECT_FALSE(text.IsOpen()) << std::hex << flags;
        CGFile binary;
        EXPECT_FALSE(binary.Open(dir.GetPath().c_str(), flags)) << std::hex << flags;
        EXPECT_FALSE(binary.IsOpen()) << std::hex << flags;
    }
}

TEST(TextFile, CloseReportsALostWrite)
{
    struct stat info;
    if (stat("/dev/full", &info) != 0)
        GTEST_SKIP() << "no /dev/full";
    CFileText file;
    ASSERT_TRUE(file.Open("/dev/full", OPENF_WRITE));
    // The result is not tested because the text may only reach the stream's buffer here. The
    // device's error appears when the buffer is flushed, so callers must look at what Close
    // returns.
    file.WriteString("buffered until the close\n");
    EXPECT_FALSE(file.Close());
}

} // namespace
