#include "foundation/csavefile.h"

#include "foundation/cgfile.h"
#include "foundation/sysfile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>

#ifndef _WIN32
#include <sys/uio.h>
#endif

namespace {

thread_local std::string t_lastError;

// The file a path names once its symbolic links are followed; a link may lead to a file that does
// not exist yet. False with errno for a loop or a broken folder.
bool FollowLinks(const char* path, std::string& result)
{
#ifdef _WIN32
    // Links on Windows are the system's to follow when the file is opened.
    result = path;
    return true;
#else
    std::string current(path);
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return false;
            result = current;
            return true;
        }
        if (!S_ISLNK(info.st_mode)) {
            result = current;
            return true;
        }
        char link[PATH_MAX];
        ssize_t length = ::readlink(current.c_str(), link, sizeof link - 1);
        if (length < 0)
            return false;
        std::string next(link, size_t(length));
        size_t slash = current.rfind('/');
        if (next.empty() || next[0] != '/')
            next = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + next;
        current = next;
    }
    errno = ELOOP;
    return false;
#endif
}

std::string FolderOf(const std::string& path)
{
#ifdef _WIN32
    size_t slash = path.find_last_of("/\\");
#else
    size_t slash = path.rfind('/');
#endif
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int OpenRetrying(const char* path, int flags, mode_t mode)
{
    int handle;
    do {
        handle = SysOpen(path, flags | O_CLOEXEC, mode);
    } while (handle < 0 && errno == EINTR);
    return handle;
}

// Writes all of `length` bytes; false with errno when that fails.
bool WriteAll(int handle, const char* bytes, size_t length)
{
    while (length > 0) {
        ssize_t written = ::write(handle, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        bytes += written;
        length -= size_t(written);
    }
    return true;
}

// Copies the whole of one open file into another, from their starts.
bool CopyContents(int from, int to)
{
    char buffer[65536];
    for (off_t at = 0;;) {
        ssize_t got = ::pread(from, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!WriteAll(to, buffer, size_t(got)))
            return false;
        at += got;
    }
}

bool SyncAndClose(int handle)
{
    bool ok = ::fsync(handle) == 0 || errno == EINVAL;
    int code = errno;
    if (::close(handle) != 0 && errno != EINTR && ok) {
        ok = false;
        code = errno;
    }
    errno = code;
    return ok;
}

unsigned g_serial = 0;

// Closes the last handle of a file that a save has replaced, and so frees its contents, on a
// thread of its own: freeing a large file costs about a third of writing it, and the user's file
// is whole in its new form by then. Where no thread can be had it is closed here.
void ReleaseReplaced(int handle)
{
    if (handle < 0)
        return;
    try {
        std::thread([handle] { ::close(handle); }).detach();
    } catch (const std::system_error&) {
        ::close(handle);
    }
}

} // namespace

CSaveFile::~CSaveFile()
{
    Abort();
}

const char* CSaveFile::GetLastError()
{
    return t_lastError.c_str();
}

bool CSaveFile::Fail(const char* verb, int code)
{
    m_failed = true;
    if (m_error.IsEmpty()) {
        m_error.Format("cannot %s '%s': %s", verb, m_target.GetPtr(), CGFile::DescribeError(code));
        t_lastError = m_error.GetPtr();
    }
    return false;
}

CGString CSaveFile::SiblingPath(const char* folder, const char* suffix)
{
    // Short, whatever the length of the target's name: a name near the system's limit still saves.
    CGString path;
    path.Format("%s/.tm%ld-%u.%s", folder, long(::getpid()), ++g_serial, suffix);
    return path;
}

bool CSaveFile::Open(const char* target)
{
    Abort();
    m_failed = false;
    m_error.Empty();
    m_target = target ? target : "";
    if (m_target.IsEmpty())
        return Fail("write", ENOENT);
    std::string resolved;
    if (!FollowLinks(m_target, resolved))
        return Fail("write", errno);
    m_target = resolved.c_str();

    struct stat old;
    bool hadTarget = SysStat(m_target, &old) == 0;
    if (!hadTarget && errno != ENOENT)
        return Fail("write", errno);
    if (hadTarget && !S_ISREG(old.st_mode))
        return Fail("write", S_ISDIR(old.st_mode) ? EISDIR : CGFile::ERROR_NOT_REGULAR);
    // A replacement could take the place of a file that may not be written; this cannot.
    if (hadTarget && SysAccess(m_target, W_OK) != 0)
        return Fail("write", errno);
    if (hadTarget && old.st_nlink > 1)
        return OpenInPlace();
    if (OpenReplacement(hadTarget ? &old : nullptr))
        return true;
    int code = errno;
    if (hadTarget && (code == EACCES || code == EPERM))
        return OpenInPlace();
    return Fail("write", code);
}

bool CSaveFile::OpenReplacement(const struct stat* old)
{
    std::string folder = FolderOf(m_target.GetPtr());
    m_unnamed = false;
#ifdef O_TMPFILE
    m_handle = OpenRetrying(folder.c_str(), O_TMPFILE | O_WRONLY, 0666);
    if (m_handle >= 0)
        m_unnamed = true;
    else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return false;
#endif
    for (int attempt = 0; attempt < 100 && m_handle < 0; ++attempt) {
        m_tempPath = SiblingPath(folder.c_str(), "tmp");
        m_handle = OpenRetrying(m_tempPath, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (m_handle < 0 && errno != EEXIST)
            break;
    }
    if (m_handle < 0) {
        m_tempPath.Empty();
        return false;
    }
#ifndef _WIN32
    if (old != nullptr) {
        // Owner and group where the system lets this user keep them; the permissions always.
        if (::fchown(m_handle, old->st_uid, old->st_gid) != 0)
            (void)::fchown(m_handle, uid_t(-1), old->st_gid);
        if (::fchmod(m_handle, old->st_mode & 07777) != 0) {
            int code = errno;
            Abort();
            errno = code;
            return false;
        }
    }
#endif
    return true;
}

bool CSaveFile::CreateBackup()
{
    int source = OpenRetrying(m_target, O_RDONLY, 0);
    if (source < 0)
        return false;
#ifdef _WIN32
    const char* tmp = std::getenv("TEMP");
    std::string folders[] = {FolderOf(m_target.GetPtr()), tmp && *tmp ? tmp : "."};
#else
    const char* tmp = std::getenv("TMPDIR");
    std::string folders[] = {FolderOf(m_target.GetPtr()), tmp && *tmp ? tmp : "/tmp"};
#endif
    int backup = -1;
    for (const std::string& folder : folders) {
        m_backupPath = SiblingPath(folder.c_str(), "bak");
        backup = OpenRetrying(m_backupPath, O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (backup >= 0)
            break;
    }
    bool ok = backup >= 0 && CopyContents(source, backup);
    int code = errno;
    if (backup >= 0 && !SyncAndClose(backup) && ok) {
        ok = false;
        code = errno;
    }
    ::close(source);
    if (!ok) {
        if (backup >= 0)
            SysUnlink(m_backupPath);
        m_backupPath.Empty();
    }
    errno = code;
    return ok;
}

bool CSaveFile::OpenInPlace()
{
    if (!CreateBackup())
        return Fail("write", errno);
    m_inPlace = true;
    m_handle = OpenRetrying(m_target, O_WRONLY | O_TRUNC, 0);
    if (m_handle < 0) {
        int code = errno;
        SysUnlink(m_backupPath);
        m_backupPath.Empty();
        m_inPlace = false;
        return Fail("write", code);
    }
    return true;
}

bool CSaveFile::Write(const void* data, size_t length)
{
    if (m_handle < 0)
        m_failed = true;
    if (!m_failed && !WriteAll(m_handle, static_cast<const char*>(data), length))
        Fail("save", errno);
    return !m_failed;
}

bool CSaveFile::Write(const std::string_view* pieces, size_t count)
{
#ifdef _WIN32
    for (size_t i = 0; i < count; ++i)
        Write(pieces[i].data(), pieces[i].size());
#else
    constexpr size_t GATHER = 64; // well below any system's limit of pieces for one call
    iovec gathered[GATHER];
    while (count > 0 && m_handle >= 0 && !m_failed) {
        size_t taken = std::min(count, GATHER);
        size_t length = 0;
        for (size_t i = 0; i < taken; ++i) {
            gathered[i] = {const_cast<char*>(pieces[i].data()), pieces[i].size()};
            length += pieces[i].size();
        }
        ssize_t written = ::writev(m_handle, gathered, static_cast<int>(taken));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 || size_t(written) < length) {
            if (written < 0) {
                Fail("save", errno);
                break;
            }
            // A short write: the rest of the pieces one by one.
            size_t left = size_t(written);
            for (size_t i = 0; i < taken; ++i) {
                size_t skip = std::min(left, pieces[i].size());
                left -= skip;
                Write(pieces[i].data() + skip, pieces[i].size() - skip);
            }
        }
        pieces += taken;
        count -= taken;
    }
#endif
    if (m_handle < 0)
        m_failed = true;
    return !m_failed;
}

bool CSaveFile::LinkUnnamed()
{
#ifdef _WIN32
    // Windows makes no unnamed file (OpenReplacement never asks for one).
    return false;
#else
    // The file gets its name only now, so a save killed before this point leaves nothing.
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", m_handle);
    std::string folder = FolderOf(m_target.GetPtr());
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_tempPath = SiblingPath(folder.c_str(), "tmp");
        if (::linkat(AT_FDCWD, self, AT_FDCWD, m_tempPath, AT_SYMLINK_FOLLOW) == 0)
            return true;
#ifdef AT_EMPTY_PATH
        if (errno == ENOENT && ::linkat(m_handle, "", AT_FDCWD, m_tempPath, AT_EMPTY_PATH) == 0)
            return true;
#endif
        if (errno != EEXIST)
            break;
    }
    m_tempPath.Empty();
    return false;
#endif
}

bool CSaveFile::CommitReplacement()
{
    if (::fsync(m_handle) != 0 && errno != EINVAL)
        return Fail("save", errno);
    if (m_unnamed && !LinkUnnamed())
        return Fail("save", errno);
    m_unnamed = false;
    int handle = m_handle;
    m_handle = -1;
    if (::close(handle) != 0 && errno != EINTR)
        return Fail("save", errno);
#ifdef _WIN32
    int replaced = -1; // a file held open could not be replaced there
#else
    // Held open across the rename, the old file is freed only when ReleaseReplaced closes it.
    int replaced = OpenRetrying(m_target, O_RDONLY | O_NONBLOCK, 0);
#endif
    if (SysRename(m_tempPath, m_target) != 0) {
        int code = errno;
        if (replaced >= 0)
            ::close(replaced);
        return Fail("save", code);
    }
    ReleaseReplaced(replaced);
    m_tempPath.Empty();
#ifndef _WIN32
    // The new name reaches the disk with the folder.
    int folder = OpenRetrying(FolderOf(m_target.GetPtr()).c_str(), O_RDONLY | O_DIRECTORY, 0);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
#endif
    return true;
}

bool CSaveFile::Commit()
{
    if (m_handle < 0 || m_failed) {
        // A write may have failed on another thread: the reason is this thread's to report.
        if (!m_error.IsEmpty())
            t_lastError = m_error.GetPtr();
        Abort();
        return false;
    }
    bool committed;
    if (m_inPlace) {
        committed = SyncAndClose(m_handle) || Fail("save", errno);
        m_handle = -1;
    } else {
        committed = CommitReplacement();
    }
    if (!committed) {
        Abort();
        return false;
    }
    if (m_inPlace) {
        SysUnlink(m_backupPath);
        m_backupPath.Empty();
        m_inPlace = false;
    }
    t_lastError.clear();
    return true;
}

bool CSaveFile::RestoreFromBackup()
{
    int target = OpenRetrying(m_target, O_WRONLY | O_TRUNC, 0);
    int backup = OpenRetrying(m_backupPath, O_RDONLY, 0);
    bool ok = target >= 0 && backup >= 0 && CopyContents(backup, target);
    if (target >= 0 && !SyncAndClose(target))
        ok = false;
    if (backup >= 0)
        ::close(backup);
    return ok;
}

void CSaveFile::Abort()
{
    if (m_handle >= 0) {
        ::close(m_handle);
        m_handle = -1;
    }
    m_unnamed = false;
    if (!m_tempPath.IsEmpty()) {
        SysUnlink(m_tempPath);
        m_tempPath.Empty();
    }
    if (m_inPlace) {
        if (RestoreFromBackup()) {
            SysUnlink(m_backupPath);
        } else {
            // The old contents must not be lost: the backup stays, and the message says where.
            CGString kept;
            kept.Format("%s (the old file is kept in '%s')", m_error.GetPtr(), m_backupPath.GetPtr());
            m_error = kept;
            t_lastError = m_error.GetPtr();
        }
        m_backupPath.Empty();
        m_inPlace = false;
    }
}
