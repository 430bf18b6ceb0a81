#include "world/ckeywordtable.h"

#include <cstring>

namespace {

unsigned char FoldChar(char text)
{
    auto ch = static_cast<unsigned char>(text);
    return ch >= 'A' && ch <= 'Z' ? static_cast<unsigned char>(ch - 'A' + 'a') : ch;
}

unsigned char FoldFirst(const char* text)
{
    return FoldChar(text[0]);
}

} // namespace

CKeywordTable::CKeywordTable(const char* const* table, int count) : m_table(table)
{
    for (int i = 0; i < count && i < MAX_ENTRIES; ++i) {
        uint32_t bit = uint32_t(1) << i;
        m_entries[FoldFirst(table[i])] |= bit;
        size_t length = std::strlen(table[i]);
        if (length < MAX_LENGTH)
            m_byLength[length] |= bit;
    }
}

int CKeywordTable::Find(const char* key) const
{
    uint32_t entries = m_entries[FoldFirst(key)];
    if (entries == 0)
        return -1;
    size_t length = std::strlen(key);
    if (length >= MAX_LENGTH)
        return -1;
    for (entries &= m_byLength[length]; entries != 0; entries &= entries - 1) {
        int index = __builtin_ctz(entries);
        // Same first letter and length: the rest decides.
        const char* keyword = m_table[index];
        size_t i = 1;
        while (i < length && FoldChar(key[i]) == FoldChar(keyword[i]))
            ++i;
        if (i >= length)
            return index;
    }
    return -1;
}
