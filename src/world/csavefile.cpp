/*
 * Replaces a file by way of a temporary one: Open creates it, Write fills it, Commit renames it
 * over the target. A failed write is remembered in m_failed, which makes Commit give up the
 * rename. Abort cleans up on every path and may be called repeatedly, as the handle and path are
 * reset once dealt with.
 */
#include "world/csavefile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CSaveFile::~CSaveFile()
{
    Abort();
}

bool CSaveFile::Open(const char* target)
{
    Abort();
    m_failed = false;
    if (target == nullptr || *target == '\0')
        return false;
    // Replacing a symbolic link would cut it; the file it names is the one to replace.
    char resolved[PATH_MAX];
    m_target = realpath(target, resolved) ? resolved : target;

    struct stat old;
    bool hadTarget = ::stat(m_target, &old) == 0;
    // The rename could replace a file that may not be written; opening it for writing could not.
    if (hadTarget && ::access(m_target, W_OK) != 0)
        return false;
    static unsigned s_serial = 0;
    for (int attempt = 0; attempt < 100 && m_handle < 0; ++attempt) {
        // Beside the target, so that the rename stays within one file system.
        m_tempPath.Format("%s.tmp%ld-%u", m_target.GetPtr(), static_cast<long>(::getpid()), ++s_serial);
        do {
            m_handle = ::open(m_tempPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (m_handle < 0 && errno == EINTR);
        // Only a name already taken is worth another try with the next serial.
        if (m_handle < 0 && errno != EEXIST)
            break;
    }
    if (m_handle < 0) {
        m_tempPath.Empty();
        return false;
    }
    // The mode given to open is narrowed by the umask, so the old file's permissions are set
    // explicitly.
    if (hadTarget)
        ::fchmod(m_handle, old.st_mode & 07777);
    return true;
}

bool CSaveFile::Write(const void* data, size_t length)
{
    if (m_handle < 0)
        m_failed = true;
    const char* bytes = static_cast<const char*>(data);
    while (!m_failed && length > 0) {
        ssize_t written = ::write(m_handle, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_failed = true;
            break;
        }
        // A write may take only part: of 10 bytes with 4 written, the next round sends the other
        // 6.
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return !m_failed;
}

bool CSaveFile::Commit()
{
    if (m_handle < 0)
        return false;
    if (::fsync(m_handle) != 0 && errno != EINVAL)
        m_failed = true;
    if (::close(m_handle) != 0)
        m_failed = true;
    // Cleared even when close failed, so that Abort does not close the descriptor again.
    m_handle = -1;
    if (!m_failed && std::rename(m_tempPath, m_target) != 0)
        m_failed = true;
    if (m_failed) {
        Abort();
        return false;
    }
    // The temporary name no longer exists; emptying it leaves the destructor nothing to unlink.
    m_tempPath.Empty();
    return true;
}

void CSaveFile::Abort()
{
    if (m_handle >= 0) {
        ::close(m_handle);
        m_handle = -1;
    }
    if (!m_tempPath.IsEmpty()) {
        ::unlink(m_tempPath);
        m_tempPath.Empty();
    }
}
