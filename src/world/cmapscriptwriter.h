// Writes a script through a save file: raw text, comments, lines as they were read, section
// headers and key lines, each line ended with CR LF. It is the one script writer of the program.
// Lines are written so that reading the file back gives exactly what was written (a save of a
// loaded save is the same file):
// - a line is cut to 4095 characters (the reader's limit) and keeps its line end; it loses
//   trailing white space, which a reader drops anyway; a line that would read back as nothing is not written;
// - text given by the program that would not read back (a line break, "//", white space at the
//   ends, a separator in a key) is written cleaned, as CleanText gives it;
// - a key line that would begin with "[" gets one leading space, so it is not taken for a header;
// - a key whose value would be cut away entirely is not written (it would read back as no key);
// - a header whose name or arguments would not read back as given is written "NAME=args".
#pragma once

#include "foundation/cbackgroundwriter.h"
#include "foundation/cgrect.h"
#include "foundation/cgstring.h"
#include "foundation/cpointbase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CSaveFile;

class CMapScriptWriter
{
public:
    // Longest line written, without its line end: the longest line the reader takes whole.
    static constexpr int MAX_LINE = 4095;
    // Longest header text between "[" and "]".
    static constexpr int MAX_HEADER = MAX_LINE - 2;

    explicit CMapScriptWriter(CSaveFile& file);
    // Composes into memory, for a part of a script composed apart from the rest (GetComposed), in
    // the room given, made larger as needed; TakeRoom gives it back for the next part.
    explicit CMapScriptWriter(std::vector<char> room = {});
    ~CMapScriptWriter();
    CMapScriptWriter(const CMapScriptWriter&) = delete;
    CMapScriptWriter& operator=(const CMapScriptWriter&) = delete;

    // Text as given, "\n" written as CR LF.
    void WriteRaw(const char* text);
    // Lines as read, each ending in "\n" (comment lines before a record or key).
    void WriteComments(std::string_view lines);
    // The comment that ended a line read goes at the end of the next line written in its place;
    // FlushComment writes it on a line of its own when no line took it.
    void AttachComment(std::string_view comment);
    void FlushComment();
    // A line as it was read, with the comment that ended it (its white space in front included).
    void WriteLineAsRead(std::string_view text, std::string_view comment = {});

    // Text the program was given, made to read back as written: line breaks become spaces, "//"
    // becomes "/", white space at the ends goes. CleanName also drops "]" and separators in front,
    // for a name written in a section header.
    static CGString CleanText(std::string_view text);
    static CGString CleanName(std::string_view text);
    static bool IsClean(std::string_view text);
    // A blank line, then "[name]" or "[name args]" (the space even for empty arguments).
    void WriteSectionHeader(std::string_view name);
    void WriteSectionHeader(std::string_view name, std::string_view args);
    // "[name args]" with the comment that ends it, without the blank line in front.
    void WriteHeaderLine(std::string_view name, std::string_view args, std::string_view comment = {});
    // "key=value", or the key alone when the value is empty.
    void WriteKeyLine(std::string_view key, std::string_view value = {});
    void WriteKeyInt(const char* key, int value);      // "%d"
    void WriteKeyHex(const char* key, uint32_t value); // "0%x"
    void WriteKeyPoint(const char* key, const CPointBase& point);
    void WriteKeyRect(const char* key, const CGRect& rect);
    // "a=b" or "a=b=c" of point texts and a name, as one line (teleporters and moongates).
    void WritePointLine(const CPointBase& first, const CPointBase* second, std::string_view name);

    // Writes what is buffered and waits for every write; false when any write has failed.
    bool Flush();
    // What a writer composing into memory holds.
    std::string_view GetComposed() const { return std::string_view(m_buffer.data(), m_used); }
    std::vector<char> TakeRoom();

    // The text forms of points and rectangles, appended at `out` without a NUL; answer the end.
    // They give the same text as FormatText, without the formatting machinery (saves write
    // hundreds of thousands of them).
    static char* AppendPoint(char* out, const CPointBase& point);
    static char* AppendRect(char* out, const CGRect& rect);
    static char* AppendDecimal(char* out, int64_t value);
    static char* AppendHex(char* out, uint32_t value);

    // How a header text reads back: the section name and arguments, or false when it would read as
    // the end of the script. Exposed for the checks of the header rule.
    static bool ReadBackHeader(const char* text, size_t length, CGString& name, CGString& args);

private:
    // Hands the full buffer over to be written and starts an empty one; in memory, makes it larger.
    void WriteBlock();
    // Room for one whole line in the buffer; answers where it starts.
    char* BeginLine();
    // Ends the line composed from `start` to `end`: trailing white space goes, a line that would
    // read back as nothing (or a key without its value, when `valueStart` is given) is dropped.
    void EndLine(char* start, char* end, const char* valueStart = nullptr);
    // "key=" at the start of a line of a short fixed key; answers where the value goes.
    char* BeginKey(std::string_view key);
    void Put(const char* text, size_t length);
    void WriteOddHeader(std::string_view name, std::string_view args);
    static bool HeaderReadsBack(const CGString& text, const CGString& name, const CGString& args);

    std::unique_ptr<CBackgroundWriter> m_file; // none when composing into memory
    std::vector<char> m_buffer;
    size_t m_used = 0;
    std::string_view m_comment; // attached to the next line
};
