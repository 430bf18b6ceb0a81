#include "foundation/cpointbase.h"

#include "foundation/mapconst.h"
#include "foundation/textutil.h"

#include <algorithm>
#include <cstdio>
#include <string>

void CPointBase::InitInvalid()
{
    x = -1;
    y = -1;
    z = 0;
    map = 0;
}

bool CPointBase::IsValid() const
{
    return x >= 0 && x < MAP_SIZE_X && y >= 0 && y < MAP_SIZE_Y && z > -MAP_SIZE_Z && z < MAP_SIZE_Z;
}

const char* CPointBase::FormatText() const
{
    char* text = GetTempString();
    if (map != 0)
        std::snprintf(text, TEMP_STRING_SIZE, "%d,%d,%d,%u", x, y, z, static_cast<unsigned>(map));
    else if (z != 0)
        std::snprintf(text, TEMP_STRING_SIZE, "%d,%d,%d", x, y, z);
    else
        std::snprintf(text, TEMP_STRING_SIZE, "%d,%d", x, y);
    return text;
}

namespace {

// Whether ParseText reads a part that starts with `first` as part `index`: x and y always, z and
// the plane only when they start as numbers.
bool ReadsPart(int index, char first)
{
    bool digit = first >= '0' && first <= '9';
    return index < 2 || digit || (index == 2 && first == '-');
}

// The field of part `index` when the number ParseDecimal reads from it, before ParseText cuts it,
// lies outside what the field holds; else 0.
unsigned JudgePart(int index, std::string_view part)
{
    struct CRange
    {
        int64_t low, high;
        unsigned field;
    };
    static constexpr CRange RANGES[4] = {{INT16_MIN, INT16_MAX, CPointBase::FIELD_X},
                                         {INT16_MIN, INT16_MAX, CPointBase::FIELD_Y},
                                         {INT8_MIN, INT8_MAX, CPointBase::FIELD_Z},
                                         {0, UINT8_MAX, CPointBase::FIELD_MAP}};
    if (!ReadsPart(index, part.empty() ? '\0' : part.front()))
        return 0;
    size_t at = 0;
    while (at < part.size() && (part[at] == ' ' || (part[at] >= '\t' && part[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < part.size() && (part[at] == '+' || part[at] == '-'))
        negative = part[at++] == '-';
    // Held at a bound far beyond every field, and beyond the 32 bits ParseDecimal wraps at.
    constexpr int64_t BOUND = int64_t(1) << 40;
    int64_t value = 0;
    for (; at < part.size() && part[at] >= '0' && part[at] <= '9'; ++at)
        value = std::min(BOUND, value * 10 + (part[at] - '0'));
    value = negative ? -value : value;
    return value < RANGES[index].low || value > RANGES[index].high ? RANGES[index].field : 0;
}

} // namespace

int CPointBase::ParseText(char* text)
{
    z = 0;
    map = 0;
    char* parts[4];
    int count = SplitArgs(text, parts, 4, " ,\t");
    if (count >= 4 && ReadsPart(3, parts[3][0]))
        map = static_cast<uint8_t>(ParseDecimal(parts[3]));
    if (count >= 3 && ReadsPart(2, parts[2][0]))
        z = static_cast<int8_t>(ParseDecimal(parts[2]));
    if (count >= 2)
        y = static_cast<int16_t>(ParseDecimal(parts[1]));
    if (count >= 1)
        x = static_cast<int16_t>(ParseDecimal(parts[0]));
    return count;
}

unsigned CPointBase::FindFieldsOutOfRange(std::string_view text)
{
    unsigned fields = 0;
    bool plain = std::all_of(text.begin(), text.end(),
                             [](char ch) { return (ch >= '0' && ch <= '9') || ch == ',' || ch == '-'; });
    if (plain) {
        // Numbers and commas alone, as most points are written, split at each comma (the last part
        // takes the rest): they are judged where they lie, without the general split.
        for (int index = 0; index < 4 && !text.empty(); ++index) {
            size_t comma = index < 3 ? text.find(',') : std::string_view::npos;
            fields |= JudgePart(index, text.substr(0, comma));
            if (comma == std::string_view::npos)
                break;
            text.remove_prefix(comma + 1);
            if (text.empty())
                fields |= JudgePart(index + 1, text);
        }
        return fields;
    }
    std::string copy(text);
    char* parts[4];
    int count = SplitArgs(copy.data(), parts, 4, " ,\t");
    for (int index = 0; index < count; ++index)
        fields |= JudgePart(index, parts[index]);
    return fields;
}
