#include "clientdata/clientsource.h"
#include "clientdata/mapblockcache.h"
#include "clientdata/tickcount.h"
#include "render/cellcolors.h"
#include "render/drawmode.h"
#include "render/mapimage.h"
#include "render/mapimagefill.h"
#include "render/radarcolor.h"
#include "support/installedclient.h"
#include "world/mapsettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// Radar colours of the fixture: entry 0 (nothing seen) is not black, so black always means "no
// block" or "nothing drawn".
constexpr uint16_t NOTHING_COLOR = 0x0421;
uint16_t TerrainColor(int tile)
{
    return uint16_t(0x1000 + tile);
}
uint16_t ItemColor(int tile)
{
    return uint16_t(0x2000 + tile);
}

// Blocks of the fixture world, by their north-west cell.
constexpr int CLIP_BLOCK_X = 8, CLIP_BLOCK_Y = 8;      // the visibility cases, row y 8
constexpr int RING_BLOCK_X = 24, RING_BLOCK_Y = 8;     // one static on (26, 9)
constexpr int PLAIN_BLOCK_X = 32, PLAIN_BLOCK_Y = 8;   // terrain only
constexpr int BROKEN_BLOCK_X = 40, BROKEN_BLOCK_Y = 8; // statics entry beyond the end of statics0.mul
// Far from the others: a block whose terrain has a patch, one whose statics have one, one with more
// statics than a block may have.
constexpr int PATCHED_BLOCK_X = 400, PATCHED_BLOCK_Y = 200;
constexpr int OVERSIZED_BLOCK_X = 416, OVERSIZED_BLOCK_Y = 200;

class FillMapImageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CClientFixture fixture;
        fixture.SetRadarColor(0, NOTHING_COLOR);
        for (int tile = 1; tile < 8; ++tile)
            fixture.SetRadarColor(tile, TerrainColor(tile));
        for (int tile = 10; tile < 20; ++tile)
            fixture.SetRadarColor(RADARCOL_ITEM_BASE + tile, ItemColor(tile));

        // Row y 8 of the clip block, one case per cell.
        fixture.SetTerrain(8, 8, 1, 5); // a static below the terrain, under the clip
        fixture.AddStatic(8, 8, 10, -5);
        fixture.SetTerrain(9, 8, 2, 5);  // terrain only
        fixture.SetTerrain(10, 8, 3, 0); // a static level with the terrain
        fixture.AddStatic(10, 8, 11, 0);
        fixture.SetTerrain(11, 8, 1, 0); // two statics of equal height
        fixture.AddStatic(11, 8, 12, 10);
        fixture.AddStatic(11, 8, 13, 10);
        fixture.SetTerrain(12, 8, 1, 0); // a high static stored before a lower one
        fixture.AddStatic(12, 8, 14, 20);
        fixture.AddStatic(12, 8, 15, 10);
        fixture.SetTerrain(13, 8, 4, -10); // a record whose cell lies outside the block
        fixture.Statics(MulBlockNumber(1, 1)).push_back(CMulStatic{16, 9, 5, 50, 0});
        fixture.SetTerrain(14, 8, 3, 0); // a static of tile 3, like the terrain of cell (10, 8)
        fixture.AddStatic(14, 8, 3, 0);

        fixture.AddStatic(26, 9, 17, 0);
        fixture.SetTerrain(33, 9, 5, 0);
        fixture.SetTerrain(BROKEN_BLOCK_X, BROKEN_BLOCK_Y, 6, 0);
        fixture.SetIndexEntry(MulBlockNumber(5, 1), CMulIndexEntry{0x7FFFFF00, 14, 0});

        fixture.SetTerrain(PATCHED_BLOCK_X, PATCHED_BLOCK_Y, 1, 0);
        CMulMapRecord patched;
        patched.At(0, 0) = CMulCell{6, 0};
        fixture.AddMapPatch(PATCHED_BLOCK_X / 8, PATCHED_BLOCK_Y / 8, patched);
        fixture.AddStatic(PATCHED_BLOCK_X + 9, PATCHED_BLOCK_Y, 18, 0);
        fixture.AddStaticsPatch(MulBlockNumber(PATCHED_BLOCK_X / 8 + 1, PATCHED_BLOCK_Y / 8),
                                {CMulStatic{19, 1, 0, 5, 0}});
        // Next to them a block whose terrain has a patch and whose statics are those of staidx0.mul,
        // and two with a broken index entry: one whose terrain has a patch (a failed block), one
        // whose statics have one (read from it), with tile ids past the end of radarcol.mul.
        fixture.AddStatic(PATCHED_BLOCK_X + 2, PATCHED_BLOCK_Y + 1, 17, 0);
        const CMulIndexEntry broken{0x7FFFFF00, 14, 0};
        fixture.SetIndexEntry(MulBlockNumber(PATCHED_BLOCK_X / 8 + 3, PATCHED_BLOCK_Y / 8), broken);
        fixture.AddMapPatch(PATCHED_BLOCK_X / 8 + 3, PATCHED_BLOCK_Y / 8, patched);
        fixture.SetTerrain(PATCHED_BLOCK_X + 32, PATCHED_BLOCK_Y, 0x9000, 0);
        fixture.SetIndexEntry(MulBlockNumber(PATCHED_BLOCK_X / 8 + 4, PATCHED_BLOCK_Y / 8), broken);
        fixture.AddStaticsPatch(MulBlockNumber(PATCHED_BLOCK_X / 8 + 4, PATCHED_BLOCK_Y / 8),
                                {CMulStatic{0x7000, 2, 2, 5, 0}, CMulStatic{12, 3, 3, 5, 0}});
        // Two index entries that say their statics lie in verdata.mul: past its end (a failed block)
        // and at its start.
        fixture.SetIndexEntry(MulBlockNumber(PATCHED_BLOCK_X / 8 - 3, PATCHED_BLOCK_Y / 8 - 1),
                              CMulIndexEntry{0x7FFFFF00, 0x80000000u | 7, 0});
        fixture.SetIndexEntry(MulBlockNumber(PATCHED_BLOCK_X / 8 - 2, PATCHED_BLOCK_Y / 8 - 1),
                              CMulIndexEntry{0, 0x80000000u | 7, 0});
        // 70,000 bytes of statics, which the file holds: still no real block has that many.
        fixture.Statics(MulBlockNumber(OVERSIZED_BLOCK_X / 8, OVERSIZED_BLOCK_Y / 8))
            .assign(10000, CMulStatic{12, 3, 3, 0, 0});
        s_client = std::make_unique<CInstalledClient>(fixture);
    }
    static void TearDownTestSuite() { s_client.reset(); }

    void SetUp() override
    {
        PurgeMapBlocks(0);
        g_MapSettings = CMapSettings();
    }
    void TearDown() override { g_MapSettings = CMapSettings(); }

    static std::unique_ptr<CInstalledClient> s_client;
};

