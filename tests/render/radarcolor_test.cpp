#include "clientdata/mapblockcache.h"
#include "render/cellcolors.h"
#include "render/drawmode.h"
#include "render/radarcolor.h"
#include "support/installedclient.h"

#include <gtest/gtest.h>

namespace {

// A newer client's radarcol.mul: 81,884 entries, so item ids up to 65,499 have a colour of their own.
constexpr int NEWER_RADAR_ENTRIES = 81884;

uint16_t ColourOf(uint32_t entry)
{
    return uint16_t(0x1000 + entry % 0x7000);
}

TEST(RadarColourTest, ItemsFrom0xC000OnTakeTheirOwnEntryAsFarAsTheTableGoes)
{
    CClientFixture fixture;
    for (uint32_t entry :
         {0u, 7u, 0x4000u + 0x10u, 0xFFFFu, 0x10000u, 0x10001u, uint32_t(NEWER_RADAR_ENTRIES - 1)})
        fixture.SetRadarColor(int(entry), ColourOf(entry));
    struct Case
    {
        uint16_t item;
        uint32_t entry; // 0 for none: past the table
    };
    const Case cases[] = {
        {0x10, 0x4010},    // a classic id
        {0xBFFF, 0xFFFF},  // the last entry below 16 bits
        {0xC000, 0x10000}, // not 0x0000, terrain 0's colour
        {0xC001, 0x10001}, // not terrain 1's
        {uint16_t(NEWER_RADAR_ENTRIES - 1 - 0x4000), uint32_t(NEWER_RADAR_ENTRIES - 1)}, // the last entry
        {uint16_t(NEWER_RADAR_ENTRIES - 0x4000), 0},                                     // one past the end
        {0xFFFF, 0},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
        fixture.AddStatic(i, 0, cases[i].item, 0);
    fixture.SetTerrain(7, 0, 7, 0);
    CInstalledClient client(fixture);

    CVornMapBlock* block = GetMapBlock(0, 0);
    ASSERT_NE(block, nullptr);
    const uint16_t mode = DRAW_TERRAIN | DRAW_STATICS | DRAW_RADARCOLOR;
    const uint16_t* colours = GetCellColors(*block, mode);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(colours[i], cases[i].entry ? ColourOf(cases[i].entry) : 0) << "item " << cases[i].item;
        EXPECT_EQ(ReadRadarColor(RADARCOL_ITEM_BASE + cases[i].item), colours[i]);
    }
    EXPECT_EQ(colours[7], ColourOf(7)); // terrain keeps its entry
    // Without radar colours the pixel is the index cut to 16 bits, as the false-colour view has it.
    const uint16_t* indices = GetCellColors(*block, DRAW_TERRAIN | DRAW_STATICS);
    EXPECT_EQ(indices[2], 0x0000);
    EXPECT_EQ(indices[1], 0xFFFF);
    EXPECT_EQ(ReadRadarColor(0xFFFFFFFFu), 0);
}

} // namespace
