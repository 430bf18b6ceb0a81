/*
 * Composes script text in one buffer and hands filled blocks to a background writer or, without a
 * save file, lets the buffer grow in memory. Composed lines pass through BeginLine, which reserves
 * room without claiming it, and EndLine, which trims the line, adds the attached comment and only
 * then advances m_used, so a dropped line leaves no trace. Raw text and headers go through Put
 * instead: they are not trimmed and do not take the attached comment. In file mode Flush must come
 * last, since the destructor does not pass on what is still buffered.
 */
#include "world/cmapscriptwriter.h"

#include "foundation/csavefile.h"
#include "foundation/textutil.h"
#include "script/cscript.h"

#include <algorithm>
#include <cstring>

namespace {

// Blocks large enough that a write costs little against its copy, small enough that the first
// block is written while most of a large script is still to be composed.
constexpr size_t BUFFER_SIZE = 1 << 18;
// The first room of a writer composing into memory: about what a part of a script composed apart
// from the rest takes.
constexpr size_t MEMORY_SIZE = 1 << 17;

// Copies the bytes of a line part in fixed-size moves: a save copies some 300,000 short pieces,
// for which a call of memcpy or a string instruction costs more than the copy.
char* CopyShort(char* out, const char* text, size_t length)
{
    if (length >= 16) {
        if (length > 256) {
            std::memcpy(out, text, length);
            return out + length;
        }
        // The loop stops while 1 to 16 bytes remain, and the last move, counted back from the end,
        // covers them by overlapping. For 40 bytes the moves start at 0, 16 and 24. The 8 and 4
        // byte branches overlap in the same way: 11 bytes are moved as 0-7 and 3-10.
        size_t at = 0;
        for (; at + 16 < length; at += 16)
            std::memcpy(out + at, text + at, 16);
        std::memcpy(out + length - 16, text + length - 16, 16);
    } else if (length >= 8) {
        std::memcpy(out, text, 8);
        std::memcpy(out + length - 8, text + length - 8, 8);
    } else if (length >= 4) {
        std::memcpy(out, text, 4);
        std::memcpy(out + length - 4, text + length - 4, 4);
    } else {
        // With length 0 nothing is read, so the null data of a default string_view is fine here.
        for (size_t at = 0; at < length; ++at)
            out[at] = text[at];
    }
    return out + length;
}

bool HasDoubleSlash(std::string_view text)
{
    return text.find("//") != std::string_view::npos;
}

// A section name that reads back as itself after "[": not empty, no separator, no "]".
bool IsPlainHeaderName(std::string_view name)
{
    if (name.empty() || CScript::IsSpace(static_cast<unsigned char>(name[0])))
        return false;
    return name.find_first_of("=, \t]") == std::string_view::npos && !HasDoubleSlash(name);
}

// Header arguments that read back as themselves after "name ".
bool IsPlainHeaderArgs(std::string_view args)
{
    if (args.empty())
        return true;
    auto first = static_cast<unsigned char>(args[0]);
    if (CScript::IsSpace(first) || first == '=' || first == ',')
        return false;
    if (CScript::IsSpace(static_cast<unsigned char>(args.back())))
        return false;
    return args.find(']') == std::string_view::npos && !HasDoubleSlash(args);
}

} // namespace

CMapScriptWriter::CMapScriptWriter(CSaveFile& file)
    : m_file(std::make_unique<CBackgroundWriter>(file)), m_buffer(BUFFER_SIZE)
{
}

// The room's old content is not cleared, only overwritten, as m_used starts at 0. The minimum size
// matters: WriteBlock grows the buffer by doubling, which would never get an empty one off zero,
// and one doubling must give BeginLine a whole line.
CMapScriptWriter::CMapScriptWriter(std::vector<char> room) : m_buffer(std::move(room))
{
    if (m_buffer.size() < MEMORY_SIZE)
        m_buffer.resize(MEMORY_SIZE);
}

// Gives the storage away, so this writer has no buffer left and must not be written to afterwards.
// A view from GetComposed points into that storage and has to be used before the room serves the
// next part.
std::vector<char> CMapScriptWriter::TakeRoom()
{
    m_used = 0;
    return std::move(m_buffer);
}

CMapScriptWriter::~CMapScriptWriter() = default;