std::unique_ptr<CInstalledClient> FillMapImageTest::s_client;

// The image of a view at (originX, originY) of width x height cells, filled for its whole window.
struct CFilledView
{
    int originX;
    int originY;
    CGRect cells;
    int rowPixels = 0;
    CMapImage image;

    CFilledView(int x, int y, int width, int height, CGRect dirty = CGRect()) : originX(x), originY(y)
    {
        image.Reallocate(width, height);
        cells = dirty.IsValid()
                    ? dirty
                    : CGRect(0, 0, width * g_MapSettings.Zoom / 32, height * g_MapSettings.Zoom / 32);
        int rowBytes =
            FillMapImage(cells, image.GetPixels(), image.GetCapacity(), originX, originY, width, height);
        rowPixels = rowBytes / 2;
    }
    // The pixel of map cell (x, y).
    uint16_t At(int x, int y) const
    {
        int px = x - originX - cells.left;
        int py = y - originY - cells.top;
        EXPECT_TRUE(px >= 0 && px < cells.GetWidth() && py >= 0 && py < cells.GetHeight())
            << "cell " << x << "," << y << " was not filled";
        return image.GetPixels()[py * rowPixels + px];
    }
};

} // namespace

TEST_F(FillMapImageTest, TheHighestThingAtOrBelowTheClipIsSeen)
{
    struct Case
    {
        int clip;
        int x;
        uint16_t expected;
        const char* why;
    };
    const Case cases[] = {
        {0, 8, ItemColor(10), "terrain above the clip, a static below it"},
        {127, 8, TerrainColor(1), "a static under the terrain stays hidden"},
        {0, 9, NOTHING_COLOR, "terrain above the clip and no static: radar entry 0"},
        {127, 9, TerrainColor(2), "plain terrain"},
        {127, 10, ItemColor(11), "a static level with the terrain covers it"},
        {127, 11, ItemColor(13), "of two statics of equal height the later one"},
        {0, 11, TerrainColor(1), "statics above the clip are not seen"},
        {127, 12, ItemColor(14), "the highest static, although stored first"},
        {15, 12, ItemColor(15), "the highest static at or below the clip"},
        {10, 12, ItemColor(15), "a static exactly at the clip is seen"},
        {-10, 13, TerrainColor(4), "a record outside its block is skipped; terrain at the clip"},
        {-11, 13, NOTHING_COLOR, "terrain just above the clip"},
    };
    for (const Case& c : cases) {
        g_MapSettings.ClipZ = c.clip;
        CFilledView view(0, 0, 64, 32);
        EXPECT_EQ(view.At(c.x, 8), c.expected) << c.why << " (clip " << c.clip << ")";
    }
}

