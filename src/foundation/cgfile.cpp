#include "foundation/cgfile.h"

#include "foundation/mappedfileguard.h"
#include "foundation/sysfile.h"
#include "foundation/textutil.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Repeats a system read or write until `length` bytes have moved, the file ends or the call fails.
// Answers the bytes moved, or -1 when nothing moved before a failure.
template <class Call> int Transfer(int length, Call call)
{
    int done = 0;
    while (done < length) {
        ssize_t moved = call(done);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0)
            return done > 0 ? done : -1;
        if (moved == 0)
            break;
        done += static_cast<int>(moved);
    }
    return done;
}

} // namespace

CGFile::~CGFile()
{
    CGFile::Close();
}

const char* CGFile::DescribeError(int code)
{
    return code == ERROR_NOT_REGULAR ? "Not a regular file" : std::strerror(code);
}

const char* CGFile::GetFileTitle() const
{
    return FileTitleOf(m_path);
}

bool CGFile::Open(const char* path, uint32_t flags)
{
    if (path != nullptr) {
        Close();
        m_path = path;
    } else if (IsOpen()) {
        return true;
    }
    m_flags = flags;
    if (m_path.IsEmpty())
        return false;
    OpenFile();
    return IsOpen();
}

bool CGFile::Close()
{
    if (!IsOpen())
        return true;
    return CloseFile();
}

bool CGFile::OpenFile()
{
    uint32_t flags = m_flags & OPENF_SYSTEM_MASK;
    int mode = O_RDONLY;
    if (flags & OPENF_READWRITE)
        mode = O_RDWR;
    else if (flags & OPENF_WRITE)
        mode = O_WRONLY;
    if (flags & OPENF_CREATE)
        mode |= O_CREAT | O_TRUNC;
    // Not blocking: opening a FIFO would otherwise wait for the other end.
    int handle;
    do {
        handle = SysOpen(m_path, mode | O_CLOEXEC | O_NONBLOCK, 0666);
    } while (handle == -1 && errno == EINTR);
    if (handle == -1)
        return false;

    // Only a regular file is read (a FIFO or a device never ends); a device may be written.
    struct stat info = {};
    bool reading = (mode & O_ACCMODE) == O_RDONLY;
    int refused = 0;
    if (::fstat(handle, &info) != 0)
        refused = errno;
    else if (S_ISDIR(info.st_mode))
        refused = EISDIR;
    else if (reading && !S_ISREG(info.st_mode))
        refused = ERROR_NOT_REGULAR;
    else if (::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK) != 0)
        refused = errno;
    if (refused != 0) {
        ::close(handle);
        errno = refused;
        return false;
    }
    m_handle = handle;
    m_position = 0;
#ifndef _WIN32
    // A file opened for reading is mapped whole; one that cannot be is read directly. (Windows
    // reads directly: a mapping there would keep other programs from shortening the file.)
    if (reading && info.st_size > 0) {
        void* mapped = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_SHARED, handle, 0);
        if (mapped != MAP_FAILED) {
            m_guardSlot = CMappedFileGuard::Register(mapped, static_cast<size_t>(info.st_size));
            if (m_guardSlot == CMappedFileGuard::NO_SLOT) {
                ::munmap(mapped, static_cast<size_t>(info.st_size));
            } else {
                m_mapped = static_cast<const uint8_t*>(mapped);
                m_mappedSize = info.st_size;
                m_pShrunk = CMappedFileGuard::GetFaultFlag(m_guardSlot);
            }
        }
    }
#endif
    return true;
}

void CGFile::Unmap()
{
    if (m_mapped == nullptr)
        return;
    CMappedFileGuard::Unregister(m_guardSlot);
#ifndef _WIN32
    ::munmap(const_cast<uint8_t*>(m_mapped), static_cast<size_t>(m_mappedSize));
#endif
    m_guardSlot = CMappedFileGuard::NO_SLOT;
    m_pShrunk = nullptr;
    m_mapped = nullptr;
    m_mappedSize = 0;
}

