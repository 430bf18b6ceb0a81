#include "foundation/cfiletext.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

CFileText::~CFileText()
{
    Close();
}

const char* CFileText::GetModeString(uint32_t flags)
{
    flags &= OPENF_SYSTEM_MASK;
    if (flags & OPENF_READWRITE)
        return "a+";
    if (flags & (OPENF_CREATE | OPENF_WRITE))
        return "w";
    return "r";
}

bool CFileText::OpenFile()
{
    // Binary streams: the line-end translation is done here, the same on every system.
    char mode[8];
    std::snprintf(mode, sizeof mode, "%sb", GetModeString(m_flags));
    FILE* stream = std::fopen(GetFilePath(), mode);
    if (stream == nullptr)
        return false;
    // The system lets a folder be opened for reading; it is no text file.
    struct stat info;
    if (::fstat(fileno(stream), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(stream);
        return false;
    }
    m_stream = stream;
    return true;
}

bool CFileText::CloseFile()
{
    bool ok = true;
    if (m_flags & (OPENF_SYSTEM_MASK & (OPENF_WRITE | OPENF_READWRITE | OPENF_CREATE))) {
        if (std::fflush(m_stream) != 0)
            ok = false;
        else if (::fsync(fileno(m_stream)) != 0 && errno != EINVAL)
            ok = false;
    }
    if (std::fclose(m_stream) != 0)
        ok = false;
    m_stream = nullptr;
    return ok;
}

int64_t CFileText::GetPosition() const
{
    if (m_stream == nullptr)
        return -1;
    return ftello(m_stream);
}

int64_t CFileText::Seek(int64_t offset, int origin)
{
    if (m_stream == nullptr || offset < 0)
        return -1;
    if (fseeko(m_stream, offset, origin) != 0)
        return -1;
    return ftello(m_stream);
}

int64_t CFileText::GetLength() const
{
    if (m_stream == nullptr)
        return -1;
    int64_t position = ftello(m_stream);
    if (position < 0 || fseeko(m_stream, 0, SEEK_END) != 0)
        return -1;
    int64_t length = ftello(m_stream);
    fseeko(m_stream, position, SEEK_SET);
    return length;
}

int CFileText::Read(void* buffer, int length)
{
    if (m_stream == nullptr || length < 0)
        return -1;
    char* out = static_cast<char*>(buffer);
    int count = 0;
    while (count < length) {
        int ch = std::getc(m_stream);
        if (ch == EOF)
            break;
        if (ch == '\r') {
            int next = std::getc(m_stream);
            if (next == '\n')
                ch = '\n';
            else if (next != EOF)
                std::ungetc(next, m_stream);
        }
        out[count++] = static_cast<char>(ch);
    }
    return count;
}

bool CFileText::ReadString(char* buffer, int size)
{
    if (m_stream == nullptr || size < 2)
        return false;
    if (std::fgets(buffer, size, m_stream) == nullptr) {
        buffer[0] = '\0';
        return false;
    }
    size_t length = std::strlen(buffer);
    if (length >= 2 && buffer[length - 2] == '\r' && buffer[length - 1] == '\n') {
        buffer[length - 2] = '\n';
        buffer[length - 1] = '\0';
    } else if (length >= 1 && buffer[length - 1] == '\r') {
        // The buffer filled up right after a CR: its LF belongs to this line.
        int next = std::getc(m_stream);
        if (next == '\n')
            buffer[length - 1] = '\n';
        else if (next != EOF)
            std::ungetc(next, m_stream);
    }
    return true;
}

bool CFileText::IsEOF() const
{
    return m_stream == nullptr || std::feof(m_stream) != 0;
}

bool CFileText::Write(const void* buffer, int length)
{
    if (m_stream == nullptr || length < 0)
        return false;
    const char* text = static_cast<const char*>(buffer);
    const char* end = text + length;
    while (text < end) {
        const char* lineEnd =
            static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(end - text)));
        size_t run = static_cast<size_t>((lineEnd ? lineEnd : end) - text);
        if (run > 0 && std::fwrite(text, 1, run, m_stream) != run)
            return false;
        if (lineEnd == nullptr)
            break;
        if (std::fwrite("\r\n", 1, 2, m_stream) != 2)
            return false;
        text = lineEnd + 1;
    }
    return true;
}

bool CFileText::WriteString(const char* text)
{
    return text != nullptr && Write(text, static_cast<int>(std::strlen(text)));
}
