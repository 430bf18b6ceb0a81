#include "script/cscript.h"

#include "foundation/ceventlog.h"
#include "foundation/textutil.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

char CScript::s_emptyText[1] = {'\0'};

namespace {

// The start of the first "//" in a line of `length` bytes, or null. The line ends in a NUL, so
// looking one byte past a "/" stays inside it.
char* FindComment(char* line, size_t length)
{
    char* scan = line;
    char* end = line + length;
    while (scan < end) {
        scan = static_cast<char*>(std::memchr(scan, '/', static_cast<size_t>(end - scan)));
        if (scan == nullptr)
            return nullptr;
        if (scan[1] == '/')
            return scan;
        ++scan;
    }
    return nullptr;
}

// Which bytes end the key of a key line: the default separators of SplitToken ("=", ",", space,
// tab) and the NUL.
struct KeyEndTable
{
    bool ends[256] = {};
    constexpr KeyEndTable()
    {
        for (unsigned char ch : {'=', ',', ' ', '\t', '\0'})
            ends[ch] = true;
    }
};
constexpr KeyEndTable k_keyEnds;

// SplitToken with its default separators, by table lookup since it runs for every line read. The
// text starts with no white space; the rest is answered with its leading white space skipped (its
// end is trimmed already in a key line).
char* SplitKeyLine(char* line)
{
    char* scan = line;
    while (!k_keyEnds.ends[static_cast<unsigned char>(*scan)])
        ++scan;
    if (*scan == '\0')
        return scan;
    bool wasWhite = *scan == ' ' || *scan == '\t';
    *scan++ = '\0';
    if (wasWhite) {
        // "KEY = value": white space around one other separator counts as one separator.
        scan = SkipWhiteSpace(scan);
        if (*scan != '\0' && k_keyEnds.ends[static_cast<unsigned char>(*scan)])
            ++scan;
    }
    return SkipWhiteSpace(scan);
}

// Copies at most `room` bytes of the text (null reads as empty) and ends the copy with a NUL;
// answers the byte after that NUL.
char* CopyCut(char* destination, const char* text, size_t room)
{
    size_t length = text ? std::min(std::strlen(text), room) : 0;
    if (length > 0)
        std::memcpy(destination, text, length);
    destination[length] = '\0';
    return destination + length + 1;
}

} // namespace

CScript::CScript(const char* key, const char* args) : m_line(std::make_unique<char[]>(SCRIPT_LINE_SIZE))
{
    char* line = m_line.get();
    char* argsStart = CopyCut(line, key, SCRIPT_LINE_SIZE / 2 - 1);
    CopyCut(argsStart, args, static_cast<size_t>(line + SCRIPT_LINE_SIZE - argsStart - 1));
    m_key = line;
    m_args = argsStart;
}

CScript::~CScript()
{
    m_line.reset();
    Close();
}

