/*
 * Writes a map point as plain coordinates or as a sextant reading, into the caller's buffer or a
 * temporary string.
 */
#include "render/pointtext.h"

#include "foundation/scriptcodepage.h"
#include "foundation/textutil.h"
#include "world/mapsettings.h"

#include <cstdio>
#include <cstdlib>

const char* GetPointText(const CPointMap& point, char* buffer)
{
    if (buffer == nullptr)
        buffer = GetTempString();
    if (g_MapSettings.Sextant)
        return FormatSextant(point, buffer);
    std::snprintf(buffer, POINT_TEXT_SIZE, "%d,%d", point.x, point.y);
    return buffer;
}

const char* FormatSextant(const CPointMap& point, char* buffer)
{
    int dy = point.y - SEXTANT_CENTER_Y;
    int dx = point.x - SEXTANT_CENTER_X;
    // A full circle is 360 * 60 = 21600 minutes over 4096 rows, so 100 rows give 527 minutes, or 8
    // degrees 47. The distance is taken without its sign, which only picks the letter; the centre
    // itself reads N and W.
    int latitude = std::abs(dy) * 21600 / 4096;
    int longitude = std::abs(dx) * 21600 / 5120;
    // The degree sign as the code page of the program's text has it: 0xB0 in the Windows ones.
    const int degree = UnicodeToScript(u'\u00B0');
    const char sign = static_cast<char>(degree < 0 ? 0xB0 : degree);
    std::snprintf(buffer, POINT_TEXT_SIZE, "%d%c%d'%c %d%c%d'%c", latitude / 60, sign, latitude % 60,
                  dy <= 0 ? 'N' : 'S', longitude / 60, sign, longitude % 60, dx <= 0 ? 'W' : 'E');
    return buffer;
}
