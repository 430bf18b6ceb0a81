// The sectioned script reader and writer used by every loader and saver. A script is a text file of
// "[NAME args]" section headers, each followed by key lines ("KEY=value", "KEY value"); "//" starts a
// comment and "[EOF]" ends the reading. Lines are split in place in one line buffer, so reading
// allocates nothing per line. A script open for reading is scanned from a memory map of the file
// (files that cannot be mapped are read through the stream); read it with ReadLine and the
// operations built on it, not with ReadString.
#pragma once

#include "foundation/cfiletext.h"

#include <cstdint>
#include <memory>

class CScript : public CFileText
{
public:
    // The line buffer holds lines of at most SCRIPT_LINE_SIZE - 1 bytes; longer lines come in parts.
    static constexpr int SCRIPT_LINE_SIZE = 4096;
    // Formatted output is cut to this many characters.
    static constexpr int SCRIPT_FORMAT_MAX = 1023;

    // A closed script without a line buffer.
    CScript() = default;
    // A script over one key line held in memory (no file): GetKey and GetArgs give the two texts,
    // cut to fit the line buffer.
    CScript(const char* key, const char* args);
    ~CScript() override;

    // Opens the path (or the stored path when absent). A file title without a "." gets ".scp" and the
    // flag OPENF_SCRIPT. A file that cannot be opened is logged at level 4 unless OPENF_QUIET is set.
    bool Open(const char* path = nullptr, uint32_t flags = OPENF_READ) override;
    // Closes the file; the current key and arguments stay as they were.
    bool Close() override;
    // Forgets the current line and a pending section header, then seeks.
    int64_t Seek(int64_t offset, int origin = SEEK_SET) override;
    // The position of the next line to be read.
    int64_t GetPosition() const override;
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

    // The current key (or section name) and its arguments; modifiable, valid until the next read.
    char* GetKey() const { return m_key; }
    char* GetArgs() const { return m_args; }
    // Moves the arguments position, for readers that consume the arguments piece by piece.
    void SetArgs(char* args) { m_args = args; }

    // Formats printf-style (cut to SCRIPT_FORMAT_MAX characters, keeping a final line end) and writes.
    // Answers the count written, or -1 when not open or when the write falls short.
    int WriteFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A blank line, then "[header]" on a line of its own. Always answers true.
    bool WriteSectionHeader(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // "key=value" or, with an absent or empty value, "key" alone. False (nothing written) for an
    // absent or empty key.
    bool WriteKeyLine(const char* key, const char* value = nullptr);
    // Formats the value without a length limit, then WriteKeyLine.
    void WriteKeyLineFormat(const char* key, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // True once a write of this script fell short since it was opened, so a saver can refuse to put
    // an incomplete file in place of the old one.
    bool HasWriteFailed() const { return m_writeFailed; }

protected:
    bool OpenFile() override;
    bool CloseFile() override;

private:
    int WriteFormatV(const char* format, va_list args);
    void ResetLine();
    // The next physical line, or its next part of at most SCRIPT_LINE_SIZE - 1 bytes, into the line
    // buffer; `length` is its length up to the first NUL. False at the end of the file.
    bool ReadRawLine(size_t& length);

    // Key and arguments point here when there is no line to point into.
    static char s_emptyText[1];

    std::unique_ptr<char[]> m_line; // SCRIPT_LINE_SIZE bytes once opened
    char* m_key = s_emptyText;
    char* m_args = s_emptyText;
    bool m_headerPending = false;
    bool m_writeFailed = false;
    int64_t m_readOffset = 0; // in the mapped file
    int64_t m_nextNul = -1;   // offset of the next NUL at or after the current line, once known
};