// Splits the text over as many blocks as it needs. In memory WriteBlock leaves m_used alone and
// enlarges the buffer, so the same loop simply goes on behind the bytes already there.
void CMapScriptWriter::Put(const char* text, size_t length)
{
    while (length > 0) {
        if (m_used == m_buffer.size())
            WriteBlock();
        size_t room = std::min(length, m_buffer.size() - m_used);
        std::memcpy(m_buffer.data() + m_used, text, room);
        m_used += room;
        text += room;
        length -= room;
    }
}

// Either way the buffer's storage may change, so a pointer from BeginLine is good only until the
// next call that can get here.
void CMapScriptWriter::WriteBlock()
{
    if (m_file == nullptr) {
        m_buffer.resize(m_buffer.size() * 2);
        return;
    }
    m_file->Write(m_buffer, m_used);
    m_used = 0;
}

// The last, partly filled block goes out with Finish. In memory there is nothing to wait for and
// the composed text stays in place.
bool CMapScriptWriter::Flush()
{
    if (m_file == nullptr)
        return true;
    bool written = m_file->Finish(m_buffer, m_used);
    m_used = 0;
    return written;
}

char* CMapScriptWriter::BeginLine()
{
    // The longest line plus CR LF takes 4097 bytes, so no line is split between blocks and the
    // code composing it needs no checks against the buffer's end. A block may therefore be handed
    // over slightly short of full.
    if (m_buffer.size() - m_used < static_cast<size_t>(MAX_LINE) + 3)
        WriteBlock();
    return m_buffer.data() + m_used;
}

// Trimming comes before the comment is added, so white space between the two survives only if the
// comment brings it along.
void CMapScriptWriter::EndLine(char* start, char* end, const char* valueStart)
{
    while (end > start && CScript::IsSpace(static_cast<unsigned char>(end[-1])))
        --end;
    // "KEY=" followed by nothing but white space trims back to valueStart and is dropped. The
    // attached comment then stays pending for the next line or for FlushComment.
    if (end == start || (valueStart != nullptr && end <= valueStart))
        return;
    if (!m_comment.empty()) {
        // The comment gets what the line leaves of MAX_LINE: after 4090 characters, 5 of it are
        // kept. The inner min keeps the difference from going negative.
        size_t room = std::min(m_comment.size(), static_cast<size_t>(start + MAX_LINE - std::min(end, start + MAX_LINE)));
        std::memcpy(end, m_comment.data(), room);
        end += room;
        m_comment = {};
    }
    *end++ = '\r';
    *end++ = '\n';
    m_used = static_cast<size_t>(end - m_buffer.data());
}

// Neither cleans nor measures the key, so it must be a short plain one that leaves room for the
// value. As m_used has not moved, callers find the line's start again at m_buffer.data() + m_used.
char* CMapScriptWriter::BeginKey(std::string_view key)
{
    char* out = BeginLine();
    std::memcpy(out, key.data(), key.size());
    out[key.size()] = '=';
    return out + key.size() + 1;
}

// A last piece without "\n" is written without a line end, so "a\nb" gives "a", CR LF, "b" and the
// next write continues that line. Nothing is cut to MAX_LINE here.
void CMapScriptWriter::WriteRaw(const char* text)
{
    while (*text != '\0') {
        const char* lineEnd = std::strchr(text, '\n');
        size_t run = lineEnd ? static_cast<size_t>(lineEnd - text) : std::strlen(text);
        Put(text, run);
        if (lineEnd == nullptr)
            break;
        Put("\r\n", 2);
        text = lineEnd + 1;
    }
}

void CMapScriptWriter::WriteComments(std::string_view lines)
{
    while (!lines.empty()) {
        size_t end = lines.find('\n');
        std::string_view line = lines.substr(0, end);
        WriteLineAsRead(line);
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    }
}

// Only a view is kept, so the text must live until a line takes it or FlushComment runs. A comment
// still pending is replaced.
void CMapScriptWriter::AttachComment(std::string_view comment)
{
    m_comment = comment;
}

void CMapScriptWriter::FlushComment()
{
    std::string_view comment = m_comment;
    // Cleared before writing, or EndLine would append the same comment to the line made from it.
    m_comment = {};
    size_t start = 0;
    while (start < comment.size() && CScript::IsSpace(static_cast<unsigned char>(comment[start])))
        ++start;
    WriteLineAsRead(comment.substr(start));
}

