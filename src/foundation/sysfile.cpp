/*
 * Gives Windows the POSIX-style file calls that the save code relies on, with errno set on
 * failure. Paths pass through SysWidePath to the wide-character functions of the system. SysOpen
 * wraps a system handle in a C runtime descriptor, and pread and fsync fetch that handle back from
 * it. Elsewhere only the include is compiled.
 */
#include "foundation/sysfile.h"

#ifdef _WIN32

#include <windows.h>

namespace {

// The C runtime's error number for the system's last error.
int ErrnoOf(DWORD error)
{
    // Callers branch on these values: CSaveFile tries another temporary name on EEXIST and turns
    // to writing in place on EACCES.
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    default:
        return EIO;
    }
}

std::wstring Widen(const char* text, UINT codePage, DWORD flags)
{
    // With -1 the length counts the terminating null: "abc" gives 4, and the final resize cuts the
    // string to 3.
    int length = MultiByteToWideChar(codePage, flags, text, -1, nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(codePage, flags, text, -1, wide.data(), length);
    wide.resize(size_t(length - 1));
    return wide;
}

} // namespace

std::wstring SysWidePath(const char* path)
{
    // The strict flag makes bytes that are not UTF-8 come back empty, and the path is then read in
    // the system's ANSI code page. An empty path is empty either way.
    std::wstring wide = Widen(path, CP_UTF8, MB_ERR_INVALID_CHARS);
    return !wide.empty() || *path == '\0' ? wide : Widen(path, CP_ACP, 0);
}

int SysOpen(const char* path, int flags, int)
{
    std::wstring wide = SysWidePath(path);
    // CreateFileW would refuse a directory as access denied, which would become EACCES instead of
    // EISDIR.
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = EISDIR;
        return -1;
    }
    DWORD access = GENERIC_READ;
    if ((flags & O_ACCMODE) == O_WRONLY)
        access = GENERIC_WRITE;
    else if ((flags & O_ACCMODE) == O_RDWR)
        access = GENERIC_READ | GENERIC_WRITE;
    DWORD creation = OPEN_EXISTING;
    // O_EXCL is tested first, so an existing file makes the call fail with EEXIST and is never
    // emptied.
    if ((flags & O_CREAT) && (flags & O_EXCL))
        creation = CREATE_NEW;
    else if ((flags & O_CREAT) && (flags & O_TRUNC))
        creation = CREATE_ALWAYS;
    else if (flags & O_CREAT)
        creation = OPEN_ALWAYS;
    else if (flags & O_TRUNC)
        creation = TRUNCATE_EXISTING;
    HANDLE handle = CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
        return -1;
    }
    // On success the descriptor owns the handle, and closing it closes both. Binary mode keeps
    // line ends as written.
    int descriptor = _open_osfhandle(intptr_t(handle), (flags & (O_ACCMODE | O_APPEND)) | _O_BINARY);
    if (descriptor == -1) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return descriptor;
}

int SysStat(const char* path, struct stat* info)
{
    return _wstat64(SysWidePath(path).c_str(), info);
}

int SysAccess(const char* path, int mode)
{
    return _waccess(SysWidePath(path).c_str(), mode);
}

int SysUnlink(const char* path)
{
    return _wunlink(SysWidePath(path).c_str());
}

int SysRename(const char* from, const char* to)
{
    // Write-through waits for the move to reach the disk; CommitReplacement does no folder sync on
    // Windows.
    if (MoveFileExW(SysWidePath(from).c_str(), SysWidePath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    errno = ErrnoOf(GetLastError());
    return -1;
}

ssize_t pread(int handle, void* buffer, size_t length, int64_t offset)
{
    HANDLE file = HANDLE(_get_osfhandle(handle));
    if (file == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    // A read at an offset moves a synchronous handle's position: put it back.
    LARGE_INTEGER here = {}, zero = {};
    if (!SetFilePointerEx(file, zero, &here, FILE_CURRENT)) {
        errno = ErrnoOf(GetLastError());
        return -1;
    }
    OVERLAPPED at = {};
    // The offset is split in two halves: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
    at.Offset = DWORD(uint64_t(offset));
    at.OffsetHigh = DWORD(uint64_t(offset) >> 32);
    DWORD got = 0;
    // One call reads at most 1 GiB, so a longer request comes back short and the caller must loop,
    // as CopyContents does.
    DWORD chunk = length > 0x40000000 ? 0x40000000 : DWORD(length);
    BOOL ok = ReadFile(file, buffer, chunk, &got, &at);
    // Taken before the position is restored, since that call may change the last error.
    DWORD error = GetLastError();
    SetFilePointerEx(file, here, nullptr, FILE_BEGIN);
    // Reading at or past the end is no failure: it returns 0 bytes, which ends CopyContents.
    if (!ok && error != ERROR_HANDLE_EOF) {
        errno = ErrnoOf(error);
        return -1;
    }
    return ssize_t(got);
}

int fsync(int handle)
{
    HANDLE file = HANDLE(_get_osfhandle(handle));
    if (file == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    if (FlushFileBuffers(file))
        return 0;
    // Devices and read-only handles have nothing to flush.
    errno = GetLastError() == ERROR_ACCESS_DENIED || GetLastError() == ERROR_INVALID_HANDLE ? EINVAL : EIO;
    return -1;
}

#endif
