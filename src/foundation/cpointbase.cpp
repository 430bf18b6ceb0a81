#include "foundation/cpointbase.h"

#include "foundation/mapconst.h"
#include "foundation/textutil.h"

#include <cstdio>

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

int CPointBase::ParseText(char* text)
{
    z = 0;
    map = 0;
    char* parts[4];
    int count = SplitArgs(text, parts, 4, " ,\t");
    if (count >= 4 && parts[3][0] >= '0' && parts[3][0] <= '9')
        map = static_cast<uint8_t>(ParseDecimal(parts[3]));
    if (count >= 3 && ((parts[2][0] >= '0' && parts[2][0] <= '9') || parts[2][0] == '-'))
        z = static_cast<int8_t>(ParseDecimal(parts[2]));
    if (count >= 2)
        y = static_cast<int16_t>(ParseDecimal(parts[1]));
    if (count >= 1)
        x = static_cast<int16_t>(ParseDecimal(parts[0]));
    return count;
}