TEST_F(FillMapImageTest, LayersAndFalseColours)
{
    struct Case
    {
        bool map, statics, color;
        int x;
        uint16_t expected;
    };
    const Case cases[] = {
        {false, true, true, 9, NOTHING_COLOR}, // no terrain drawn: radar entry 0 where no static stands
        {false, true, true, 8, ItemColor(10)}, // statics drawn without terrain, also under it
        {true, false, true, 10, TerrainColor(3)},
        {true, true, false, 10, 0x4000 + 11}, // tile indices shown as colours
        {true, true, false, 9, 2},
        {true, false, false, 14, 3},     // terrain tile 3 is the value 3 ...
        {true, true, false, 14, 0x4003}, // ... and a static of tile 3 is 0x4003
    };
    for (const Case& c : cases) {
        g_MapSettings.ShowMap = c.map;
        g_MapSettings.ShowStatics = c.statics;
        g_MapSettings.ShowColor = c.color;
        CFilledView view(0, 0, 64, 32);
        EXPECT_EQ(view.At(c.x, 8), c.expected)
            << "map " << c.map << " statics " << c.statics << " color " << c.color << " x " << c.x;
    }
}

TEST_F(FillMapImageTest, NoLayerMeansABlackImageWithoutLoadingBlocks)
{
    g_MapSettings.ShowMap = false;
    g_MapSettings.ShowStatics = false;
    CMapImage image;
    ASSERT_TRUE(image.Reallocate(64, 32));
    std::fill(image.GetPixels(), image.GetPixels() + image.GetCapacity() / 2, uint16_t(0x7777));
    CGRect dirty(0, 0, 64, 32);
    FillMapImage(dirty, image.GetPixels(), image.GetCapacity(), 0, 0, 64, 32);
    for (uint32_t i = 0; i < image.GetCapacity() / 2; ++i)
        ASSERT_EQ(image.GetPixels()[i], 0) << "pixel " << i;
    EXPECT_EQ(g_MapBlockCache.GetBlockCount(), 0);
}

TEST_F(FillMapImageTest, StaticBlockRingMarksBlocksWithStatics)
{
    g_MapSettings.ShowStaticBlocks = true;
    CFilledView view(0, 0, 64, 32);
    int ringCells = 0;
    for (int cy = 0; cy < 8; ++cy) {
        for (int cx = 0; cx < 8; ++cx) {
            bool ring = IsStaticBlockRingCell(cx, cy);
            ringCells += ring;
            // The static at (26, 9) is cell (2, 1): on the ring, which covers it.
            uint16_t expected = ring ? STATIC_BLOCK_COLOR : NOTHING_COLOR;
            EXPECT_EQ(view.At(RING_BLOCK_X + cx, RING_BLOCK_Y + cy), expected) << cx << "," << cy;
            // A block without statics has no ring.
            EXPECT_NE(view.At(PLAIN_BLOCK_X + cx, PLAIN_BLOCK_Y + cy), STATIC_BLOCK_COLOR);
        }
    }
    EXPECT_EQ(ringCells, 20);

    g_MapSettings.ShowStaticBlocks = false;
    CFilledView plain(0, 0, 64, 32);
    EXPECT_EQ(plain.At(RING_BLOCK_X + 2, RING_BLOCK_Y + 1), ItemColor(17));
    EXPECT_EQ(plain.At(RING_BLOCK_X + 1, RING_BLOCK_Y + 1), NOTHING_COLOR);
}

