// The system's 8-bit text string with value semantics. It converts to `const char*` so it can be
// passed wherever a plain text is taken (always NUL-terminated, never null).
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <type_traits>

class CGString
{
public:
    CGString() = default;
    CGString(const char* text) : m_text(text ? text : "") {}
    CGString(const char* text, int length) : m_text(text ? text : "", text && length > 0 ? length : 0) {}
    CGString(std::string_view text) : m_text(text) {}
    CGString(const std::string& text) : m_text(text) {}
    CGString(std::string&& text) : m_text(std::move(text)) {}
    CGString(char ch, int repeat) : m_text(repeat > 0 ? repeat : 0, ch) {}

    CGString& operator=(const char* text)
    {
        m_text.assign(text ? text : "");
        return *this;
    }
    CGString& operator=(std::string_view text)
    {
        m_text.assign(text);
        return *this;
    }
    CGString& operator=(const std::string& text)
    {
        m_text = text;
        return *this;
    }
    CGString& operator=(std::string&& text)
    {
        m_text = std::move(text);
        return *this;
    }

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    const char* GetPtr() const { return m_text.c_str(); }
    operator const char*() const { return m_text.c_str(); }
    std::string_view View() const { return m_text; }
    const std::string& Str() const { return m_text; }

    // Characters by index 0 to length - 1; GetAt answers NUL outside that range.
    char GetAt(int index) const
    {
        return index >= 0 && index < GetLength() ? m_text[static_cast<size_t>(index)] : '\0';
    }
    void SetAt(int index, char ch);
    // Any integer index, so that no index type makes the pointer conversion compete.
    template <class Index>
    requires std::is_integral_v<Index>
    char operator[](Index index) const
    {
        return index >= 0 && static_cast<unsigned long long>(index) < m_text.size()
                   ? m_text[static_cast<size_t>(index)]
                   : '\0';
    }

    // A writable buffer of at least `minLength` characters plus the NUL; ReleaseBuffer takes the
    // length back (up to the first NUL when -1).
    char* GetBuffer(int minLength = 0);
    void ReleaseBuffer(int newLength = -1);

    CGString& operator+=(const char* text)
    {
        if (text)
            m_text.append(text);
        return *this;
    }
    CGString& operator+=(const CGString& text)
    {
        m_text.append(text.m_text);
        return *this;
    }
    CGString& operator+=(char ch)
    {
        m_text.push_back(ch);
        return *this;
    }
    void Append(const char* text, int length);

    // printf-style, without a length limit. Answers the new length.
    int Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int FormatV(const char* format, va_list args);

    int Compare(const char* text) const;       // as strcmp
    int CompareNoCase(const char* text) const; // A-Z folded to a-z, bytes compared unsigned

    // Index of the first match at or after `start`, or -1.
    int Find(char ch, int start = 0) const;
    int Find(const char* text, int start = 0) const;
    int ReverseFind(char ch) const;

    CGString Left(int count) const;
    CGString Right(int count) const;
    // From `first` to the end; with a count, at most that many characters (none for a negative count).
    CGString Mid(int first) const;
    CGString Mid(int first, int count) const;

    void MakeUpper(); // a-z only
    void MakeLower(); // A-Z only

    // White space as the text helpers define it (0xA0 included).
    void TrimLeft();
    void TrimRight();
    void Trim()
    {
        TrimRight();
        TrimLeft();
    }

    friend bool operator==(const CGString& a, const CGString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CGString& a, const char* b) { return a.m_text == (b ? b : ""); }
    friend bool operator==(const char* a, const CGString& b) { return b == a; }
    friend bool operator!=(const CGString& a, const CGString& b) { return !(a == b); }
    friend bool operator!=(const CGString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CGString& b) { return !(b == a); }
    friend bool operator<(const CGString& a, const CGString& b) { return a.m_text < b.m_text; }

    friend CGString operator+(const CGString& a, const CGString& b) { return CGString(a.m_text + b.m_text); }
    friend CGString operator+(const CGString& a, const char* b)
    {
        CGString result(a);
        result += b;
        return result;
    }
    friend CGString operator+(const char* a, const CGString& b)
    {
        CGString result(a);
        result += b;
        return result;
    }

private:
    std::string m_text;
};
