#include "world/ckeywordtable.h"

#include "foundation/textutil.h"

#include <cstring>

namespace {

unsigned char FoldFirst(const char* text)
{
    auto ch = static_cast<unsigned char>(text[0]);
    return ch >= 'A' && ch <= 'Z' ? static_cast<unsigned char>(ch - 'A' + 'a') : ch;
}

} // namespace

CKeywordTable::CKeywordTable(const char* const* table, int count) : m_table(table)
{
    for (int i = 0; i < count && i < MAX_ENTRIES; ++i) {
        m_entries[FoldFirst(table[i])] |= uint32_t(1) << i;
        m_lengths[i] = std::strlen(table[i]);
    }
}

int CKeywordTable::Find(const char* key) const
{
    uint32_t entries = m_entries[FoldFirst(key)];
    if (entries == 0)
        return -1;
    size_t length = std::strlen(key);
    for (; entries != 0; entries &= entries - 1) {
        int index = __builtin_ctz(entries);
        if (m_lengths[index] == length && CompareNoCase(key, m_table[index]) == 0)
            return index;
    }
    return -1;
}
