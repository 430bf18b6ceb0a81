/*
 * Carries out the editing, formatting, searching and cutting of text on a single std::string.
 * Positions and counts out of range are clamped, ignored or answered with -1 or an empty string.
 * For raw writing, GetBuffer comes first and ReleaseBuffer after it, with no other change to the
 * string in between.
 */
#include "foundation/cgstring.h"

#include "foundation/textutil.h"

#include <cstdio>
#include <cstring>

void CGString::SetAt(int index, char ch)
{
    if (index >= 0 && index < GetLength())
        m_text[static_cast<size_t>(index)] = ch;
}

// The added characters are NULs and count in the length until ReleaseBuffer: on "abc",
// GetBuffer(10) makes the length 10 and, with nothing written, ReleaseBuffer() brings it back to
// 3.
char* CGString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_text.resize(static_cast<size_t>(minLength));
    return m_text.data();
}

void CGString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(m_text.c_str()));
    // A length beyond the current one is ignored.
    if (newLength <= GetLength())
        m_text.resize(static_cast<size_t>(newLength));
}

void CGString::Append(const char* text, int length)
{
    if (text != nullptr && length > 0)
        m_text.append(text, static_cast<size_t>(length));
}

int CGString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int length = FormatV(format, args);
    va_end(args);
    return length;
}

int CGString::FormatV(const char* format, va_list args)
{
    // Measuring uses up an argument list, so it runs on a copy and args stays fresh for the
    // writing pass.
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) {
        m_text.clear();
        return 0;
    }
    // Arguments must not point into this string, whose text is resized and overwritten here.
    m_text.resize(static_cast<size_t>(length));
    std::vsnprintf(m_text.data(), static_cast<size_t>(length) + 1, format, args);
    return length;
}

int CGString::Compare(const char* text) const
{
    return std::strcmp(m_text.c_str(), text ? text : "");
}

int CGString::CompareNoCase(const char* text) const
{
    return ::CompareNoCase(m_text.c_str(), text ? text : "");
}

int CGString::Find(char ch, int start) const
{
    if (start < 0)
        start = 0;
    if (start >= GetLength())
        return -1;
    size_t at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CGString::Find(const char* text, int start) const
{
    if (start < 0)
        start = 0;
    // Unlike in the character search, start may equal the length: Find("", 3) on "abc" answers 3.
    if (text == nullptr || start > GetLength())
        return -1;
    size_t at = m_text.find(text, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CGString::ReverseFind(char ch) const
{
    size_t at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

CGString CGString::Left(int count) const
{
    if (count <= 0)
        return CGString();
    return CGString(m_text.substr(0, static_cast<size_t>(count)));
}

CGString CGString::Right(int count) const
{
    if (count <= 0)
        return CGString();
    if (count >= GetLength())
        return *this;
    return CGString(m_text.substr(static_cast<size_t>(GetLength() - count)));
}

CGString CGString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CGString CGString::Mid(int first, int count) const
{
    // The count is not shortened to match: Mid(-2, 3) on "abcdef" gives "abc".
    if (first < 0)
        first = 0;
    if (first >= GetLength() || count <= 0)
        return CGString();
    return CGString(m_text.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

void CGString::MakeUpper()
{
    for (char& ch : m_text) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    }
}

void CGString::MakeLower()
{
    for (char& ch : m_text) {
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    }
}

void CGString::TrimLeft()
{
    size_t first = 0;
    // The cast keeps bytes such as 0xA0 from turning negative where char is signed.
    while (first < m_text.size() && IsWhiteSpace(static_cast<unsigned char>(m_text[first])))
        ++first;
    m_text.erase(0, first);
}

void CGString::TrimRight()
{
    size_t length = m_text.size();
    while (length > 0 && IsWhiteSpace(static_cast<unsigned char>(m_text[length - 1])))
        --length;
    m_text.resize(length);
}
