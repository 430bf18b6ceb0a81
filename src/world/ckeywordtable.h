// A keyword table indexed by the first letter and the length of its keywords: the answer of
// FindKeyword (and, for a sorted table, of FindKeywordSorted) with one or two comparisons instead of
// a walk or a search, since a key can only equal keywords of its own first letter and length. For tables of
// at most 32 entries, which every key table of the world model is.
#pragma once

#include <cstddef>
#include <cstdint>

class CKeywordTable
{
public:
    static constexpr int MAX_ENTRIES = 32;
    // Keywords are shorter than this.
    static constexpr size_t MAX_LENGTH = 32;

    CKeywordTable(const char* const* table, int count);

    // The first entry in table order that equals the key (whole word, without regard to case), or -1.
    int Find(const char* key) const;

private:
    const char* const* m_table;
    uint32_t m_entries[256] = {};         // folded first byte -> entries beginning with it, one bit each
    uint32_t m_byLength[MAX_LENGTH] = {}; // length -> entries of that length, one bit each
    char m_folded[MAX_ENTRIES][MAX_LENGTH] = {}; // the keywords with A-Z folded to a-z
};
