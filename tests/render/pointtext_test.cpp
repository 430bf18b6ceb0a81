/*
 * Checks that GetPointText gives plain coordinates or a sextant reading by the Sextant setting,
 * both into a caller's buffer and into a temporary.
 */
#include "render/pointtext.h"
#include "world/mapsettings.h"

#include <gtest/gtest.h>

#include <string>

TEST(PointTextTest, PlainAndSextantForms)
{
    struct Case
    {
        int x, y;
        bool sextant;
        const char* expected;
    };
    // Sextant readings count from 1323,1624, where both offsets are 0 and read N and W; one cell
    // further east is 4 minutes, one further south 5. The literals break after \xB0 because a
    // digit there would join the hex escape.
    const Case cases[] = {
        {1323, 1624, false, "1323,1624"},
        {1323, 1624, true,
         "0\xB0"
         "0'N 0\xB0"
         "0'W"},
        {1324, 1625, true,
         "0\xB0"
         "5'S 0\xB0"
         "4'E"},
        {0, 0, true,
         "142\xB0"
         "44'N 93\xB0"
         "1'W"},
        {6143, 4095, true,
         "217\xB0"
         "10'S 338\xB0"
         "54'E"}, // degrees are not wrapped at 180
        {1322, 1623, true,
         "0\xB0"
         "5'N 0\xB0"
         "4'W"},
    };
    for (const Case& c : cases) {
        CMapSettings saved = g_MapSettings;
        g_MapSettings.Sextant = c.sextant;
        char buffer[POINT_TEXT_SIZE];
        CPointMap point(c.x, c.y, 17); // z is never shown
        EXPECT_EQ(std::string(GetPointText(point, buffer)), c.expected);
        EXPECT_EQ(std::string(GetPointText(point)), c.expected) << "into a temporary string";
        g_MapSettings = saved;
    }
}