TEST_F(FillMapImageTest, MissingBlocksAreBlack)
{
    // A block whose statics cannot be read is black, while its neighbours are drawn.
    CFilledView view(0, 0, 64, 32);
    for (int cy = 0; cy < 8; ++cy)
        for (int cx = 0; cx < 8; ++cx)
            ASSERT_EQ(view.At(BROKEN_BLOCK_X + cx, BROKEN_BLOCK_Y + cy), 0) << cx << "," << cy;
    EXPECT_EQ(view.At(BROKEN_BLOCK_X - 1, BROKEN_BLOCK_Y), NOTHING_COLOR);
    EXPECT_EQ(view.At(BROKEN_BLOCK_X + 8, BROKEN_BLOCK_Y), NOTHING_COLOR);

    // Cells east of x 6143 and south of y 4095 inside the view are black.
    CFilledView corner(6136, 4088, 16, 16);
    EXPECT_EQ(corner.At(6143, 4095), NOTHING_COLOR);
    EXPECT_EQ(corner.At(6144, 4088), 0);
    EXPECT_EQ(corner.At(6136, 4096), 0);
    EXPECT_EQ(corner.At(6151, 4103), 0);
}

TEST_F(FillMapImageTest, DirtyPixelsBecomeWholeBlocksWithAMargin)
{
    struct Case
    {
        int zoom;
        CGRect dirty;
        int viewWidth, viewHeight;
        CGRect expected; // left, top, right, bottom in cells of the view
    };
    const Case cases[] = {
        {64, CGRect(100, 100, 120, 130), 200, 200, CGRect(40, 40, 40 + 32, 40 + 40)},
        {32, CGRect(0, 0, 1, 1), 200, 200, CGRect(0, 0, 16, 16)}, // no margin before the origin
        // The size is cut to the view's size, not to what remains of the view: a part at the right edge
        // reaches past it.
        {32, CGRect(150, 0, 160, 20), 160, 24, CGRect(136, 0, 168, 24)},
        {48, CGRect(30, 30, 31, 31), 200, 200, CGRect(8, 8, 32, 32)},
    };
    for (const Case& c : cases) {
        g_MapSettings.Zoom = c.zoom;
        CMapImage image;
        ASSERT_TRUE(image.Reallocate(c.viewWidth, c.viewHeight));
        CGRect cells = c.dirty;
        int rowBytes =
            FillMapImage(cells, image.GetPixels(), image.GetCapacity(), 0, 0, c.viewWidth, c.viewHeight);
        EXPECT_EQ(cells, c.expected) << "zoom " << c.zoom << " dirty " << c.dirty.FormatText() << " gave "
                                     << cells.FormatText();
        EXPECT_EQ(rowBytes, cells.GetWidth() * 2);
    }
}

TEST_F(FillMapImageTest, FilledPartLiesAtTheStartOfTheImage)
{
    // Dirty pixel column 40 at zoom 32: cells 32 to 55 of the view, rows of 24 pixels from the
    // image's first byte.
    CFilledView view(0, 0, 64, 32, CGRect(40, 0, 41, 1));
    ASSERT_EQ(view.cells, CGRect(32, 0, 56, 16));
    EXPECT_EQ(view.rowPixels, 24);
    EXPECT_EQ(view.image.GetPixels()[9 * 24 + 1], TerrainColor(5)); // cell (33, 9)
}

TEST_F(FillMapImageTest, CellColoursAreCachedByDrawMode)
{
    FreezeTickCount(5000);
    CVornMapBlock* block = GetMapBlock(CLIP_BLOCK_X, CLIP_BLOCK_Y);
    ASSERT_NE(block, nullptr);
    uint16_t mode = DRAW_TERRAIN | DRAW_STATICS | DRAW_RADARCOLOR | 127;
    FreezeTickCount(6000);
    const uint16_t* values = GetCellColors(*block, mode);
    EXPECT_EQ(block->m_dwLastAccess, 6000u);
    EXPECT_EQ(block->m_wColorKey, mode);
    EXPECT_EQ(values[0], TerrainColor(1));

    // The same mode hands back what was made, untouched; another mode remakes the values.
    block->m_wCellColors[0] = 0x1234;
    FreezeTickCount(7000);
    EXPECT_EQ(GetCellColors(*block, mode)[0], 0x1234);
    EXPECT_EQ(block->m_dwLastAccess, 7000u);
    uint16_t clipped = DRAW_TERRAIN | DRAW_STATICS | DRAW_RADARCOLOR | 0;
    EXPECT_EQ(GetCellColors(*block, clipped)[0], ItemColor(10));
    EXPECT_EQ(block->m_wColorKey, clipped);
}

