/*
 * Shrinks the map to a small picture by averaging. For each column of pixels it adds up the colour
 * channels of the blocks beneath, then divides and packs the means. The sums are shared by a whole
 * column, so they are cleared before it and used up before the next one starts.
 */
#include "survey/worldoverview.h"

#include "clientdata/mapblockread.h"
#include "foundation/mapconst.h"
#include "render/cellcolors.h"
#include "render/drawmode.h"
#include "render/radarcolor.h"

#include <algorithm>

bool CWorldOverview::Build(const CClientSource& source, std::vector<uint16_t>& pixels, const std::atomic<bool>& stop)
{
    constexpr uint16_t MODE = DRAW_TERRAIN | DRAW_STATICS | DRAW_RADARCOLOR | 0x7F; // clip 127
    constexpr int BLOCKS_PER_PIXEL = CELLS_PER_PIXEL / BLOCK_SIZE;
    constexpr int CELLS = CELLS_PER_PIXEL * CELLS_PER_PIXEL;
    // Sums of the three 5-bit channels of one column of pixels; the blocks are read in file order,
    // column by column, so a column is finished before the next begins.
    std::vector<uint32_t> sums(size_t(HEIGHT) * 3);
    // Every pixel starts at 0, so a build that is stopped leaves the columns not yet reached
    // black.
    pixels.assign(size_t(WIDTH) * HEIGHT, 0);
    CMapBlockRead block(source);
    const CRadarColorReader radar(source.GetFile(VERFILE_RADARCOL));
    uint16_t values[64];
    for (int px = 0; px < WIDTH; ++px) {
        if (stop.load(std::memory_order_relaxed))
            return false;
        std::fill(sums.begin(), sums.end(), 0u);
        for (int bx = px * BLOCKS_PER_PIXEL; bx < (px + 1) * BLOCKS_PER_PIXEL; ++bx) {
            for (int by = 0; by < BLOCK_ROWS; ++by) {
                // A skipped block adds nothing while the divisor stays 256, so it darkens its
                // pixel.
                if (!block.Read(bx * BLOCK_ROWS + by))
                    continue;
                MakeCellValues(block.GetTerrain(), block.GetStaticsData(), block.GetStaticCount(), MODE, radar,
                               values);
                // Two block rows share one pixel row: by 6 and 7 both add to pixel row 3, whose
                // sums start at index 9. BLOCK_ROWS must not exceed HEIGHT * 2, or this runs past
                // the sums.
                uint32_t* sum = &sums[size_t(by / BLOCKS_PER_PIXEL) * 3];
                for (uint16_t value : values) {
                    sum[0] += (value >> 10) & 0x1F;
                    sum[1] += (value >> 5) & 0x1F;
                    sum[2] += value & 0x1F;
                }
            }
        }
        for (int py = 0; py < HEIGHT; ++py) {
            const uint32_t* sum = &sums[size_t(py) * 3];
            // Rounded to the nearest 5-bit value.
            uint32_t r = (sum[0] + CELLS / 2) / CELLS;
            // A sum of 383 gives (383 + 128) / 256 = 1 and 384 gives 2. The largest sum, 31 * 256,
            // gives 31, so no channel spills into its neighbour.
            uint32_t g = (sum[1] + CELLS / 2) / CELLS;
            uint32_t b = (sum[2] + CELLS / 2) / CELLS;
            pixels[size_t(py) * WIDTH + px] = uint16_t((r << 10) | (g << 5) | b);
        }
    }
    return true;
}
