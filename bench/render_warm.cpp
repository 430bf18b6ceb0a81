// Filling the map image of a full-screen view (1920 x 1080 pixels at zoom 32) with every block in
// the cache and its values made, against a gather of the same 64-cell tiles from one contiguous
// array that holds a tile for every block of the world, indexed by block number, into the image.
#include "bench_client.h"

#include "foundation/mapconst.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A repaint takes half a millisecond: enough runs that the best of each side is its true time.
constexpr int RUNS = 200;

// The floor: each block's 8 rows of 8 pixels copied from its tile into the image.
void GatherTiles(const CMapViewState& view, const std::vector<uint16_t>& tiles, int rowPixels, uint16_t* image)
{
    for (int r = 0; r < view.ViewHeight; r += BLOCK_SIZE) {
        for (int c = 0; c < view.ViewWidth; c += BLOCK_SIZE) {
            size_t n = size_t((view.Origin.x + c) / BLOCK_SIZE) * BLOCK_ROWS + (view.Origin.y + r) / BLOCK_SIZE;
            const uint16_t* tile = tiles.data() + n * 64;
            for (int cy = 0; cy < BLOCK_SIZE; ++cy)
                std::memcpy(image + size_t(r + cy) * rowPixels + c, tile + cy * BLOCK_SIZE, BLOCK_SIZE * 2);
        }
    }
    asm volatile("" : : "r"(image) : "memory");
}

} // namespace

int main()
{
    if (!bench::OpenDemoClient("render_warm"))
        return 1;
    g_MapSettings = CMapSettings();
    CMapViewState view;
    bench::SetUpScreenView(view);
    CGRect whole(0, 0, view.ClientWidth, view.ClientHeight);
    int rowPixels = FillMapImage(whole, view.MapImage.GetPixels(), view.MapImage.GetCapacity(), view.Origin.x,
                                 view.Origin.y, view.ViewWidth, view.ViewHeight) /
                    2;
    // The tiles hold the pixels the fill made, so that both draw the same picture.
    std::vector<uint16_t> tiles(size_t(BLOCK_COLS) * BLOCK_ROWS * 64);
    const uint16_t* pixels = view.MapImage.GetPixels();
    for (int r = 0; r < view.ViewHeight; r += BLOCK_SIZE)
        for (int c = 0; c < view.ViewWidth; c += BLOCK_SIZE) {
            size_t n = size_t((view.Origin.x + c) / BLOCK_SIZE) * BLOCK_ROWS + (view.Origin.y + r) / BLOCK_SIZE;
            for (int cy = 0; cy < BLOCK_SIZE; ++cy)
                std::memcpy(tiles.data() + n * 64 + cy * BLOCK_SIZE, pixels + size_t(r + cy) * rowPixels + c,
                            BLOCK_SIZE * 2);
        }
    std::vector<uint16_t> floorImage(view.MapImage.GetCapacity() / 2);
    double floor = 1e30, warm = 1e30;
    for (int run = 0; run < RUNS; ++run) {
        floor = std::min(floor, bench::Seconds([&] { GatherTiles(view, tiles, rowPixels, floorImage.data()); }));
        warm = std::min(warm, bench::Seconds([&] { bench::FillWholeView(view); }));
    }
    bool same = std::memcmp(floorImage.data(), pixels, size_t(rowPixels) * view.ViewHeight * 2) == 0;
    std::printf("view %d x %d cells at zoom 32, %s picture\n", view.ViewWidth, view.ViewHeight,
                same ? "the same" : "NOT the same");
    bench::PrintTime("floor: gather of 64-cell tiles", floor);
    bench::PrintTime("FillMapImage, warm block cache", warm);
    bench::PrintRatio("render_warm", warm / floor, 1.5);
    return same ? 0 : 1;
}
