// The name of a world object. A world script names its objects by the million and nearly every
// name is short, so a name of up to 22 bytes is held in place and only a longer one on the heap:
// no allocation per object, and less memory than a general string.
#pragma once

#include <cstddef>
#include <cstring>

class CObjName
{
public:
    CObjName() = default;
    ~CObjName() { delete[] HeapText(); }
    CObjName(const CObjName&) = delete;
    CObjName& operator=(const CObjName&) = delete;

    // Always NUL-terminated, never null.
    const char* Get() const
    {
        char* heap = HeapText();
        return heap != nullptr ? heap : m_bytes;
    }
    operator const char*() const { return Get(); }
    // Any text, also one inside this name.
    void Set(const char* text);

private:
    static constexpr size_t SIZE = 24;
    static constexpr size_t IN_PLACE = SIZE - 2; // the longest text held in place

    // The heap copy of a long text, or null for a text held in place.
    char* HeapText() const
    {
        if (m_bytes[SIZE - 1] == 0)
            return nullptr;
        char* text;
        std::memcpy(&text, m_bytes, sizeof text);
        return text;
    }

    // In place: the text and its NUL, the last byte 0. On the heap: the copy's address in the
    // first bytes and 1 in the last.
    char m_bytes[SIZE] = {};
};