void CMapScriptWriter::WriteLineAsRead(std::string_view text, std::string_view comment)
{
    char* start = BeginLine();
    size_t length = std::min(text.size(), static_cast<size_t>(MAX_LINE));
    // The text has precedence: the comment gets only the characters left of MAX_LINE. Trimming
    // happens after both are joined, so white space between them stays as it was read.
    size_t commentLength = std::min(comment.size(), static_cast<size_t>(MAX_LINE) - length);
    char* end = CopyShort(start, text.data(), length);
    EndLine(start, CopyShort(end, comment.data(), commentLength));
}

CGString CMapScriptWriter::CleanText(std::string_view text)
{
    // A line break would end the line, "//" would start a comment, and white space at the ends
    // would be read away. Most text is clean already and is taken as it is.
    if (IsClean(text))
        return CGString(text);
    std::string clean;
    clean.reserve(text.size());
    for (char ch : text) {
        if (ch == '\r' || ch == '\n' || ch == '\0')
            ch = ' ';
        // Compares with the last character kept, not the last one read, so a run of any length
        // shrinks to one slash: "a///b" becomes "a/b".
        if (ch == '/' && !clean.empty() && clean.back() == '/')
            continue;
        clean += ch;
    }
    size_t first = 0;
    while (first < clean.size() && CScript::IsSpace(static_cast<unsigned char>(clean[first])))
        ++first;
    size_t last = clean.size();
    while (last > first && CScript::IsSpace(static_cast<unsigned char>(clean[last - 1])))
        --last;
    return CGString(std::string_view(clean).substr(first, last - first));
}

CGString CMapScriptWriter::CleanName(std::string_view text)
{
    // A "]" would end the header; a separator in front would be read away with the white space.
    std::string noBracket(text);
    // Brackets go first because removing one can bring two slashes together: "a/]/b" becomes
    // "a//b", which CleanText then reduces to "a/b".
    std::erase(noBracket, ']');
    CGString clean = CleanText(noBracket);
    size_t first = clean.View().find_first_not_of("=, \t");
    // The second cleaning trims white space that the dropped separators had hidden. A name of
    // separators alone comes out empty.
    return CleanText(first == std::string::npos ? std::string_view() : clean.View().substr(first));
}

bool CMapScriptWriter::IsClean(std::string_view text)
{
    if (text.empty())
        return true;
    if (CScript::IsSpace(static_cast<unsigned char>(text.front())) ||
        CScript::IsSpace(static_cast<unsigned char>(text.back())))
        return false;
    // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos && !HasDoubleSlash(text);
}

void CMapScriptWriter::WriteKeyLine(std::string_view key, std::string_view value)
{
    if (key.empty())
        return;
    // What the program was given that would not read back as written is written cleaned.
    CGString cleanKey;
    // Both strings are declared out here because key and value become views into them and are used
    // until the line is complete.
    CGString cleanValue;
    if (!IsClean(key) || key.find_first_of("=, \t") != std::string_view::npos) {
        // Cleaning trims the ends before separators turn into underscores, so " my key " becomes
        // "my_key" and not "_my_key_". A key of white space alone ends up empty and writes
        // nothing.
        std::string text(CleanText(key).View());
        std::replace_if(text.begin(), text.end(), [](char ch) { return ch == '=' || ch == ',' || CScript::IsSpace(static_cast<unsigned char>(ch)); }, '_');
        cleanKey = text;
        key = cleanKey.View();
        if (key.empty())
            return;
    }
    if (!IsClean(value)) {
        cleanValue = CleanText(value);
        value = cleanValue.View();
    }
    char* start = BeginLine();
    char* out = start;
    // A key line that begins with "[" would read back as a section header.
    if (key[0] == '[')
        *out++ = ' ';
    // The leading space counts towards the limit, as the reader counts it too.
    char* limit = start + MAX_LINE;
    size_t keyLength = std::min(key.size(), static_cast<size_t>(limit - out));
    std::memcpy(out, key.data(), keyLength);
    out += keyLength;
    if (value.empty()) {
        EndLine(start, out);
        return;
    }
    if (out == limit)
        return; // the value would be cut away entirely
    *out++ = '=';
    char* valueStart = out;
    size_t valueLength = std::min(value.size(), static_cast<size_t>(limit - out));
    std::memcpy(out, value.data(), valueLength);
    // A key of 4094 characters still has room for "=" but not for any of the value; passing
    // valueStart makes EndLine drop that line.
    EndLine(start, out + valueLength, valueStart);
}