TEST_F(FillMapImageTest, ClipChangeRemakesTheBlocksOnScreen)
{
    CFilledView before(0, 0, 64, 32);
    EXPECT_EQ(before.At(8, 8), TerrainColor(1));
    g_MapSettings.ClipZ = 0;
    // A block drawn first that already holds the new mode's values does not spare the others.
    GetCellColors(*GetMapBlock(0, 0), GetDrawMode(g_MapSettings));
    CFilledView after(0, 0, 64, 32);
    EXPECT_EQ(after.At(8, 8), ItemColor(10));
    EXPECT_EQ(GetMapBlock(8, 8)->m_wColorKey, GetDrawMode(g_MapSettings));
}

TEST_F(FillMapImageTest, RadarColourReads)
{
    EXPECT_EQ(ReadRadarColor(0), NOTHING_COLOR);
    EXPECT_EQ(ReadRadarColor(RADARCOL_ITEM_BASE + 12), ItemColor(12));
    EXPECT_EQ(ReadRadarColor(0x7FFF), 0); // the last entry, written as 0
    // radarcol.mul holds 0x8000 entries: anything past them cannot be read and is black.
    EXPECT_EQ(ReadRadarColor(0x8000), 0);
    EXPECT_EQ(ReadRadarColor(0xFFFF), 0);
}

TEST_F(FillMapImageTest, FillDatesEveryBlockItDraws)
{
    // Some blocks cached beforehand, out of order and across sector edges; the rest load on the way.
    // The view starts left of and above the world and spans several sectors.
    const std::set<std::pair<int, int>> cached = {{120, 56}, {0, 0}, {64, 8}, {72, 64}, {8, 8}, {56, 120}};
    FreezeTickCount(1000);
    for (auto [x, y] : cached)
        GetMapBlock(x, y);
    FreezeTickCount(4242);
    CFilledView view(-16, -24, 160, 160);
    ASSERT_EQ(view.cells, CGRect(0, 0, 160, 160));
    FreezeTickCount(9999);
    for (int y = 0; y < 136; y += 8) {
        for (int x = 0; x < 136; x += 8) {
            // Looked up without dating it anew.
            const CVornMapBlock* block =
                g_MapBlockCache.GetSectorBlocks((y / 64) * 96 + x / 64).FindBlock(x, y);
            if (x == BROKEN_BLOCK_X && y == BROKEN_BLOCK_Y) {
                EXPECT_EQ(block, nullptr);
                EXPECT_EQ(view.At(x + 1, y), 0); // a block that cannot be read is black
                continue;
            }
            ASSERT_NE(block, nullptr) << x << "," << y;
            EXPECT_EQ(block->m_dwLastAccess, 4242u) << x << "," << y;
            EXPECT_EQ(block->m_wColorKey, GetDrawMode(g_MapSettings)) << x << "," << y;
        }
    }
    EXPECT_EQ(view.At(8, 8), TerrainColor(1));
    EXPECT_EQ(view.At(33, 9), TerrainColor(5));
    EXPECT_EQ(view.At(-1, 0), 0); // off the world
    EXPECT_EQ(view.At(0, -1), 0);
}

