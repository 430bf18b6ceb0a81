// The sectioned script reader used by every loader (scripts are written by the map script writer of
// the world library, which writes what this reader reads back). A script is a text file of
// "[NAME args]" section headers, each followed by key lines ("KEY=value", "KEY value"); "//" starts a
// comment and "[EOF]" ends the reading. Lines are split in place in one line buffer, so reading
// allocates nothing per line. A script open for reading is scanned from a memory map of the file
// (files that cannot be mapped are read through the stream); read it with ReadLine and the
// operations built on it, not with ReadString.
#pragma once

#include "foundation/cfiletext.h"
#include "foundation/cgstring.h"

#include <cstdint>
#include <memory>
#include <string_view>

class CScript : public CFileText
{
public:
    // The line buffer holds lines of at most SCRIPT_LINE_SIZE - 1 bytes; longer lines come in parts.
    static constexpr int SCRIPT_LINE_SIZE = 4096;

    // A closed script without a line buffer.
    CScript() = default;
    // A script over one key line held in memory (no file): GetKey and GetArgs give the two texts,
    // cut to fit the line buffer.
    CScript(const char* key, const char* args);
    ~CScript() override;

    // Opens the path (or the stored path when absent). A file title without a "." gets ".scp" and the
    // flag OPENF_SCRIPT. A file that cannot be opened is logged at level 4 unless OPENF_QUIET is set.
    bool Open(const char* path = nullptr, uint32_t flags = OPENF_READ) override;
    // Reads the bytes `start` to `end` of the memory map of another script (open for reading, and
    // open for as long as this one reads) as a script of their own that starts at a line start,
    // numbered `firstLine`, and keeps comments as the other does. Several parts of one script can
    // be read at once, each on a thread of its own. False when the other script is not mapped.
    bool ReadPartOf(const CScript& whole, int64_t start, int64_t end, int firstLine);
    // Lets the part go on to the end of the file (for what follows an "[EOF]" header).
    void ExtendPartToEnd() { m_partEnd = m_whole != nullptr ? m_whole->GetMappedSize() : m_partEnd; }
    // Closes the file; the current key and arguments stay as they were.
    bool Close() override;
    // Forgets the current line and a pending section header, then seeks.
    int64_t Seek(int64_t offset, int origin = SEEK_SET) override;
    // The position of the next line to be read.
    int64_t GetPosition() const override;
    // The number (from 1) of the file line the last line read stands on; the part of a long line
    // counts as its line. -1 before the first read and after a seek into the middle of the file.
    int GetLineNumber() const { return m_lineKnown ? m_lineNumber : -1; }
    bool IsEOF() const;

    // Skips to the next section header and splits it into name (GetKey) and arguments (GetArgs).
    // False at the end of the file (key empty) or at an "[EOF]" header (key holds that text).
    bool SeekNextSection();
    // The next line that is not blank, without its comment and trailing white space.
    bool ReadLine();
    // ReadLine, but a section header ends the section: false, and the next SeekNextSection takes it.
    bool ReadKeyLine();
    // ReadKeyLine, split into key and arguments at the first "=", ",", space or tab.
    bool ReadKeyParse();
    // Splits a line that ReadKeyLine answered (GetKey) in place as ReadKeyParse splits it.
    static void SplitKey(char* line, char*& key, char*& args);

    // The white space that pads names and values: ASCII only, since byte 0xA0 is a letter in the
    // code pages scripts are written in.
    static bool IsSpace(unsigned char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }
    // Splits the text of a header line after its "[" (comment and trailing white space gone) in
    // place, as SeekNextSection does: false, with the name holding the text, for an "EOF" header.
    static bool SplitHeader(char* text, char*& name, char*& args);

    // The current key (or section name) and its arguments; modifiable, valid until the next read.
    char* GetKey() const { return m_key; }
    char* GetArgs() const { return m_args; }
    // Moves the arguments position, for readers that consume the arguments piece by piece.
    void SetArgs(char* args) { m_args = args; }
    // Makes a key line read earlier the current one, for loaders that read a script's lines first
    // and take their keys afterwards (the texts stay the caller's).
    void SetKeyLine(char* key, char* args)
    {
        m_key = key;
        m_args = args;
    }

    // Comment keeping, for a loader whose saver writes back what it read (off after Open). While it
    // is on, the reads gather the full-line comments they pass over (and, before a section header,
    // any other line skipped to reach it), keep the comment cut from the line they answer, and
    // keep that line's text as read, before it was split.
    void SetKeepComments(bool keep) { m_keepComments = keep; }
    // Moves the gathered lines (each ending in "\n", without trailing white space; a blank line is
    // an empty one) into `out`.
    void TakeComments(CGString& out);
    bool HasComments() const { return !m_comments.IsEmpty(); }
    // Moves the gathered lines up to and with the last blank line into `out`; the lines after it
    // stay gathered.
    void TakeCommentsToLastBlank(CGString& out);
    // The comment cut from the last line answered, with the white space before it; empty when none.
    const CGString& GetLineComment() const { return m_lineComment; }
    // The last line answered as read: without its comment and trailing white space, not split.
    std::string_view GetLineText() const { return m_lineTextView; }
    // Every byte left after the last line read, line by line with "\n" ends (an "\r" before a line
    // end goes): what follows an "[EOF]" header.
    void ReadRest(CGString& out);

protected:
    bool OpenFile() override;
    bool CloseFile() override;

private:
    void ResetLine();
    // The mapped bytes being read (those of the whole script for a part) and where they end.
    const uint8_t* GetReadData() const { return m_whole != nullptr ? m_whole->GetMappedData() : GetMappedData(); }
    int64_t GetReadEnd() const { return m_whole != nullptr ? m_partEnd : GetMappedSize(); }
    // Gathers a skipped line while comments are kept.
    void KeepSkippedLine(const char* line, size_t length);
    // The next physical line, or its next part of at most SCRIPT_LINE_SIZE - 1 bytes, into the line
    // buffer; `length` is its length up to the first NUL, `slash` the place of its first "/" (or
    // `length` when it has none). False at the end of the file.
    bool ReadRawLine(size_t& length, size_t& slash);
    // Counts the file line a raw read started in; `ended` when the read took its line end.
    void CountLine(bool ended)
    {
        m_lineNumber += m_atLineStart ? 1 : 0;
        m_atLineStart = ended;
    }

    // Key and arguments point here when there is no line to point into.
    static char s_emptyText[1];

    std::unique_ptr<char[]> m_line; // SCRIPT_LINE_SIZE bytes once opened
    char* m_key = s_emptyText;
    char* m_args = s_emptyText;
    bool m_headerPending = false;
    bool m_keepComments = false;
    CGString m_comments;
    CGString m_lineComment;
    CGString m_lineText;           // the line as read when it is not in the mapped file
    std::string_view m_lineTextView; // in the mapped file or in m_lineText
    const char* m_rawLine = nullptr; // the mapped bytes of the last raw line, or null
    int64_t m_readOffset = 0; // in the mapped file
    const CScript* m_whole = nullptr; // the script whose part this one reads
    int64_t m_partEnd = 0;
    int m_lineNumber = 0;
    bool m_lineKnown = true;
    bool m_atLineStart = true; // the next raw read starts a new file line
};
