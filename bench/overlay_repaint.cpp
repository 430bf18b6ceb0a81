// A full repaint of a full-screen view (1920 x 1080 pixels at zoom 32) of the big demo world with
// every overlay on (grid, regions with labels and icons, teleporters, moongates, locations and a
// world script of 200,000 items and characters), warm block cache, against the same repaint with
// the terrain only (the faster of the view's repaint without overlays and the image presented by the
// painter in one piece). The overlays are built and painted on every repaint, as the view does.
#include "bench_util.h"

#include "clientdata/clientfiles.h"
#include "clientdata/verdata.h"
#include "foundation/cvornerror.h"
#include "paint/classiconlist.h"
#include "paint/mapimagepresenter.h"
#include "paint/mapviewpainter.h"
#include "paint/pooljobs.h"
#include "render/displaylist.h"
#include "render/mapimagefill.h"
#include "render/mapviewstate.h"
#include "render/overlaybuilder.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kRuns = 15;
constexpr int kWorldObjects = 200000;

// A world script of `count` items and characters spread over the whole map (every fourth one a
// character), deterministic.
bool WriteWorldScript(const std::string& path, int count)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFFF;
    };
    for (int i = 0; i < count; ++i) {
        int x = int(next() % 6144), y = int(next() % 4096);
        if (i % 4 == 3)
            std::fprintf(file, "[WORLDCHAR 0190]\nSERIAL=0%x\nP=%d,%d\nNAME=Walker %d\n\n", 0x100000 + i, x, y, i);
        else
            std::fprintf(file, "[WORLDITEM 0eed]\nSERIAL=04%07x\nP=%d,%d\nNAME=Thing %d\n\n", i, x, y, i);
    }
    std::fputs("[EOF]\n", file);
    return std::fclose(file) == 0;
}

void SetAllOverlays(bool on)
{
    g_MapSettings.ShowGrid = on;
    g_MapSettings.ShowTeleports = on;
    g_MapSettings.ShowRegions = on;
    g_MapSettings.ShowRLabel = on;
    g_MapSettings.ShowRIcons = on;
    g_MapSettings.ShowDynItems = on;
    g_MapSettings.ShowDynChars = on;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::string folder = bench::DataDir("TM_DEMO_BIG_DIR", "build/demo-big");
    g_ClientFiles.m_sInstallDir = folder.c_str();
    int failed = g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK | (1u << VERFILE_VERDATA));
    if (failed != VERFILE_QTY) {
        std::fprintf(stderr, "overlay_repaint: can't open %s in %s (write the big demo world first)\n",
                     CClientFiles::GetClientFileName(failed), folder.c_str());
        return 1;
    }
    try {
        LoadVerData();
    } catch (const CVornError&) {
    }
    std::string world = (std::filesystem::temp_directory_path() / "overlay_repaint_world.scp").string();
    if (!g_World.LoadMapScript((folder + "/talmormap.scp").c_str()) || !WriteWorldScript(world, kWorldObjects) ||
        !g_World.LoadWorldScript(world.c_str())) {
        std::fprintf(stderr, "overlay_repaint: can't load the scripts of %s\n", folder.c_str());
        return 1;
    }
    std::filesystem::remove(world);
    CClassIconList icons;
    icons.Build();

    g_MapSettings = CMapSettings();
    CMapViewState view;
    view.Resize(ViewSizeKind::Restored, kScreenWidth, kScreenHeight);
    view.SetOrigin(CPointMap(1000, 700), false);
    view.SelStart = CPointMap(1100, 800);
    view.SelEnd = CPointMap(1300, 900);
    COverlayBuilder builder(g_World);
    CDisplayList overlays;
    QImage screen(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    QRect whole(0, 0, kScreenWidth, kScreenHeight);

    auto terrainOnly = [&]() {
        QPainter painter(&screen);
        PaintMapView(painter, view, whole);
    };
    // The terrain presented by the painter's own image drawing, in one piece: the floor is the
    // faster of the two ways.
    auto terrainByPainter = [&]() {
        CGRect cells(0, 0, kScreenWidth, kScreenHeight);
        int rowBytes = FillMapImage(cells, view.MapImage.GetPixels(), view.MapImage.GetCapacity(), view.Origin.x,
                                    view.Origin.y, view.ViewWidth, view.ViewHeight);
        QPainter painter(&screen);
        PresentMapImage(painter, view.MapImage.GetPixels(), cells, rowBytes, g_MapSettings.Zoom);
    };
    // The overlays are built while the map image is filled, by jobs on the pool, as the view builds
    // them.
    const CParallelJobs jobs = RunPoolJobs;
    const std::function<void()> build = [&]() { builder.Build(overlays, view, &jobs); };
    auto everything = [&]() {
        QPainter painter(&screen);
        PaintMapView(painter, view, whole, &overlays, &icons, &build);
    };
    SetAllOverlays(true);
    everything(); // loads the blocks and the region order
    std::printf("view %d x %d cells at zoom 32 from %d,%d: %d regions, %d teleporters, %d items, %d characters\n",
                view.ViewWidth, view.ViewHeight, view.Origin.x, view.Origin.y, g_World.m_RegionList.GetCount(),
                g_World.GetTeleportCount(), g_World.GetItemCount(), g_World.GetCharCount());
    std::printf("display list of the full repaint: %zu items\n", overlays.GetItems().size());
    double building = bench::BestSeconds(kRuns, build);
    // The two repaints take turns, so that a busy machine slows both alike.
    double full = 1e30, banded = 1e30, onePiece = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        SetAllOverlays(true);
        full = std::min(full, bench::BestSeconds(1, everything));
        SetAllOverlays(false);
        banded = std::min(banded, bench::BestSeconds(1, terrainOnly));
        onePiece = std::min(onePiece, bench::BestSeconds(1, terrainByPainter));
    }
    double floor = std::min(banded, onePiece);
    // What each layer adds on its own.
    struct
    {
        const char* name;
        bool CMapSettings::*flag;
    } layers[] = {{"grid", &CMapSettings::ShowGrid},       {"teleporters and moongates", &CMapSettings::ShowTeleports},
                  {"region frames", &CMapSettings::ShowRegions}, {"region labels and locations", &CMapSettings::ShowRLabel},
                  {"region icons", &CMapSettings::ShowRIcons},   {"items", &CMapSettings::ShowDynItems},
                  {"characters", &CMapSettings::ShowDynChars}};
    for (const auto& layer : layers) {
        SetAllOverlays(false);
        g_MapSettings.*layer.flag = true;
        double alone = bench::BestSeconds(kRuns, everything);
        std::printf("  %-38s %10.3f ms, %zu items\n", layer.name, alone * 1000.0, overlays.GetItems().size());
    }

    bench::PrintTime("terrain only, the view's repaint", banded);
    bench::PrintTime("terrain only, presented in one piece", onePiece);
    bench::PrintTime("building the overlays", building);
    bench::PrintTime("full repaint, every layer on", full);
    std::printf("%-40s %10.1f\n", "full repaint, frames per second", 1.0 / full);
    bench::PrintRatio("overlay_repaint", full / floor, 1.5);
    return 0;
}