void CMapScriptWriter::WriteKeyInt(const char* key, int value)
{
    char* out = BeginKey(key);
    EndLine(m_buffer.data() + m_used, AppendDecimal(out, value));
}

// The leading "0" is always written: 255 gives "0ff" and 0 gives "00".
void CMapScriptWriter::WriteKeyHex(const char* key, uint32_t value)
{
    char* out = BeginKey(key);
    *out++ = '0';
    EndLine(m_buffer.data() + m_used, AppendHex(out, value));
}

void CMapScriptWriter::WriteKeyPoint(const char* key, const CPointBase& point)
{
    char* out = BeginKey(key);
    EndLine(m_buffer.data() + m_used, AppendPoint(out, point));
}

void CMapScriptWriter::WriteKeyRect(const char* key, const CGRect& rect)
{
    char* out = BeginKey(key);
    EndLine(m_buffer.data() + m_used, AppendRect(out, rect));
}

// With a second point the line reads like "100,200=300,400,5=Inn". The name is cut to fit but not
// cleaned, and an empty one leaves the line ending in "=", which is kept since no valueStart is
// passed.
void CMapScriptWriter::WritePointLine(const CPointBase& first, const CPointBase* second,
                                      std::string_view name)
{
    char* start = BeginLine();
    char* out = AppendPoint(start, first);
    *out++ = '=';
    if (second != nullptr) {
        out = AppendPoint(out, *second);
        *out++ = '=';
    }
    size_t nameLength = std::min(name.size(), static_cast<size_t>(start + MAX_LINE - out));
    std::memcpy(out, name.data(), nameLength);
    EndLine(start, out + nameLength);
}

bool CMapScriptWriter::ReadBackHeader(const char* text, size_t length, CGString& name, CGString& args)
{
    // The reader's steps on "[text]": comment cut, trailing white space cut, then its header split.
    char line[MAX_HEADER + 3];
    // "[", 4093 characters, "]" and the NUL fill the array exactly. Since "[" is neither a slash
    // nor white space, at least that one character survives the cuts below and line + 1 stays
    // inside the text.
    length = std::min(length, static_cast<size_t>(MAX_HEADER));
    line[0] = '[';
    std::memcpy(line + 1, text, length);
    line[length + 1] = ']';
    size_t lineLength = length + 2;
    for (size_t i = 0; i + 1 < lineLength; ++i) {
        if (line[i] == '/' && line[i + 1] == '/') {
            lineLength = i;
            break;
        }
    }
    while (lineLength > 0 && CScript::IsSpace(static_cast<unsigned char>(line[lineLength - 1])))
        --lineLength;
    line[lineLength] = '\0';
    char* readName;
    char* readArgs;
    if (!CScript::SplitHeader(line + 1, readName, readArgs))
        return false;
    name = readName;
    args = readArgs;
    return true;
}

bool CMapScriptWriter::HeaderReadsBack(const CGString& text, const CGString& name, const CGString& args)
{
    CGString readName;
    CGString readArgs;
    return ReadBackHeader(text, static_cast<size_t>(text.GetLength()), readName, readArgs) &&
           readName == name && readArgs == args;
}

// Writes the name unchecked, cut to MAX_HEADER only, so it has to be one that reads back, such as
// a result of CleanName.
void CMapScriptWriter::WriteSectionHeader(std::string_view name)
{
    Put("\r\n[", 3);
    Put(name.data(), std::min(name.size(), static_cast<size_t>(MAX_HEADER)));
    Put("]\r\n", 3);
}

void CMapScriptWriter::WriteSectionHeader(std::string_view name, std::string_view args)
{
    Put("\r\n", 2);
    WriteHeaderLine(name, args);
}

void CMapScriptWriter::WriteHeaderLine(std::string_view name, std::string_view args, std::string_view comment)
{
    Put("[", 1);
    // These cheap tests let ordinary headers skip the trial readings of WriteOddHeader, which
    // build several strings. The extra 1 is the space between name and arguments.
    if (name.size() + 1 + args.size() > static_cast<size_t>(MAX_HEADER) || !IsPlainHeaderName(name) ||
        !IsPlainHeaderArgs(args)) {
        WriteOddHeader(name, args);
    } else {
        Put(name.data(), name.size());
        Put(" ", 1);
        Put(args.data(), args.size());
    }
    Put("]", 1);
    Put(comment.data(), std::min(comment.size(), static_cast<size_t>(MAX_LINE)));
    Put("\r\n", 2);
}

