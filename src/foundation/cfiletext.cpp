/*
 * Carries out CGFile's operations on a C stream and translates the line ends itself. The base
 * class's Open and Close call OpenFile and CloseFile, which set and clear m_stream; that pointer
 * alone decides whether the file is open. The inherited handle stays -1, so ReadAt answers -1 here
 * and no bytes are mapped. Positions and lengths count the bytes in the file, CRs included, so a
 * length can exceed the number of characters Read hands out.
 */
#include "foundation/cfiletext.h"

#include "foundation/sysfile.h"
#include <cerrno>
#include <cstring>

CFileText::~CFileText()
{
    // Once the base destructor runs, a virtual call no longer reaches this class's CloseFile, so
    // the stream has to be closed here.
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
    // The handle is opened as for a binary file (not blocking on a FIFO, only regular files read);
    // the stream takes it over. Binary streams: the line-end translation is done here, the same on
    // every system.
    const char* mode = GetModeString(m_flags);
    int access = O_RDONLY;
    if (mode[0] == 'a')
        access = O_RDWR | O_CREAT | O_APPEND;
    else if (mode[0] == 'w')
        access = O_WRONLY | O_CREAT | O_TRUNC;
    int handle;
    do {
        handle = SysOpen(GetFilePath(), access | O_CLOEXEC | O_NONBLOCK, 0666);
    } while (handle == -1 && errno == EINTR);
    if (handle == -1)
        return false;
    struct stat info = {};
    int refused = 0;
    if (::fstat(handle, &info) != 0)
        refused = errno;
    else if (S_ISDIR(info.st_mode))
        refused = EISDIR;
    else if (access == O_RDONLY && !S_ISREG(info.st_mode))
        refused = ERROR_NOT_REGULAR;
    else if (::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK) != 0)
        refused = errno;
    char streamMode[8];
    std::snprintf(streamMode, sizeof streamMode, "%sb", mode);
    FILE* stream = refused == 0 ? ::fdopen(handle, streamMode) : nullptr;
    if (stream == nullptr) {
        // The reason is kept before close can overwrite errno, where the caller of Open looks for
        // it.
        refused = refused != 0 ? refused : errno;
        ::close(handle);
        errno = refused;
        return false;
    }
    m_stream = stream;
    return true;
}

bool CFileText::CloseFile()
{
    bool ok = true;
    // The flush moves buffered text to the system first, since fsync covers only what has arrived
    // there. EINVAL comes from targets that cannot be synced, such as a pipe, and does not count
    // as a failure.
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
        // A CR is dropped only when an LF follows: "a\r\nb" gives the three characters "a\nb".
        // After a lone CR the character looked at is pushed back for the next turn.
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
        // With size 4 and the line "ab\r\n", fgets stops at "ab\r"; the LF fetched here replaces
        // the CR, giving "ab\n" and leaving no empty line for the next call.
        if (next == '\n')
            buffer[length - 1] = '\n';
        else if (next != EOF)
            std::ungetc(next, m_stream);
    }
    return true;
}

bool CFileText::IsEOF() const
{
    // The end shows only after a read has met it, so even an empty file is not at its end when
    // just opened.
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
        // For "a\nb" the first run is "a", then CR LF goes out, and the next turn writes "b" and
        // stops.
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
