/*
 * Finds a keyword by intersecting two bit masks, one for the first letter and one for the length,
 * and comparing text only for the entries left. The constructor fills both masks and the folded
 * copies, with bit i standing for table entry i. Find then reads them without changing anything.
 */
#include "world/ckeywordtable.h"

#include <array>
#include <cstring>

namespace {

// A-Z folded to a-z, every other byte kept: the folding of CompareNoCase.
constexpr std::array<unsigned char, 256> MakeFoldTable()
{
    std::array<unsigned char, 256> table{};
    for (int ch = 0; ch < 256; ++ch)
        table[static_cast<size_t>(ch)] =
            static_cast<unsigned char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    return table;
}

constexpr std::array<unsigned char, 256> s_fold = MakeFoldTable();

unsigned char FoldChar(char text)
{
    return s_fold[static_cast<unsigned char>(text)];
}

} // namespace

CKeywordTable::CKeywordTable(const char* const* table, int count) : m_table(table)
{
    // Stopping at MAX_ENTRIES keeps the shift within the 32 bits of a mask.
    for (int i = 0; i < count && i < MAX_ENTRIES; ++i) {
        uint32_t bit = uint32_t(1) << i;
        m_entries[FoldChar(table[i][0])] |= bit;
        size_t length = std::strlen(table[i]);
        // A longer keyword gets no length bit, so Find never answers it.
        if (length < MAX_LENGTH) {
            m_byLength[length] |= bit;
            for (size_t j = 0; j < length; ++j)
                m_folded[i][j] = static_cast<char>(FoldChar(table[i][j]));
        }
    }
}

int CKeywordTable::Find(const char* key) const
{
    uint32_t entries = m_entries[FoldChar(key[0])];
    if (entries == 0)
        return -1;
    size_t length = 0;
    while (length < MAX_LENGTH && key[length] != '\0')
        ++length;
    if (length >= MAX_LENGTH)
        return -1;
    // For the table AREA, LOCATION, MOONGATES, ROOM, the key "room" has letter mask 1000 and
    // length mask 1001, leaving bit 3. The lowest bit is taken first and then cleared, which keeps
    // table order.
    for (entries &= m_byLength[length]; entries != 0; entries &= entries - 1) {
        int index = __builtin_ctz(entries);
        // Same first letter and length: the rest decides.
        const char* keyword = m_folded[index];
        size_t i = 1;
        while (i < length && static_cast<char>(FoldChar(key[i])) == keyword[i])
            ++i;
        if (i >= length)
            return index;
    }
    return -1;
}
