// The system calls behind the file classes. On POSIX systems they are the system's own; on Windows
// the same names are made from the wide-character calls, so that paths (UTF-8 in the program, as
// the platform's file names are on every other system) with drive letters, backslashes and letters
// beyond the single-byte code page open, and so that a file being read stays open to other
// programs that write, rename or delete it, as it does on POSIX systems.
#pragma once

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>

#ifndef _WIN32

#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

inline int SysOpen(const char* path, int flags, int mode = 0)
{
    return ::open(path, flags, mode);
}

inline int SysStat(const char* path, struct stat* info)
{
    return ::stat(path, info);
}

inline int SysAccess(const char* path, int mode)
{
    return ::access(path, mode);
}

inline int SysUnlink(const char* path)
{
    return ::unlink(path);
}

// Gives `from` the name `to`, replacing a file of that name.
inline int SysRename(const char* from, const char* to)
{
    return ::rename(from, to);
}

#else

#include <io.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

// Flags without a meaning on Windows: handles are not inherited, and opening never blocks.
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#define F_GETFL 3
#define F_SETFL 4

// The path as the system's wide characters: UTF-8, or the code page's bytes where it is no UTF-8.
std::wstring SysWidePath(const char* path);

// open() with the whole sharing of a POSIX system; a folder is refused with EISDIR. Answers a
// C runtime descriptor in binary mode, or -1 with errno.
int SysOpen(const char* path, int flags, int mode = 0);
int SysStat(const char* path, struct stat* info);
int SysAccess(const char* path, int mode);
int SysUnlink(const char* path);
// Gives `from` the name `to`, replacing a file of that name (which another program may hold open
// with delete sharing), and writes the new name through to the disk.
int SysRename(const char* from, const char* to);

// Reads at an offset without moving the descriptor's position.
ssize_t pread(int handle, void* buffer, size_t length, int64_t offset);
// Flushes the file's data to the disk.
int fsync(int handle);
// Descriptor flags are kept by SysOpen; changing them is a no-op.
inline int fcntl(int, int, ...)
{
    return 0;
}

#endif
