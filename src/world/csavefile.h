// The file a save writes: a new temporary file beside the target, which replaces the target only
// when every write, the flush to disk and the close succeeded. Until then, and after any failure,
// the old target stays exactly as it was.
#pragma once

#include "foundation/cgstring.h"

#include <cstddef>

class CSaveFile
{
public:
    CSaveFile() = default;
    CSaveFile(const CSaveFile&) = delete;
    CSaveFile& operator=(const CSaveFile&) = delete;
    // A save that was not committed removes its temporary file.
    ~CSaveFile();

    // Creates the temporary file in the folder of the target (of the file a symbolic link names).
    // False when the target exists and may not be written, or the folder takes no new file.
    bool Open(const char* target);
    // False once any write has failed; later writes then do nothing.
    bool Write(const void* data, size_t length);
    // Flushes, closes and renames the temporary file over the target; false (the target untouched)
    // when anything failed.
    bool Commit();
    // Drops the temporary file.
    void Abort();

    const CGString& GetTempPath() const { return m_tempPath; }
    bool HasFailed() const { return m_failed; }

private:
    CGString m_target;
    CGString m_tempPath;
    int m_handle = -1;
    bool m_failed = false;
};
