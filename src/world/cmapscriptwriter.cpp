#include "world/cmapscriptwriter.h"

#include "foundation/textutil.h"
#include "world/csavefile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t BUFFER_SIZE = 1 << 16;

bool HasDoubleSlash(const char* text, size_t length)
{
    for (size_t i = 0; i + 1 < length; ++i) {
        if (text[i] == '/' && text[i + 1] == '/')
            return true;
    }
    return false;
}

// A section name that reads back as itself after "[": not empty, no separator, no "]".
bool IsPlainHeaderName(const char* name, size_t length)
{
    if (length == 0 || IsWhiteSpace(static_cast<unsigned char>(name[0])))
        return false;
    return std::strpbrk(name, "=, \t]") == nullptr && !HasDoubleSlash(name, length);
}

// Header arguments that read back as themselves after "name ".
bool IsPlainHeaderArgs(const char* args, size_t length)
{
    if (length == 0)
        return true;
    auto first = static_cast<unsigned char>(args[0]);
    if (IsWhiteSpace(first) || first == '=' || first == ',')
        return false;
    if (IsWhiteSpace(static_cast<unsigned char>(args[length - 1])))
        return false;
    return std::memchr(args, ']', length) == nullptr && !HasDoubleSlash(args, length);
}

} // namespace

CMapScriptWriter::CMapScriptWriter(CSaveFile& file) : m_file(file), m_buffer(BUFFER_SIZE) {}

CMapScriptWriter::~CMapScriptWriter() = default;

void CMapScriptWriter::Put(const char* text, size_t length)
{
    while (length > 0) {
        if (m_used == m_buffer.size())
            Flush();
        size_t room = std::min(length, m_buffer.size() - m_used);
        std::memcpy(m_buffer.data() + m_used, text, room);
        m_used += room;
        text += room;
        length -= room;
    }
}

void CMapScriptWriter::PutLineEnd()
{
    Put("\r\n", 2);
}

bool CMapScriptWriter::Flush()
{
    if (m_used > 0)
        m_file.Write(m_buffer.data(), m_used);
    m_used = 0;
    return !m_file.HasFailed();
}

void CMapScriptWriter::WriteRaw(const char* text)
{
    while (*text != '\0') {
        const char* lineEnd = std::strchr(text, '\n');
        size_t run = lineEnd ? static_cast<size_t>(lineEnd - text) : std::strlen(text);
        Put(text, run);
        if (lineEnd == nullptr)
            break;
        PutLineEnd();
        text = lineEnd + 1;
    }
}

void CMapScriptWriter::PutLine(const char* text, size_t length, size_t valueStart)
{
    size_t indent = text[0] == '[' ? 1 : 0;
    length = std::min(length, static_cast<size_t>(MAX_LINE) - indent);
    while (length > 0 && IsWhiteSpace(static_cast<unsigned char>(text[length - 1])))
        --length;
    if (length == 0 || (valueStart > 0 && length <= valueStart))
        return;
    if (indent)
        Put(" ", 1);
    Put(text, length);
    PutLineEnd();
}

void CMapScriptWriter::WriteKeyLine(const char* key, const char* value)
{
    if (key == nullptr || *key == '\0')
        return;
    size_t keyLength = std::strlen(key);
    if (value == nullptr || *value == '\0') {
        PutLine(key, keyLength, 0);
        return;
    }
    // Only the first MAX_LINE characters can be written; compose no more than one beyond them.
    char line[MAX_LINE + 2];
    size_t used = std::min(keyLength, sizeof line);
    std::memcpy(line, key, used);
    if (used < sizeof line)
        line[used++] = '=';
    size_t valueStart = used;
    size_t valueLength = std::min(std::strlen(value), sizeof line - used);
    std::memcpy(line + used, value, valueLength);
    used += valueLength;
    PutLine(line, used, valueStart);
}

void CMapScriptWriter::WriteKeyInt(const char* key, int value)
{
    char text[16];
    *AppendDecimal(text, value) = '\0';
    WriteKeyLine(key, text);
}

