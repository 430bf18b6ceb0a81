// A text file on a buffered stream. Every "\n" written goes out as CR LF on every system; on
// reading, CR LF comes back as "\n" just as a lone LF does.
#pragma once

#include "foundation/cgfile.h"

#include <cstdio>

class CFileText : public CGFile
{
public:
    CFileText() = default;
    ~CFileText() override;

    bool IsOpen() const override { return m_stream != nullptr; }
    bool IsBinary() const override { return false; }

    // The stream position, or -1 when not open.
    int64_t GetPosition() const override;
    // -1 when not open, when the offset is negative or when the stream cannot seek; otherwise the
    // new position.
    int64_t Seek(int64_t offset, int origin = SEEK_SET) override;
    int64_t GetLength() const override;
    // Reads up to `length` characters with CR LF turned into "\n"; answers the count, -1 when not open.
    int Read(void* buffer, int length) override;
    // True when the whole block was written; false when not open.
    bool Write(const void* buffer, int length) override;

    bool WriteString(const char* text);
    // Reads one line of at most size - 1 characters, keeping its "\n" (CR LF read as "\n"), and
    // ends it with a NUL. False at the end of the file (or when not open or size < 2).
    bool ReadString(char* buffer, int size);
    bool IsEOF() const;

    // The stream mode the flags select: "a+", "w" or "r".
    static const char* GetModeString(uint32_t flags);

protected:
    bool OpenFile() override;
    bool CloseFile() override;

private:
    FILE* m_stream = nullptr;
};
