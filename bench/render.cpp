// Filling the map image of a full-screen view (1920 x 1080 pixels at zoom 32) with a cold block cache,
// a warm one and right after a change of the height clip, against the least work that gives every
// cell a colour: the radar colour of its terrain tile, read straight from the mapped files. Then the
// whole paint (fill and presentation) into an off-screen image at zoom 32 and 256.
#include "bench_util.h"

#include "clientdata/clientfiles.h"
#include "clientdata/mapblockcache.h"
#include "clientdata/mulbytes.h"
#include "clientdata/verdata.h"
#include "foundation/cvornerror.h"
#include "paint/mapviewpainter.h"
#include "render/mapimagefill.h"
#include "render/mapviewstate.h"
#include "world/mapsettings.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kRuns = 7;

// Best time of `runs` calls of fn, each after an untimed call of prepare.
template <class Prepare, class Fn> double BestAfter(int runs, Prepare&& prepare, Fn&& fn)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        prepare();
        best = std::min(best, bench::BestSeconds(1, fn));
    }
    return best;
}

// Pushes the data of earlier runs out of the processor's caches, so that a cold fill and the floor
// both start from memory.
void EvictCaches()
{
    static std::vector<uint8_t> sweep(size_t(128) << 20);
    for (size_t i = 0; i < sweep.size(); i += 64)
        sweep[i] = uint8_t(sweep[i] + 1);
    asm volatile("" : : "r"(sweep.data()) : "memory");
}

// A full repaint's fill of the view's whole window.
void FillWholeView(CMapViewState& view)
{
    CGRect dirty(0, 0, view.ClientWidth, view.ClientHeight);
    FillMapImage(dirty, view.MapImage.GetPixels(), view.MapImage.GetCapacity(), view.Origin.x, view.Origin.y,
                 view.ViewWidth, view.ViewHeight);
}

// The floor: each cell of the view gets the radar colour of its terrain tile, from the mapped files,
// block by block as map0.mul holds them.
void FillFloor(const CMapViewState& view, uint16_t* image)
{
    const uint8_t* terrain = g_ClientFiles.GetFile(VERFILE_MAP).GetMappedData();
    const uint8_t* radar = g_ClientFiles.GetFile(VERFILE_RADARCOL).GetMappedData();
    int64_t radarSize = g_ClientFiles.GetFile(VERFILE_RADARCOL).GetMappedSize();
    for (int c = 0; c < view.ViewWidth; c += 8) {
        for (int r = 0; r < view.ViewHeight; r += 8) {
            size_t n = size_t((view.Origin.x + c) / 8) * 512 + (view.Origin.y + r) / 8;
            const uint8_t* cell = terrain + n * 196 + 4;
            for (int cy = 0; cy < 8; ++cy) {
                uint16_t* row = image + size_t(r + cy) * view.ViewWidth + c;
                for (int cx = 0; cx < 8; ++cx, cell += 3) {
                    int64_t entry = int64_t(GetMulU16(cell)) * 2;
                    row[cx] = entry + 2 <= radarSize ? GetMulU16(radar + entry) : 0;
                }
            }
        }
    }
}

// Frames per second of whole paints of the view into an off-screen image.
double PaintsPerSecond(int zoom)
{
    g_MapSettings.Zoom = zoom;
    CMapViewState view;
    view.Resize(ViewSizeKind::Restored, kScreenWidth, kScreenHeight);
    view.SetOrigin(CPointMap(1400, 1500), false);
    QImage screen(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    QRect whole(0, 0, kScreenWidth, kScreenHeight);
    auto paint = [&]() {
        QPainter painter(&screen);
        PaintMapView(painter, view, whole);
    };
    paint(); // loads the blocks
    return 1.0 / bench::BestSeconds(kRuns, paint);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::string folder = bench::DataDir("TM_DEMO_DIR", "build/demo");
    g_ClientFiles.m_sInstallDir = folder.c_str();
    int failed = g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK | (1u << VERFILE_VERDATA));
    if (failed != VERFILE_QTY) {
        std::fprintf(stderr, "render: can't open %s in %s (write the demo world first)\n",
                     CClientFiles::GetClientFileName(failed), folder.c_str());
        return 1;
    }
    try {
        LoadVerData();
    } catch (const CVornError&) {
    }

    g_MapSettings = CMapSettings();
    CMapViewState view;
    view.Resize(ViewSizeKind::Restored, kScreenWidth, kScreenHeight);
    view.SetOrigin(CPointMap(1400, 1500), false);
    std::printf("view %d x %d cells at zoom 32 from %d,%d\n", view.ViewWidth, view.ViewHeight, view.Origin.x,
                view.Origin.y);

    double cold = BestAfter(
        kRuns,
        []() {
            PurgeMapBlocks(0);
            EvictCaches();
        },
        [&]() { FillWholeView(view); });
    FillWholeView(view);
    double warm = bench::BestSeconds(kRuns, [&]() { FillWholeView(view); });
    double clipChange = BestAfter(
        kRuns, []() { g_MapSettings.ClipZ = g_MapSettings.ClipZ == 127 ? 126 : 127; },
        [&]() { FillWholeView(view); });
    g_MapSettings.ClipZ = 127;

    std::vector<uint16_t> floorImage(size_t(view.ViewWidth) * view.ViewHeight);
    double floor = BestAfter(kRuns, EvictCaches, [&]() { FillFloor(view, floorImage.data()); });
    std::vector<uint8_t> copy(view.MapImage.GetCapacity());
    double plainCopy = bench::BestSeconds(kRuns, [&]() {
        std::memcpy(copy.data(), view.MapImage.GetPixels(), copy.size());
        asm volatile("" : : "r"(copy.data()) : "memory");
    });

    bench::PrintTime("FillMapImage, cold block cache", cold);
    bench::PrintTime("FillMapImage, warm block cache", warm);
    bench::PrintTime("FillMapImage, after a ClipZ change", clipChange);
    bench::PrintTime("floor: terrain radar colours", floor);
    bench::PrintTime("plain copy of the image bytes", plainCopy);
    std::printf("%-40s %10.1f\n", "paint at zoom 32, frames per second", PaintsPerSecond(32));
    std::printf("%-40s %10.1f\n", "paint at zoom 256, frames per second", PaintsPerSecond(256));
    std::printf("after a ClipZ change vs floor: ratio %.2f\n", clipChange / floor);
    std::printf("warm vs plain copy: ratio %.2f (goal <= 1.5)\n", warm / plainCopy);
    bench::PrintRatio("render", cold / floor, 4);
    return 0;
}