bool CGFile::CloseFile()
{
    bool ok = true;
    Unmap();
    if ((m_flags & (OPENF_WRITE | OPENF_READWRITE)) && ::fsync(m_handle) != 0 && errno != EINVAL)
        ok = false;
    if (::close(m_handle) != 0 && errno != EINTR)
        ok = false;
    m_handle = -1;
    m_position = 0;
    return ok;
}

int64_t CGFile::GetPosition() const
{
    if (!IsOpen())
        return -1;
    if (m_mapped != nullptr)
        return m_position;
    return ::lseek(m_handle, 0, SEEK_CUR);
}

int64_t CGFile::Seek(int64_t offset, int origin)
{
    if (!IsOpen())
        return -1;
    if (m_mapped == nullptr)
        return ::lseek(m_handle, offset, origin);
    int64_t from;
    switch (origin) {
    case SEEK_SET:
        from = 0;
        break;
    case SEEK_CUR:
        from = m_position;
        break;
    case SEEK_END:
        from = GetLength();
        break;
    default:
        return -1;
    }
    // Positions past the end are allowed, as the system allows them; reads there find nothing.
    if (from < 0 || (offset < 0 && from + offset < 0) || (offset > 0 && offset > INT64_MAX - from))
        return -1;
    m_position = from + offset;
    return m_position;
}

int64_t CGFile::GetLength() const
{
    if (!IsOpen())
        return -1;
    if (GetMappedData() != nullptr)
        return m_mappedSize;
    struct stat info;
    if (::fstat(m_handle, &info) != 0)
        return -1;
    // A shortened mapped file is read no further than the mapping, as before it shrank.
    return m_mapped != nullptr ? std::min<int64_t>(info.st_size, m_mappedSize) : info.st_size;
}

int CGFile::ReadAt(int64_t offset, void* buffer, int length) const
{
    if (m_handle == -1 || length < 0 || offset < 0)
        return -1;
    if (const uint8_t* mapped = GetMappedData()) {
        if (offset >= m_mappedSize)
            return 0;
        int count = static_cast<int>(std::min<int64_t>(length, m_mappedSize - offset));
        std::memcpy(buffer, mapped + offset, static_cast<size_t>(count));
        // The copy may have met pages the file lost meanwhile: then it is read again below.
        if (!HasShrunk())
            return count;
    }
    return ReadThroughHandle(offset, buffer, length);
}

int CGFile::ReadThroughHandle(int64_t offset, void* buffer, int length) const
{
    if (m_handle == -1 || length < 0 || offset < 0)
        return -1;
    if (m_mapped != nullptr)
        length = static_cast<int>(std::clamp<int64_t>(m_mappedSize - offset, 0, length));
    return Transfer(length, [&](int done) {
        return ::pread(m_handle, static_cast<char*>(buffer) + done, static_cast<size_t>(length - done),
                       offset + done);
    });
}

int CGFile::Read(void* buffer, int length)
{
    if (!IsOpen() || length < 0)
        return -1;
    if (m_mapped != nullptr) {
        int count = ReadAt(m_position, buffer, length);
        if (count > 0)
            m_position += count;
        return count;
    }
    return Transfer(length, [&](int done) {
        return ::read(m_handle, static_cast<char*>(buffer) + done, static_cast<size_t>(length - done));
    });
}

bool CGFile::Write(const void* buffer, int length)
{
    if (!IsOpen() || length < 0 || !(m_flags & (OPENF_WRITE | OPENF_READWRITE)))
        return false;
    int written = Transfer(length, [&](int done) {
        return ::write(m_handle, static_cast<const char*>(buffer) + done, static_cast<size_t>(length - done));
    });
    return written == length;
}

const uint8_t* CGFile::GetMappedSpan(int64_t offset, int64_t length) const
{
    if (GetMappedData() == nullptr || offset < 0 || length < 0 || offset > m_mappedSize ||
        length > m_mappedSize - offset)
        return nullptr;
    return m_mapped + offset;
}
