#include "script/cscript.h"

#include "foundation/ceventlog.h"
#include "foundation/textutil.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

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

CScript::~CScript() = default;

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
    m_headerPending = false;
    ResetLine();
    return CFileText::Close();
}

int64_t CScript::Seek(int64_t offset, int origin)
{
    m_headerPending = false;
    ResetLine();
    return CFileText::Seek(offset, origin);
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
        if (!ReadString(line, SCRIPT_LINE_SIZE)) {
            line[0] = '\0';
            return false;
        }
        size_t length = std::strlen(line);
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
    char* key = SkipWhiteSpace(m_line.get());
    char* rest;
    SplitToken(key, rest);
    m_key = key;
    m_args = rest;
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
    if (char* close = std::strchr(name, ']'))
        *close = '\0';
    if (CompareNoCase(name, "EOF") == 0) {
        m_key = name;
        m_args = name + std::strlen(name);
        return false;
    }
    char* rest;
    SplitToken(name, rest);
    m_key = name;
    m_args = rest;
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