TEST_F(FillMapImageTest, BandFillDrawsWhatTheViewFillDraws)
{
    struct CSettingsCase
    {
        const char* name;
        void (*set)(CMapSettings&);
    };
    const CSettingsCase settings[] = {
        {"default", [](CMapSettings&) {}},
        {"terrain in colour", [](CMapSettings& s) { s.ShowStatics = false; }},
        {"statics only", [](CMapSettings& s) { s.ShowMap = false; }},
        {"tile numbers", [](CMapSettings& s) { s.ShowColor = false; }},
        {"terrain numbers", [](CMapSettings& s) { s.ShowColor = s.ShowStatics = false; }},
        {"clip 0 and the ring", [](CMapSettings& s) { s.ClipZ = 0, s.ShowStaticBlocks = true; }},
        {"terrain and the ring", [](CMapSettings& s) { s.ShowStatics = false, s.ShowStaticBlocks = true; }},
        {"clip -11", [](CMapSettings& s) { s.ClipZ = -11; }},
        {"nothing", [](CMapSettings& s) { s.ShowMap = s.ShowStatics = false; }},
    };
    struct CArea
    {
        int x, y, width, height; // in cells, multiples of 8
        int failed;              // blocks that cannot be read
    };
    const CArea areas[] = {
        {0, 0, 64, 32, 1},            // the visibility cases and the broken block
        {376, 184, 64, 32, 3},        // patches, entries in verdata.mul, the oversized block: 3 fail
        {6128, 4064, 32, 48, 0},      // the world's corner: columns and rows off it
        {-16, -8, 32, 24, 0},         // and left of and above it
    };
    for (const CSettingsCase& c : settings) {
        g_MapSettings = CMapSettings();
        c.set(g_MapSettings);
        for (const CArea& area : areas) {
            PurgeMapBlocks(0);
            CFilledView view(area.x, area.y, area.width, area.height);
            ASSERT_EQ(view.cells, CGRect(0, 0, area.width, area.height));
            // Filled in two bands, as a large picture is, from the top and from the bottom; the
            // pixels start dirty.
            for (bool upwards : {false, true}) {
                std::vector<uint16_t> band(size_t(area.width) * area.height, 0x7777);
                CMapBandFill fill(CClientSource::Program(), g_MapSettings);
                int rows = area.height / 8;
                for (int half : upwards ? std::vector<int>{1, 0} : std::vector<int>{0, 1}) {
                    int first = half == 0 ? 0 : rows / 2;
                    int count = half == 0 ? rows / 2 : rows - rows / 2;
                    fill.Fill(area.x >> 3, area.width / 8, (area.y >> 3) + first, count,
                              band.data() + size_t(first) * 8 * area.width, area.width);
                }
                int differ = 0;
                for (int y = 0; y < area.height; ++y)
                    for (int x = 0; x < area.width; ++x)
                        differ += band[size_t(y) * area.width + x] != view.At(area.x + x, area.y + y);
                EXPECT_EQ(differ, 0) << c.name << ", area at " << area.x << "," << area.y
                                     << (upwards ? ", upwards" : "");
                bool draws = g_MapSettings.ShowMap || g_MapSettings.ShowStatics;
                EXPECT_EQ(fill.GetFailedBlocks(), draws ? area.failed : 0)
                    << c.name << ", area at " << area.x << "," << area.y;
            }
        }
    }
    // The cases above see the patches and the limit at work.
    g_MapSettings = CMapSettings();
    CFilledView patches(PATCHED_BLOCK_X, PATCHED_BLOCK_Y, 24, 8);
    EXPECT_EQ(patches.At(PATCHED_BLOCK_X, PATCHED_BLOCK_Y), TerrainColor(6));
    EXPECT_EQ(patches.At(PATCHED_BLOCK_X + 9, PATCHED_BLOCK_Y), ItemColor(19));
    EXPECT_EQ(patches.At(OVERSIZED_BLOCK_X + 3, OVERSIZED_BLOCK_Y + 3), 0);
    CFilledView more(PATCHED_BLOCK_X, PATCHED_BLOCK_Y, 40, 8);
    EXPECT_EQ(more.At(PATCHED_BLOCK_X + 2, PATCHED_BLOCK_Y + 1), ItemColor(17));
    EXPECT_EQ(more.At(PATCHED_BLOCK_X + 24, PATCHED_BLOCK_Y), 0);
    EXPECT_EQ(more.At(PATCHED_BLOCK_X + 32 + 3, PATCHED_BLOCK_Y + 3), ItemColor(12));
    EXPECT_EQ(more.At(PATCHED_BLOCK_X + 32 + 2, PATCHED_BLOCK_Y + 2), 0); // no colour in the file
    EXPECT_EQ(more.At(PATCHED_BLOCK_X + 32 + 1, PATCHED_BLOCK_Y), NOTHING_COLOR);
}
