/*
 * Cuts, compares and converts 8-bit text, mostly in buffers the caller owns. SplitArgs calls
 * SplitToken on the remainder of the round before, and SplitToken in turn trims with
 * TrimWhiteSpace. The pointers these hand out, like the one from FileTitleOf, lead into the
 * caller's text and last no longer than it does. The keyword lookups share the two comparisons,
 * the sorted ones through one binary search. The state kept between calls is the ring of temporary
 * buffers, one ring for each thread.
 */
#include "foundation/textutil.h"

#include <cstring>

namespace {

constexpr int TEMP_STRING_COUNT = 8;

// Each thread has its own: a save composes its records on several threads.
thread_local char g_tempStrings[TEMP_STRING_COUNT][TEMP_STRING_SIZE];
thread_local int g_tempStringIndex = 0;

bool IsSeparator(unsigned char ch, const char* separators)
{
    // strchr also finds the NUL that ends the separator list, so without the first test the end of
    // the text would count as a separator.
    return ch != '\0' && std::strchr(separators, ch) != nullptr;
}

int FoldLower(unsigned char ch)
{
    return ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch;
}

int FoldUpper(unsigned char ch)
{
    return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch;
}

bool IsLetterOrDigit(int ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

// The key is the first argument of `compare`, so a negative result means the lower half. An empty
// table starts with high at -1 and falls through to -1; among equal entries, whichever the halving
// meets first is answered.
template <class Compare>
int BinarySearch(const char* key, const char* const* table, int count, Compare compare)
{
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        int middle = (low + high) / 2;
        int result = compare(key, table[middle]);
        if (result == 0)
            return middle;
        if (result < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

} // namespace

char* GetTempString()
{
    // The index moves before it is used, so the buffer handed out by the previous call is left
    // alone. The old text in the new buffer is not cleared.
    g_tempStringIndex = (g_tempStringIndex + 1) % TEMP_STRING_COUNT;
    return g_tempStrings[g_tempStringIndex];
}

const char* SkipWhiteSpace(const char* text)
{
    while (IsWhiteSpace(static_cast<unsigned char>(*text)))
        ++text;
    return text;
}

char* SkipWhiteSpace(char* text)
{
    return const_cast<char*>(SkipWhiteSpace(static_cast<const char*>(text)));
}

int TrimTrailingWhiteSpace(char* buffer, int length)
{
    while (length > 0 && IsWhiteSpace(static_cast<unsigned char>(buffer[length - 1])))
        --length;
    if (length < 0)
        length = 0;
    // The NUL lands at buffer[length] even when nothing was trimmed, so the buffer must hold one
    // byte more than the length passed in.
    buffer[length] = '\0';
    return length;
}

char* TrimWhiteSpace(char* text)
{
    text = SkipWhiteSpace(text);
    TrimTrailingWhiteSpace(text, static_cast<int>(std::strlen(text)));
    return text;
}

bool SplitToken(char* text, char*& rest, const char* separators)
{
    if (separators == nullptr)
        separators = "=, \t";

    // The token always starts where the buffer starts.
    char* start = SkipWhiteSpace(text);
    // The two ranges overlap, hence memmove; the extra 1 carries the NUL along.
    if (start != text)
        std::memmove(text, start, std::strlen(start) + 1);

    char* scan = text;
    while (*scan != '\0' && !IsSeparator(static_cast<unsigned char>(*scan), separators))
        ++scan;
    if (*scan == '\0') {
        rest = scan;
        return false;
    }

    // Noted before the NUL overwrites the character. "KEY = value" stops at the blank, then steps
    // over "=" and leaves "value". "a,,b" stops at the first comma and leaves ",b", whose own
    // split gives an empty token and "b".
    bool wasWhite = IsWhiteSpace(static_cast<unsigned char>(*scan));
    *scan++ = '\0';
    if (wasWhite) {
        // "KEY = value": white space around one other separator counts as one separator.
        scan = SkipWhiteSpace(scan);
        if (IsSeparator(static_cast<unsigned char>(*scan), separators))
            ++scan;
    }
    rest = TrimWhiteSpace(scan);
    return true;
}

int SplitArgs(char* text, char** args, int maxCount, const char* separators)
{
    int count = 0;
    if (text != nullptr && *text != '\0' && maxCount > 0) {
        args[0] = text;
        count = 1;
        // A failed split still writes its slot, which the loop below then sets to null. With two
        // slots, "1, 2, 3" becomes "1" and "2, 3".
        while (count < maxCount && SplitToken(args[count - 1], args[count], separators))
            ++count;
    }
    for (int i = count; i < maxCount; ++i)
        args[i] = nullptr;
    return count;
}

int CompareNoCase(const char* a, const char* b)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    for (;; ++pa, ++pb) {
        // Equal bytes are the common case and need no folding.
        if (*pa == *pb) {
            if (*pa == 0)
                return 0;
            continue;
        }
        int ca = FoldLower(*pa);
        int cb = FoldLower(*pb);
        if (ca != cb)
            return ca - cb;
    }
}

// Folds to upper case where CompareNoCase folds to lower, so "_" sorts after the letters here and
// before them there. A table sorted for one comparison may be out of order for the other.
int CompareKeywordHead(const char* text, const char* keyword)
{
    for (int i = 0;; ++i) {
        int ct = FoldUpper(static_cast<unsigned char>(text[i]));
        int ck = FoldUpper(static_cast<unsigned char>(keyword[i]));
        // The keyword is used up: "NAME=x" matches "NAME", while "NAMES" answers the "S", a
        // positive value that sends the binary search to later entries.
        if (ck == 0)
            return IsLetterOrDigit(ct) ? ct : 0;
        if (ct != ck)
            return static_cast<signed char>(ct) - static_cast<signed char>(ck);
    }
}

int FindKeyword(const char* key, const char* const* table, int count)
{
    for (int i = 0; i < count; ++i) {
        if (CompareNoCase(key, table[i]) == 0)
            return i;
    }
    return -1;
}

int FindKeywordSorted(const char* key, const char* const* table, int count)
{
    return BinarySearch(key, table, count, CompareNoCase);
}

int FindKeywordHeadSorted(const char* text, const char* const* table, int count)
{
    return BinarySearch(text, table, count, CompareKeywordHead);
}

uint32_t ParseHex(const char* text)
{
    if (text == nullptr)
        return 0;
    uint32_t value = 0;
    // The NUL is no digit and ends the loop. "1F" gives 1 * 16 + 15 = 31, "0x1F" gives 0 because
    // the "x" stops it, and of more than eight digits the last eight count.
    for (const char* p = SkipWhiteSpace(text);; ++p) {
        int digit = HexDigitValue(static_cast<unsigned char>(*p));
        if (digit < 0)
            return value;
        value = value * 16 + uint32_t(digit);
    }
}

int32_t ParseDecimal(const char* text)
{
    if (text == nullptr)
        return 0;
    // atoi skips the C library's white space, which does not include 0xA0.
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    uint32_t value = 0;
    while (*text >= '0' && *text <= '9')
        value = value * 10 + static_cast<uint32_t>(*text++ - '0');
    // Negating as unsigned keeps the lowest value defined: "-2147483648" arrives as 2147483648,
    // stays so, and converts to the smallest int32_t.
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

CGString MakeFilePath(const char* directory, const char* name)
{
    CGString path;
    if (directory != nullptr && *directory != '\0') {
        path = directory;
        // The test for an empty directory above is what keeps this index from being -1.
        char last = path.GetAt(path.GetLength() - 1);
        if (last != '\\' && last != '/')
            path += '/';
    }
    if (name != nullptr)
        path += name;
    if (path.GetLength() > MAX_FILE_PATH)
        path = path.Left(MAX_FILE_PATH);
    return path;
}

const char* FileTitleOf(const char* path)
{
    // A path that ends in a separator moves the title to the final NUL, so the answer is then an
    // empty text.
    const char* title = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/')
            title = p + 1;
    }
    return title;
}