bool CScript::OpenFile()
{
    m_readOffset = 0;
    m_nextNul = -1;
    if (!CFileText::OpenFile())
        return false;
    // Scanning lines from a memory map is several times cheaper than reading them through the
    // stream. Only regular files are mapped: opening a pipe a second time could wait for a writer.
    struct stat info;
    bool reading = (m_flags & OPENF_SYSTEM_MASK & (OPENF_WRITE | OPENF_READWRITE | OPENF_CREATE)) == 0;
    if (reading && ::stat(GetFilePath(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        if (CGFile::OpenFile() && GetMappedData() == nullptr)
            CGFile::CloseFile();
    }
    return true;
}

bool CScript::CloseFile()
{
    bool closed = CFileText::CloseFile();
    if (m_handle != -1)
        CGFile::CloseFile();
    m_readOffset = 0;
    return closed;
}

void CScript::ResetLine()
{
    if (m_line) {
        m_line[0] = '\0';
        m_key = m_args = m_line.get();
    } else {
        m_key = m_args = s_emptyText;
    }
}

bool CScript::Open(const char* path, uint32_t flags)
{
    m_headerPending = false;
    m_writeFailed = false;
    ResetLine();

    CGString fullPath(path ? path : GetFilePath().GetPtr());
    const char* title = FileTitleOf(fullPath);
    if (*title == '\0')
        return false;
    // Only the file title is checked, so "c:\dir.x\talmormap" still gets the default extension.
    if (std::strchr(title, '.') == nullptr) {
        fullPath += ".scp";
        flags |= OPENF_SCRIPT;
    }
    if (!CFileText::Open(fullPath, flags)) {
        if ((flags & OPENF_QUIET) == 0)
            g_pLog->LogEvent(LOGL_MISSING, "'%s' not found...\n", fullPath.GetPtr());
        return false;
    }
    if (!m_line)
        m_line = std::make_unique<char[]>(SCRIPT_LINE_SIZE);
    ResetLine();
    return true;
}

bool CScript::Close()
{
    // The last line stays readable through GetKey and GetArgs (a loader may look at the "EOF" key
    // after closing); only a pending header goes, since a closed script reads nothing.
    m_headerPending = false;
    return CFileText::Close();
}

int64_t CScript::Seek(int64_t offset, int origin)
{
    m_headerPending = false;
    ResetLine();
    if (offset < 0)
        return -1;
    if (GetMappedData() != nullptr && origin == SEEK_CUR) {
        offset += m_readOffset;
        origin = SEEK_SET;
    }
    int64_t position = CFileText::Seek(offset, origin);
    if (position >= 0) {
        m_readOffset = position;
        m_nextNul = -1;
    }
    return position;
}

int64_t CScript::GetPosition() const
{
    return GetMappedData() != nullptr ? m_readOffset : CFileText::GetPosition();
}

bool CScript::IsEOF() const
{
    return GetMappedData() != nullptr ? m_readOffset >= GetMappedSize() : CFileText::IsEOF();
}

bool CScript::ReadRawLine(size_t& length)
{
    char* line = m_line.get();
    const uint8_t* data = GetMappedData();
    if (data == nullptr) {
        if (!ReadString(line, SCRIPT_LINE_SIZE))
            return false;
        length = std::strlen(line);
        return true;
    }

    int64_t size = GetMappedSize();
    if (m_readOffset >= size)
        return false;
    const char* start = reinterpret_cast<const char*>(data) + m_readOffset;
    size_t available = static_cast<size_t>(size - m_readOffset);
    size_t room = std::min(available, static_cast<size_t>(SCRIPT_LINE_SIZE - 1));
    const char* lineEnd = static_cast<const char*>(std::memchr(start, '\n', room));
    size_t taken = lineEnd ? static_cast<size_t>(lineEnd - start) + 1 : room;
    std::memcpy(line, start, taken);
    line[taken] = '\0';
    m_readOffset += static_cast<int64_t>(taken);
    // A part that ends between CR and LF takes the LF along, as the stream does.
    if (lineEnd == nullptr && line[taken - 1] == '\r' && m_readOffset < size && data[m_readOffset] == '\n')
        ++m_readOffset;
    // A NUL ends the line as it does for the stream. The next NUL of the file is looked for once,
    // not in every line: script files rarely hold any.
    int64_t lineStart = m_readOffset - static_cast<int64_t>(taken);
    if (m_nextNul < lineStart) {
        const void* nul = std::memchr(start, '\0', available);
        m_nextNul = nul ? lineStart + (static_cast<const char*>(nul) - start) : size;
    }
    length = m_nextNul < lineStart + static_cast<int64_t>(taken) ? static_cast<size_t>(m_nextNul - lineStart)
                                                                 : taken;
    return true;
}

bool CScript::ReadLine()
{
    char* line = m_line.get();
    if (line == nullptr) {
        m_key = m_args = s_emptyText;
        return false;
    }
    m_key = m_args = line;
    for (;;) {
        size_t length;
        if (!ReadRawLine(length)) {
            line[0] = '\0';
            return false;
        }
        // "//" starts a comment even inside quotes.
        if (char* comment = FindComment(line, length))
            length = static_cast<size_t>(comment - line);
        if (TrimTrailingWhiteSpace(line, static_cast<int>(length)) > 0)
            return true;
    }
}

bool CScript::ReadKeyLine()
{
    if (!ReadLine())
        return false;
    if (m_line[0] == '[') {
        m_headerPending = true;
        return false;
    }
    return true;
}

bool CScript::ReadKeyParse()
{
    if (!ReadKeyLine()) {
        m_key = m_args = s_emptyText;
        return false;
    }
    m_key = SkipWhiteSpace(m_line.get());
    m_args = SplitKeyLine(m_key);
    return true;
}

bool CScript::SeekNextSection()
{
    char* line = m_line.get();
    if (line == nullptr) {
        m_key = m_args = s_emptyText;
        return false;
    }
    m_key = m_args = line;
    bool takePending = m_headerPending && line[0] == '[';
    m_headerPending = false;
    if (!takePending) {
        do {
            if (!ReadLine())
                return false;
        } while (line[0] != '[');
    }

    char* name = line + 1;
    char* end = std::strchr(name, ']');
    if (end != nullptr)
        *end = '\0';
    else
        end = name + std::strlen(name);
    if (CompareNoCase(name, "EOF") == 0) {
        m_key = name;
        m_args = end;
        return false;
    }
    // As SplitToken splits it: the header may hold white space at both ends.
    m_key = SkipWhiteSpace(name);
    m_args = SplitKeyLine(m_key);
    if (m_args < end)
        TrimTrailingWhiteSpace(m_args, static_cast<int>(end - m_args));
    return true;
}

int CScript::WriteFormatV(const char* format, va_list args)
{
    if (!IsOpen())
        return -1;
    char buffer[SCRIPT_FORMAT_MAX + 1];
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (length < 0) {
        m_writeFailed = true;
        return -1;
    }
    if (length > SCRIPT_FORMAT_MAX) {
        length = SCRIPT_FORMAT_MAX;
        // A cut line keeps its line end, so the line after it is not glued onto it.
        size_t formatLength = std::strlen(format);
        if (formatLength > 0 && format[formatLength - 1] == '\n')
            buffer[length - 1] = '\n';
    }
    if (!Write(buffer, length)) {
        m_writeFailed = true;
        return -1;
    }
    return length;
}

int CScript::WriteFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = WriteFormatV(format, args);
    va_end(args);
    return result;
}

bool CScript::WriteSectionHeader(const char* format, ...)
{
    WriteFormat("\n[");
    va_list args;
    va_start(args, format);
    WriteFormatV(format, args);
    va_end(args);
    WriteFormat("]\n");
    return true;
}

bool CScript::WriteKeyLine(const char* key, const char* value)
{
    if (key == nullptr || *key == '\0')
        return false;
    if (value == nullptr || *value == '\0')
        WriteFormat("%s\n", key);
    else
        WriteFormat("%s=%s\n", key, value);
    return true;
}

void CScript::WriteKeyLineFormat(const char* key, const char* format, ...)
{
    CGString value;
    va_list args;
    va_start(args, format);
    value.FormatV(format, args);
    va_end(args);
    WriteKeyLine(key, value);
}
