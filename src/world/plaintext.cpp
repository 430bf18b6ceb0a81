#include "world/plaintext.h"

#include "foundation/textutil.h"

#include <cstring>

namespace {

// Longest run of digits read directly: nine digits cannot overflow, whatever the sign.
constexpr int MAX_DIGITS = 9;

// Reads numbers joined by single commas, at most `maxCount`. The last of a point's four may not
// carry a sign (the general reader would not take it as the map plane). Answers the character
// after the last number, or null when the numbers do not have the plain form.
const char* ReadPlainNumbers(const char* text, int32_t* values, int maxCount, bool signedLast, int& count)
{
    count = 0;
    for (;;) {
        bool negative = *text == '-';
        if (negative) {
            if (count == maxCount - 1 && !signedLast)
                return nullptr;
            ++text;
        }
        int32_t value = 0;
        int digits = 0;
        while (*text >= '0' && *text <= '9') {
            if (++digits > MAX_DIGITS)
                return nullptr;
            value = value * 10 + (*text++ - '0');
        }
        if (digits == 0)
            return nullptr;
        values[count++] = negative ? -value : value;
        if (*text != ',')
            return text;
        if (count == maxCount)
            return nullptr;
        ++text;
    }
}

void SetPoint(CPointBase& point, const int32_t* values, int count)
{
    point.x = static_cast<int16_t>(values[0]);
    point.y = static_cast<int16_t>(values[1]);
    point.z = count >= 3 ? static_cast<int8_t>(values[2]) : 0;
    point.map = count == 4 ? static_cast<uint8_t>(values[3]) : 0;
}

} // namespace

int ParsePointText(CPointBase& point, char* text)
{
    int32_t values[4];
    int count = 0;
    const char* end = text ? ReadPlainNumbers(text, values, 4, false, count) : nullptr;
    if (end == nullptr || *end != '\0' || count < 2)
        return point.ParseText(text);
    SetPoint(point, values, count);
    return count;
}

int ParseRectText(CGRect& rect, const char* text)
{
    int32_t values[4];
    int count = 0;
    const char* end = text ? ReadPlainNumbers(text, values, 4, true, count) : nullptr;
    if (end == nullptr || *end != '\0' || count != 4)
        return rect.ParseText(text);
    rect.SetRect(values[0], values[1], values[2], values[3]);
    rect.Normalize();
    return 4;
}

bool ReadPlainTeleportLine(char* line, CPointBase& source, CPointBase& dest, std::string_view& name)
{
    int32_t from[4];
    int32_t to[4];
    int fromCount = 0;
    int toCount = 0;
    const char* end = ReadPlainNumbers(line, from, 4, false, fromCount);
    if (end == nullptr || *end != '=' || fromCount < 2)
        return false;
    end = ReadPlainNumbers(end + 1, to, 4, false, toCount);
    if (end == nullptr || (*end != '=' && *end != '\0') || toCount < 2)
        return false;
    SetPoint(source, from, fromCount);
    SetPoint(dest, to, toCount);
    name = {};
    if (*end == '=') {
        // As TrimWhiteSpace, keeping the length it finds.
        char* first = SkipWhiteSpace(line + (end - line) + 1);
        name = std::string_view(
            first, static_cast<size_t>(TrimTrailingWhiteSpace(first, static_cast<int>(std::strlen(first)))));
    }
    return true;
}
