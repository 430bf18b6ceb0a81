// A binary file on an operating-system handle. Files opened for reading are memory-mapped, so the
// many small seeks and reads of the client data readers cost memory loads, not system calls; a
// mapped file that another program shortens is read through the handle from then on (see
// CMappedFileGuard), so its readers meet a short read, never a signal. Only regular files are
// opened for reading. Files opened for writing go straight to the handle and report every failed
// write and close.
#pragma once

#include "foundation/cgstring.h"

#include <atomic>
#include <cstdint>
#include <cstdio>

// Open flags passed to every Open. With neither write bit the file is opened for reading.
inline constexpr uint32_t OPENF_READ = 0x0000;
inline constexpr uint32_t OPENF_WRITE = 0x0001;
inline constexpr uint32_t OPENF_READWRITE = 0x0002;
inline constexpr uint32_t OPENF_CREATE = 0x1000;          // an existing file is truncated
inline constexpr uint32_t OPENF_CLIENTDATA = 0x10000000;  // marker on client data files
inline constexpr uint32_t OPENF_SCRIPT = 0x20000000;      // marker on scripts (also: default extension added)
inline constexpr uint32_t OPENF_QUIET = 0x40000000;       // a failed open is not reported to the log
inline constexpr uint32_t OPENF_SYSTEM_MASK = 0x0FFFFFFF; // the bits that reach the system

class CGFile
{
public:
    // The errno a failed open leaves for a file that is no regular file (a FIFO, a device).
    static constexpr int ERROR_NOT_REGULAR = 0x7F000001;
    // The system's text for an errno, or "Not a regular file" for ERROR_NOT_REGULAR.
    static const char* DescribeError(int code);

    CGFile() = default;
    CGFile(const CGFile&) = delete;
    CGFile& operator=(const CGFile&) = delete;
    virtual ~CGFile();

    const CGString& GetFilePath() const { return m_path; }
    void SetFilePath(const char* path) { m_path = path; }
    // The part of the path after the last "\" or "/".
    const char* GetFileTitle() const;
    uint32_t GetOpenFlags() const { return m_flags; }

    // With a path: close if open and take the path. Without: answer true when open, else reopen the
    // stored path. Writes no message; a failed open leaves its reason in errno.
    virtual bool Open(const char* path = nullptr, uint32_t flags = OPENF_READ);
    // Answers false when the system reports a failure (for a written file: its data may be lost).
    virtual bool Close();
    virtual bool IsOpen() const { return m_handle != -1; }
    virtual bool IsBinary() const { return true; }

    // The current position, or -1 when not open.
    virtual int64_t GetPosition() const;
    // Origin SEEK_SET, SEEK_CUR or SEEK_END. Answers the new position, or -1 (position unchanged)
    // when not open or when the result would lie before the start.
    virtual int64_t Seek(int64_t offset, int origin = SEEK_SET);
    // The file length, or -1 when not open.
    virtual int64_t GetLength() const;
    // Answers the number of bytes read (fewer at the end of the file, 0 past it), or -1 when not
    // open or when the system read fails.
    virtual int Read(void* buffer, int length);
    // True when the whole block was written.
    virtual bool Write(const void* buffer, int length);

    // Reading at an offset without moving the position; same results as Read.
    int ReadAt(int64_t offset, void* buffer, int length) const;
    // The same read through the handle even when the file is mapped: the pages read do not stay in
    // this process's memory, which suits one pass over a large file.
    int ReadThroughHandle(int64_t offset, void* buffer, int length) const;
    // The mapped bytes of a file opened for reading, or null (not open, empty, written, a file
    // that cannot be mapped, or one that was shortened while mapped). Valid until Close; should the
    // file be shortened later, the lost part reads as zeros. Readers that must notice a shortened
    // file use ReadAt.
    const uint8_t* GetMappedData() const { return HasShrunk() ? nullptr : m_mapped; }
    int64_t GetMappedSize() const { return GetMappedData() != nullptr ? m_mappedSize : 0; }
    // `length` bytes at `offset` when they all lie inside the mapped file, else null.
    const uint8_t* GetMappedSpan(int64_t offset, int64_t length) const;
    // Whether the file was found shorter than when it was mapped.
    bool HasShrunk() const { return m_pShrunk != nullptr && m_pShrunk->load(std::memory_order_acquire); }

protected:
    // Opens the stored path with the stored flags; the stream version replaces it for text files.
    virtual bool OpenFile();
    virtual bool CloseFile();

    int m_handle = -1;
    uint32_t m_flags = 0;

private:
    void Unmap();

    CGString m_path;
    const uint8_t* m_mapped = nullptr;
    int m_guardSlot = -1;
    const std::atomic<bool>* m_pShrunk = nullptr; // the guard's flag for the mapping
    int64_t m_mappedSize = 0;
    int64_t m_position = 0; // position in the mapped file; unmapped files use the handle's own
};