void CMapScriptWriter::WriteKeyHex(const char* key, uint32_t value)
{
    char text[16];
    text[0] = '0';
    *AppendHex(text + 1, value) = '\0';
    WriteKeyLine(key, text);
}

void CMapScriptWriter::WriteKeyPoint(const char* key, const CPointBase& point)
{
    char text[32];
    *AppendPoint(text, point) = '\0';
    WriteKeyLine(key, text);
}

void CMapScriptWriter::WriteKeyRect(const char* key, const CGRect& rect)
{
    char text[48];
    *AppendRect(text, rect) = '\0';
    WriteKeyLine(key, text);
}

void CMapScriptWriter::WritePointLine(const CPointBase& first, const CPointBase* second, const char* name)
{
    char line[MAX_LINE + 2];
    char* out = AppendPoint(line, first);
    *out++ = '=';
    if (second != nullptr) {
        out = AppendPoint(out, *second);
        *out++ = '=';
    }
    size_t used = static_cast<size_t>(out - line);
    size_t nameLength = name ? std::min(std::strlen(name), sizeof line - used) : 0;
    std::memcpy(out, name, nameLength);
    PutLine(line, used + nameLength, 0);
}

bool CMapScriptWriter::ReadBackHeader(const char* text, size_t length, CGString& name, CGString& args)
{
    // The reader's steps on "[text]": comment cut, trailing white space cut, section text up to
    // the first "]", "EOF" check, then the first token is the name.
    char line[MAX_HEADER + 3];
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
    TrimTrailingWhiteSpace(line, static_cast<int>(lineLength));
    char* section = line + 1;
    if (char* close = std::strchr(section, ']'))
        *close = '\0';
    if (CompareNoCase(section, "EOF") == 0)
        return false;
    char* rest;
    SplitToken(section, rest);
    name = section;
    args = rest;
    return true;
}

bool CMapScriptWriter::HeaderReadsBack(const char* text, size_t length, const char* name,
                                       const char* args) const
{
    CGString readName;
    CGString readArgs;
    return ReadBackHeader(text, length, readName, readArgs) && readName == name && readArgs == args;
}

void CMapScriptWriter::WriteSectionHeader(const char* name, const char* args)
{
    Put("\r\n[", 3);
    if (args == nullptr) {
        Put(name, std::min(std::strlen(name), static_cast<size_t>(MAX_HEADER)));
        Put("]\r\n", 3);
        return;
    }
    CGString readName(name);
    CGString readArgs(args);
    CGString text;
    // "NAME args" as a rule; "NAME=args" keeps arguments that begin with a separator and an empty
    // name. Text that cannot be kept (too long, a "]" or "//" inside) is written as it reads back.
    for (int round = 0; round < 3; ++round) {
        size_t nameLength = static_cast<size_t>(readName.GetLength());
        size_t argsLength = static_cast<size_t>(readArgs.GetLength());
        text = readName + " " + readArgs;
        if (nameLength + 1 + argsLength <= static_cast<size_t>(MAX_HEADER) &&
            IsPlainHeaderName(readName, nameLength) && IsPlainHeaderArgs(readArgs, argsLength))
            break;
        if (HeaderReadsBack(text, static_cast<size_t>(text.GetLength()), readName, readArgs))
            break;
        CGString joined = readName + "=" + readArgs;
        if (HeaderReadsBack(joined, static_cast<size_t>(joined.GetLength()), readName, readArgs)) {
            text = joined;
            break;
        }
        CGString nextName;
        CGString nextArgs;
        if (!ReadBackHeader(text, static_cast<size_t>(text.GetLength()), nextName, nextArgs))
            break;
        readName = nextName;
        readArgs = nextArgs;
    }
    Put(text, std::min(static_cast<size_t>(text.GetLength()), static_cast<size_t>(MAX_HEADER)));
    Put("]\r\n", 3);
}

char* CMapScriptWriter::AppendDecimal(char* out, int64_t value)
{
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (value < 0)
        *out++ = '-';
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

char* CMapScriptWriter::AppendHex(char* out, uint32_t value)
{
    static const char s_digits[] = "0123456789abcdef";
    char digits[8];
    int count = 0;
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