void CMapScriptWriter::WriteOddHeader(std::string_view name, std::string_view args)
{
    CGString readName(name);
    CGString readArgs(args);
    CGString text;
    // "NAME=args" keeps arguments that begin with a separator and an empty name. Text that cannot
    // be kept (too long, a "]" or "//" inside) is written as it reads back.
    for (int round = 0; round < 3; ++round) {
        text = readName + " " + readArgs;
        if (HeaderReadsBack(text, readName, readArgs))
            break;
        CGString joined = readName + "=" + readArgs;
        if (HeaderReadsBack(joined, readName, readArgs)) {
            text = joined;
            break;
        }
        // Neither form kept the text, so the next round tries what the reader would make of "name
        // args". Three rounds bound the search; if none settles it, the last "name args" is
        // written.
        CGString nextName;
        CGString nextArgs;
        if (!ReadBackHeader(text, static_cast<size_t>(text.GetLength()), nextName, nextArgs))
            break;
        readName = nextName;
        readArgs = nextArgs;
    }
    Put(text, std::min(static_cast<size_t>(text.GetLength()), static_cast<size_t>(MAX_HEADER)));
}

namespace {

int CountDigits(uint32_t value)
{
    int digits = 1;
    // The digits < 10 test stops the loop before limit is compared after passing 1,000,000,000,
    // where the next multiplication wraps in 32 bits.
    for (uint32_t limit = 10; digits < 10 && value >= limit; limit *= 10)
        ++digits;
    return digits;
}

} // namespace

char* CMapScriptWriter::AppendDecimal(char* out, int64_t value)
{
    // Negating in unsigned arithmetic also covers the smallest int64_t, whose magnitude does not
    // fit the signed type.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (value < 0)
        *out++ = '-';
    if (magnitude > 0xFFFFFFFFu) {
        // Beyond 32 bits (no coordinate or key number is): digit by digit.
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        while (count > 0)
            *out++ = digits[--count];
        return out;
    }
    // Two digits at a time in 32-bit arithmetic, written from the last digit back.
    static const char s_pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    // Knowing the digit count first lets the pairs go straight into place from the right: 12345
    // takes five places, filled with "45", "23" and then "1".
    auto small = static_cast<uint32_t>(magnitude);
    char* end = out + CountDigits(small);
    char* cursor = end;
    while (small >= 100) {
        uint32_t pair = small % 100;
        small /= 100;
        cursor -= 2;
        cursor[0] = s_pairs[2 * pair];
        cursor[1] = s_pairs[2 * pair + 1];
    }
    if (small >= 10) {
        cursor[-2] = s_pairs[2 * small];
        cursor[-1] = s_pairs[2 * small + 1];
    } else {
        cursor[-1] = static_cast<char>('0' + small);
    }
    return end;
}

char* CMapScriptWriter::AppendHex(char* out, uint32_t value)
{
    static const char s_digits[] = "0123456789abcdef";
    char digits[8];
    int count = 0;
    // Running at least once makes 0 come out as "0"; a 32-bit value fills at most the 8 places.
    do {
        digits[count++] = s_digits[value & 15];
        value >>= 4;
    } while (value != 0);
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

char* CMapScriptWriter::AppendPoint(char* out, const CPointBase& point)
{
    out = AppendDecimal(out, point.x);
    *out++ = ',';
    out = AppendDecimal(out, point.y);
    // Fields are told apart by position, so a map needs z written even when it is 0: x 10, y 20,
    // map 1 gives "10,20,0,1", while both at 0 give "10,20".
    if (point.z != 0 || point.map != 0) {
        *out++ = ',';
        out = AppendDecimal(out, point.z);
    }
    if (point.map != 0) {
        *out++ = ',';
        out = AppendDecimal(out, point.map);
    }
    return out;
}

char* CMapScriptWriter::AppendRect(char* out, const CGRect& rect)
{
    out = AppendDecimal(out, rect.left);
    *out++ = ',';
    out = AppendDecimal(out, rect.top);
    *out++ = ',';
    out = AppendDecimal(out, rect.right);
    *out++ = ',';
    return AppendDecimal(out, rect.bottom);
}
