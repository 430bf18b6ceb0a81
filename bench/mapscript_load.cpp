// Loading the big demo map script the first time, in a fresh process whose storage is still cold,
// against a raw line scan of the same file in a fresh process of its own (mapped, memchr for each
// line end, each line copied out). Also shown: clearing and loading the script again, and the exit
// of the process that holds it.
#include "bench_util.h"
#include "bench_world.h"

#include "world/cworldmodel.h"

#include <filesystem>
#include <string>

namespace {

constexpr int RUNS = 7;

// One fresh process: "floor PATH" scans the file; "load PATH" loads it, clears it and loads it again.
int RunChild(const std::string& mode, const std::string& path)
{
    if (mode == "floor")
        return bench::ReportLineScan(path);
    auto* log = new bench::CCountingLog; // never deleted: the world model may log while it goes at exit
    g_pLog = log;
    bool loaded = true;
    double first = bench::Seconds([&] { loaded = g_World.LoadMapScript(path.c_str()); });
    int regions = g_World.m_RegionList.GetCount();
    int teleports = g_World.GetTeleportCount();
    double clear = bench::Seconds([] { g_World.ClearMapScript(); });
    double again = bench::Seconds([&] { loaded = g_World.LoadMapScript(path.c_str()) && loaded; });
    if (!loaded)
        return 1;
    bench::ReportToParent({first, clear, again, double(regions), double(teleports), double(log->m_lines)});
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3)
        return RunChild(argv[1], argv[2]);
    std::string path = bench::DataDir("TM_DEMO_BIG_DIR", "build/demo-big") + "/talmormap.scp";
    if (!std::filesystem::exists(path)) {
        std::fprintf(stderr, "no map script at %s (run talmormap-tool demo --big DIR first)\n", path.c_str());
        return 1;
    }
    // Floor and load take turns, so that both meet the machine in the same state; the best counts.
    double floor = 1e30, first = 1e30, clear = 1e30, again = 1e30, exitTime = 1e30, peak = 0;
    bench::ChildRun last;
    for (int run = 0; run < RUNS; ++run) {
        bench::ChildRun scan = bench::RunSelf({"floor", path});
        last = bench::RunSelf({"load", path});
        if (!scan.ok || !last.ok || last.values.size() != 6) {
            std::fprintf(stderr, "mapscript_load: a run failed\n");
            return 1;
        }
        floor = std::min(floor, scan.values[0]);
        first = std::min(first, last.values[0]);
        clear = std::min(clear, last.values[1]);
        again = std::min(again, last.values[2]);
        exitTime = std::min(exitTime, last.exitSeconds);
        peak = std::max(peak, last.peakMiB);
    }
    std::printf("map script: %.1f MB, %.0f regions, %.0f teleporters, %.0f lines logged\n",
                std::filesystem::file_size(path) / (1024.0 * 1024.0), last.values[3], last.values[4],
                last.values[5]);
    bench::PrintTime("floor: mapped, memchr line scan, lines copied", floor);
    bench::PrintTime("LoadMapScript, first in a fresh process", first);
    bench::PrintTime("ClearMapScript", clear);
    bench::PrintTime("LoadMapScript again", again);
    bench::PrintTime("exit of the process holding the script", exitTime);
    std::printf("%-44s %10.1f MiB\n", "peak memory", peak);
    bench::PrintRatio("mapscript_load", first / floor, 3);
    return 0;
}
