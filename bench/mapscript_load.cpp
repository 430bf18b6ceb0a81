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
    bench::LoadRounds rounds = bench::RunLoadRounds(RUNS, path, 6);
    if (!rounds.ok) {
        std::fprintf(stderr, "mapscript_load: a run failed\n");
        return 1;
    }
    const bench::ChildRun& last = rounds.last;
    std::printf("map script: %.1f MB, %.0f regions, %.0f teleporters, %.0f lines logged\n",
                std::filesystem::file_size(path) / (1024.0 * 1024.0), last.values[3], last.values[4],
                last.values[5]);
    bench::PrintTime("floor: mapped, memchr line scan, lines copied", rounds.floor);
    bench::PrintTime("LoadMapScript, first in a fresh process", rounds.first);
    bench::PrintTime("ClearMapScript", rounds.clear);
    bench::PrintTime("LoadMapScript again", rounds.again);
    bench::PrintTime("exit of the process holding the script", rounds.exitSeconds);
    std::printf("%-44s %10.1f MiB\n", "peak memory", rounds.peakMiB);
    bench::PrintRatio("mapscript_load", rounds.first / rounds.floor, 3);
    return 0;
}
