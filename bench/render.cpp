// Filling the map image of a full-screen view (1920 x 1080 pixels at zoom 32) with a cold block
// cache, against the least work that draws the same picture in the default mode straight from the
// mapped files: for each block, the terrain's tiles and heights, the statics from staidx0.mul and
// statics0.mul with the highest one at or below the height clip winning its cell, and every cell's
// radarcol.mul colour. Also shown: the fill right after a change of the height clip.
#include "bench_client.h"

#include "clientdata/mapblockcache.h"
#include "foundation/mapconst.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int RUNS = 7;

// The floor, block by block down each column of blocks as the files hold them.
void FillFloor(const CMapViewState& view, int clip, uint16_t* image)
{
    const uint8_t* terrain = g_ClientFiles.GetFile(VERFILE_MAP).GetMappedData();
    const uint8_t* index = g_ClientFiles.GetFile(VERFILE_STAIDX).GetMappedData();
    const uint8_t* statics = g_ClientFiles.GetFile(VERFILE_STATICS).GetMappedData();
    int64_t staticsSize = g_ClientFiles.GetFile(VERFILE_STATICS).GetMappedSize();
    const uint8_t* radar = g_ClientFiles.GetFile(VERFILE_RADARCOL).GetMappedData();
    int64_t radarEntries = g_ClientFiles.GetFile(VERFILE_RADARCOL).GetMappedSize() / 2;
    for (int c = 0; c < view.ViewWidth; c += BLOCK_SIZE) {
        for (int r = 0; r < view.ViewHeight; r += BLOCK_SIZE) {
            size_t n = size_t((view.Origin.x + c) / BLOCK_SIZE) * BLOCK_ROWS + (view.Origin.y + r) / BLOCK_SIZE;
            int8_t height[64];
            uint16_t value[64];
            const uint8_t* cell = terrain + n * 196 + 4;
            for (int i = 0; i < 64; ++i, cell += 3) {
                bool seen = int8_t(cell[2]) <= clip;
                height[i] = seen ? int8_t(cell[2]) : int8_t(-127);
                value[i] = seen ? GetMulU16(cell) : 0;
            }
            uint32_t offset = GetMulU32(index + n * 12);
            uint32_t length = GetMulU32(index + n * 12 + 4);
            if (offset != 0xFFFFFFFF && int64_t(offset) + length <= staticsSize) {
                for (const uint8_t* record = statics + offset; record + 7 <= statics + offset + length; record += 7) {
                    if (record[2] >= 8 || record[3] >= 8)
                        continue;
                    int i = record[3] * 8 + record[2];
                    int8_t z = int8_t(record[4]);
                    if (z >= height[i] && z <= clip) {
                        height[i] = z;
                        value[i] = uint16_t(0x4000 + GetMulU16(record));
                    }
                }
            }
            for (int cy = 0; cy < 8; ++cy) {
                uint16_t* row = image + size_t(r + cy) * view.ViewWidth + c;
                for (int cx = 0; cx < 8; ++cx) {
                    uint16_t v = value[cy * 8 + cx];
                    row[cx] = v < radarEntries ? GetMulU16(radar + size_t(v) * 2) : 0;
                }
            }
        }
    }
}

// Best time of `runs` calls of fn, each after an untimed call of prepare.
template <class Prepare, class Fn> double BestAfter(int runs, Prepare&& prepare, Fn&& fn)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        prepare();
        best = std::min(best, bench::Seconds(fn));
    }
    return best;
}

} // namespace

int main()
{
    if (!bench::OpenDemoClient("render"))
        return 1;
    g_MapSettings = CMapSettings();
    CMapViewState view;
    bench::SetUpScreenView(view);
    std::printf("view %d x %d cells at zoom 32 from %d,%d, default drawing settings\n", view.ViewWidth,
                view.ViewHeight, view.Origin.x, view.Origin.y);

    std::vector<uint16_t> floorImage(size_t(view.ViewWidth) * view.ViewHeight);
    double floor = 1e30, cold = 1e30;
    // Floor and fill take turns, so that both meet the machine in the same state; the best counts.
    for (int run = 0; run < RUNS; ++run) {
        floor = std::min(floor, BestAfter(1, bench::EvictCaches,
                                          [&] { FillFloor(view, g_MapSettings.ClipZ, floorImage.data()); }));
        cold = std::min(cold, BestAfter(
                                  1,
                                  [] {
                                      PurgeMapBlocks(0);
                                      bench::EvictCaches();
                                  },
                                  [&] { bench::FillWholeView(view); }));
    }
    // The floor draws the same picture (patched blocks aside: it reads no patches).
    CGRect whole(0, 0, view.ClientWidth, view.ClientHeight);
    int rowPixels = FillMapImage(whole, view.MapImage.GetPixels(), view.MapImage.GetCapacity(), view.Origin.x,
                                 view.Origin.y, view.ViewWidth, view.ViewHeight) /
                    2;
    long differ = 0;
    for (int y = 0; y < view.ViewHeight; ++y)
        for (int x = 0; x < view.ViewWidth; ++x)
            differ += view.MapImage.GetPixels()[size_t(y) * rowPixels + x] != floorImage[size_t(y) * view.ViewWidth + x];
    std::printf("cells the floor draws otherwise (patches): %ld of %d\n", differ, view.ViewWidth * view.ViewHeight);
    double clipChange = BestAfter(
        RUNS, [] { g_MapSettings.ClipZ = g_MapSettings.ClipZ == 127 ? 126 : 127; },
        [&] { bench::FillWholeView(view); });
    g_MapSettings.ClipZ = 127;

    bench::PrintTime("floor: default mode from the mapped files", floor);
    bench::PrintTime("FillMapImage, cold block cache", cold);
    bench::PrintTime("FillMapImage, after a ClipZ change", clipChange);
    std::printf("after a ClipZ change vs floor: ratio %.2f\n", clipChange / floor);
    bench::PrintRatio("render", cold / floor, 2);
    return 0;
}
