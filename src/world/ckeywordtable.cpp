#include "world/ckeywordtable.h"

#include "foundation/textutil.h"

namespace {

unsigned char FoldFirst(const char* text)
{
    auto ch = static_cast<unsigned char>(text[0]);
    return ch >= 'A' && ch <= 'Z' ? static_cast<unsigned char>(ch - 'A' + 'a') : ch;
}

} // namespace

CKeywordTable::CKeywordTable(const char* const* table, int count) : m_table(table)
{
    for (int i = 0; i < count && i < MAX_ENTRIES; ++i)
        m_entries[FoldFirst(table[i])] |= uint32_t(1) << i;
}

int CKeywordTable::Find(const char* key) const
{
    for (uint32_t entries = m_entries[FoldFirst(key)]; entries != 0; entries &= entries - 1) {
        int index = __builtin_ctz(entries);
        if (CompareNoCase(key, m_table[index]) == 0)
            return index;
    }
    return -1;
}
