/*
 * Lays out three neighbouring cells in a fixture client and checks which height PickHeight reports
 * as the map, statics and clip settings change. The cases share one client and differ only in the
 * global settings and the point asked for.
 */
#include "clientdata/mapblockcache.h"
#include "render/pickheight.h"
#include "support/installedclient.h"
#include "world/mapsettings.h"

#include <gtest/gtest.h>

namespace {

TEST(PickHeightTest, TheHighestSeenThingUnderTheClip)
{
    CClientFixture fixture;
    fixture.SetTerrain(10, 10, 1, 5);
    fixture.AddStatic(10, 10, 20, 30); // stored before the lower one
    fixture.AddStatic(10, 10, 21, 10);
    fixture.AddStatic(11, 10, 22, 60); // another cell of the block
    fixture.SetTerrain(11, 10, 1, -20);
    fixture.SetTerrain(12, 10, 1, 40); // terrain only
    CInstalledClient client(fixture);
    CMapSettings saved = g_MapSettings;

    struct Case
    {
        int x, y;
        bool map, statics;
        int clip;
        int expected;
        const char* why;
    };
    // Cell 10,10 holds terrain at 5 and statics at 30 and 10. With the clip at 29 the 30 drops out
    // and 10 wins; at 4 even the terrain is too high, and -127 stands for nothing seen.
    const Case cases[] = {
        {10, 10, true, true, 127, 30, "the highest static"},
        {10, 10, true, true, 29, 10, "a static above the clip is not seen"},
        {10, 10, true, true, 10, 10, "a static at the clip is seen"},
        {10, 10, true, true, 4, -127, "nothing at or below the clip"},
        {10, 10, true, false, 127, 5, "statics off: the terrain"},
        {10, 10, false, true, 20, 10, "terrain off: statics only"},
        {10, 10, false, false, 127, -127, "both off"},
        {11, 10, true, true, 50, -20, "the other cell's static is not this cell's"},
        {12, 10, true, true, 39, -127, "terrain above the clip"},
        {6144, 10, true, true, 127, -127, "off the map"},
        {-1, 10, true, true, 127, -127, "off the map"},
    };
    for (const Case& c : cases) {
        g_MapSettings.ShowMap = c.map;
        g_MapSettings.ShowStatics = c.statics;
        g_MapSettings.ClipZ = c.clip;
        EXPECT_EQ(PickHeight(CPointBase(c.x, c.y)), c.expected) << c.why << " at " << c.x << "," << c.y;
    }
    g_MapSettings = saved;
    // The cached blocks were read from this fixture's client, so they are purged before another
    // test can find them.
    PurgeMapBlocks(0);
}

} // namespace
