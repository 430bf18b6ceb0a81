// The file a save writes. Normally a new file in the target's folder, unnamed until the end where
// the system allows it, which replaces the target only when every write, the flush to disk and the
// close succeeded: until then, and after any failure, the old target stays exactly as it was, and
// a save killed half way leaves nothing behind. The new file keeps the old one's permissions and,
// where permitted, its owner and group. The file it replaced is freed after the commit has
// returned, on a thread of its own where one can be had (freeing a large file takes a while).
//
// Where a new file cannot take the target's place the target is written in place, after a backup
// copy (beside it, else in the temporary folder) that puts it back after a failure and is removed
// after success: when the folder takes no new file, and when the target has further hard links,
// which a replacement would cut off. A symbolic link is followed (a dangling one gets its target
// created, as editors do); a target that is no regular file is refused.
#pragma once

#include "foundation/cgstring.h"

#include <cstddef>
#include <string>
#include <string_view>

#include <sys/stat.h> // struct stat (a macro for its 64-bit form on some systems)

class CSaveFile
{
public:
    CSaveFile() = default;
    CSaveFile(const CSaveFile&) = delete;
    CSaveFile& operator=(const CSaveFile&) = delete;
    // A save that was not committed is dropped, as by Abort.
    ~CSaveFile();

    // Prepares the save of `target`. False, with the reason in GetError(), when it cannot be
    // written: it exists and may not be written or is no regular file, or its folder refuses it.
    bool Open(const char* target);
    // False once any write has failed; later writes then do nothing.
    bool Write(const void* data, size_t length);
    // Writes the pieces one after the other, in as few calls of the system as it allows.
    bool Write(const std::string_view* pieces, size_t count);
    // Puts the written data in the target's place; false (the target as it was) when anything
    // failed. Writes may come from another thread, one at a time, Commit after the last of them.
    bool Commit();
    // Drops what was written; the target stays (or is put back) as it was.
    void Abort();

    // Why the save failed: "cannot write 'PATH': Permission denied" for a target that cannot be
    // written, "cannot save 'PATH': No space left on device" for a write or commit that failed.
    const CGString& GetError() const { return m_error; }
    // The reason of the last failed save on this thread, empty after a save that succeeded: the
    // commands that report a failed save take it from here.
    static const char* GetLastError();

    // The file the save goes to: the target itself, or the file a symbolic link leads to.
    const CGString& GetTargetPath() const { return m_target; }
    // The named temporary file beside the target (empty while the new file is unnamed, and when
    // the target is written in place).
    const CGString& GetTempPath() const { return m_tempPath; }
    bool IsInPlace() const { return m_inPlace; }
    bool HasFailed() const { return m_failed; }

private:
    bool Fail(const char* verb, int code);
    bool OpenReplacement(const struct stat* old);
    bool OpenInPlace();
    bool CreateBackup();
    bool CommitReplacement();
    bool LinkUnnamed();
    // Copies the backup back into the target; false when that failed too (the backup then stays).
    bool RestoreFromBackup();
    CGString SiblingPath(const char* folder, const char* suffix);

    CGString m_target;
    CGString m_tempPath;
    CGString m_backupPath;
    CGString m_error;
    int m_handle = -1;
    bool m_unnamed = false; // the new file has no name yet
    bool m_inPlace = false;
    bool m_failed = false;
};
