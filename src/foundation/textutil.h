// Text helpers shared by the script reader, the expression evaluator and the point and rectangle
// parsers. Text is 8-bit and split in place; apart from MakeFilePath nothing here allocates.
#pragma once

#include "foundation/cgstring.h"

#include <cstdint>

// Size of each buffer of the temporary text ring.
inline constexpr int TEMP_STRING_SIZE = 4096;
// Longest path MakeFilePath produces (characters, without the NUL).
inline constexpr int MAX_FILE_PATH = 259;

// The next of the calling thread's 8 buffers of TEMP_STRING_SIZE bytes. A buffer stays valid until 8 more
// calls have been made, so callers format into it at once and use the text soon.
char* GetTempString();

// Space, tab, line feed, vertical tab, form feed, carriage return and the no-break space 0xA0.
inline bool IsWhiteSpace(unsigned char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r') || ch == 0xA0;
}

// First character that is not white space (the terminating NUL if there is none).
const char* SkipWhiteSpace(const char* text);
char* SkipWhiteSpace(char* text);

// Walks back from `length` over white space, writes a NUL after the last other character and
// returns the number of characters kept.
int TrimTrailingWhiteSpace(char* buffer, int length);

// Skips leading white space and cuts trailing white space in place; returns the first kept character.
char* TrimWhiteSpace(char* text);

// Splits off the first token in place: the token is moved to the start of `text` and ends in a NUL,
// `rest` receives the trimmed remainder. Separators default to "=, \t". Returns false (rest empty)
// when the text holds no separator.
bool SplitToken(char* text, char*& rest, const char* separators = nullptr);

// Splits a list in place into at most `maxCount` parts; the last part keeps the unsplit remainder.
// Slots from the count on are set to null. Returns the count (0 for a null or empty text).
int SplitArgs(char* text, char** args, int maxCount, const char* separators = nullptr);

// Case-insensitive comparison of two whole texts (A-Z folded to a-z, bytes compared unsigned).
int CompareNoCase(const char* a, const char* b);

// Compares a text with a keyword that may stand at its head: 0 when the keyword matches and the
// text goes on with neither a letter nor a digit.
int CompareKeywordHead(const char* text, const char* keyword);

// Keyword table lookups; each answers the entry index or -1. The sorted ones need a table in
// ascending order under the comparison they use.
int FindKeyword(const char* key, const char* const* table, int count);
int FindKeywordSorted(const char* key, const char* const* table, int count);
int FindKeywordHeadSorted(const char* text, const char* const* table, int count);

// The value of one hexadecimal digit (either case), or -1 for any other character. From a table,
// inline: the number readers ask it for every digit, and digits and letters mixed would keep
// mispredicting the comparisons.
inline constexpr struct CHexDigitTable
{
    signed char values[256];
    constexpr CHexDigitTable() : values()
    {
        for (int ch = 0; ch < 256; ++ch)
            values[ch] = static_cast<signed char>(ch >= '0' && ch <= '9'   ? ch - '0'
                                                  : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                  : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                                                           : -1);
    }
} k_hexDigits;

inline int HexDigitValue(unsigned char ch)
{
    return k_hexDigits.values[ch];
}
// Hexadecimal digits after leading white space, in 32-bit wrap-around arithmetic; 0 for null text.
uint32_t ParseHex(const char* text);

// Decimal number as the C library's atoi reads it (leading white space, optional sign, digits),
// but in 32-bit wrap-around arithmetic so that no text overflows.
int32_t ParseDecimal(const char* text);

// Joins a directory and a file name with "/" unless the directory already ends in "\" or "/".
// The result is cut to MAX_FILE_PATH characters.
CGString MakeFilePath(const char* directory, const char* name = nullptr);

// First character after the last "\" or "/" of the path (the whole path if there is none).
const char* FileTitleOf(const char* path);
