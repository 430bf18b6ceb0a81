// What the drawing benchmarks share: the demo world's client files opened as the program opens
// them, a full-screen view, the fill of its whole window, and a sweep of the processor's caches.
#pragma once

#include "bench_util.h"

#include "clientdata/clientfiles.h"
#include "clientdata/mulbytes.h"
#include "clientdata/verdata.h"
#include "foundation/cvornerror.h"
#include "render/mapimagefill.h"
#include "render/mapviewstate.h"
#include "world/mapsettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

constexpr int SCREEN_WIDTH = 1920;
constexpr int SCREEN_HEIGHT = 1080;

// Opens the map files of the demo world (TM_DEMO_DIR) with their patches; false (reported) when
// one is missing.
inline bool OpenDemoClient(const char* name)
{
    static std::string folder = DataDir("TM_DEMO_DIR", "build/demo");
    g_ClientFiles.m_sInstallDir = folder.c_str();
    int failed = g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK | (1u << VERFILE_VERDATA));
    if (failed != VERFILE_QTY) {
        std::fprintf(stderr, "%s: can't open %s in %s (write the demo world first)\n", name,
                     CClientFiles::GetClientFileName(failed), folder.c_str());
        return false;
    }
    try {
        LoadVerData();
    } catch (const CVornError&) {
        // the map is drawn without patches then, as the program does
    }
    return true;
}

// A 1920 x 1080 view at zoom 32 over the demo world's middle.
inline void SetUpScreenView(CMapViewState& view)
{
    view.Resize(ViewSizeKind::Restored, SCREEN_WIDTH, SCREEN_HEIGHT);
    view.SetOrigin(CPointMap(1400, 1500), false);
}

// A full repaint's fill of the view's whole window.
inline void FillWholeView(CMapViewState& view)
{
    CGRect dirty(0, 0, view.ClientWidth, view.ClientHeight);
    FillMapImage(dirty, view.MapImage.GetPixels(), view.MapImage.GetCapacity(), view.Origin.x, view.Origin.y,
                 view.ViewWidth, view.ViewHeight);
}

// Pushes the data of earlier runs out of the processor's caches, so that a cold fill and its
// floor both start from memory.
inline void EvictCaches()
{
    static std::vector<uint8_t> sweep(size_t(128) << 20);
    for (size_t i = 0; i < sweep.size(); i += 64)
        sweep[i] = uint8_t(sweep[i] + 1);
    asm volatile("" : : "r"(sweep.data()) : "memory");
}

} // namespace bench
