// Loading a world script of 1.6 million items and characters into an empty model, in a fresh
// process, against a raw line scan of the same file in a fresh process of its own (mapped, memchr
// for each line end, each line copied out). Then the second load a user makes, clearing the objects
// and loading again, against the first; and the exit of the process that holds them.
#include "bench_util.h"
#include "bench_world.h"

#include "world/cworldmodel.h"

#include <filesystem>
#include <string>

namespace {

constexpr int RUNS = 5;
constexpr int WORLD_OBJECTS = 1600000;

// Items and characters spread over the map, with the keys a server writes for them.
bool WriteWorldScript(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    unsigned seed = 12345;
    for (int i = 0; i < WORLD_OBJECTS; ++i) {
        seed = seed * 1103515245u + 12345u;
        int x = static_cast<int>((seed >> 8) % 6144);
        int y = static_cast<int>((seed >> 4) % 4096);
        bool item = i % 3 != 0;
        std::fprintf(file, "[%s 0%x]\r\nSERIAL=0%x\r\nNAME=%s %d\r\nP=%d,%d,%d\r\nCOLOR=0%x\r\nTIMER=%d\r\n\r\n",
                     item ? "WORLDITEM" : "WORLDCHAR", item ? 0x0EED + i % 50 : 0x190 + i % 20,
                     (item ? 0x40000000 : 0) + i + 1, item ? "gold coin" : "townsperson", i, x, y, i % 40 - 20,
                     i % 1000, i % 7);
    }
    std::fprintf(file, "[EOF]\r\n");
    return std::fclose(file) == 0;
}

// One fresh process: "floor PATH" scans the file; "load PATH" loads it, clears it and loads it again.
int RunChild(const std::string& mode, const std::string& path)
{
    if (mode == "floor")
        return bench::ReportLineScan(path);
    g_pLog = new bench::CCountingLog; // never deleted: the world model may log while it goes at exit
    bool loaded = true;
    double first = bench::Seconds([&] { loaded = g_World.LoadWorldScript(path.c_str()); });
    int items = g_World.GetItemCount();
    int chars = g_World.GetCharCount();
    int parts = g_World.GetWorldLoadParts();
    double clear = bench::Seconds([] { g_World.ClearWorldObjects(); });
    double again = bench::Seconds([&] { loaded = g_World.LoadWorldScript(path.c_str()) && loaded; });
    if (!loaded || items + chars != WORLD_OBJECTS)
        return 1;
    bench::ReportToParent({first, clear, again, double(items), double(chars), double(parts)});
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3)
        return RunChild(argv[1], argv[2]);
    std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("bench-worldscript-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    std::string path = (work / "world.scp").string();
    if (!WriteWorldScript(path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    bench::LoadRounds rounds = bench::RunLoadRounds(RUNS, path, 6);
    std::uintmax_t bytes = std::filesystem::file_size(path);
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    if (!rounds.ok) {
        std::fprintf(stderr, "worldscript_load: a run failed\n");
        return 1;
    }
    std::printf("world script: %.1f MB, %.0f items, %.0f characters, read in %.0f parts\n",
                bytes / (1024.0 * 1024.0), rounds.last.values[3], rounds.last.values[4], rounds.last.values[5]);
    bench::PrintTime("floor: mapped, memchr line scan, lines copied", rounds.floor);
    bench::PrintTime("LoadWorldScript into an empty model", rounds.first);
    bench::PrintTime("ClearWorldObjects", rounds.clear);
    bench::PrintTime("LoadWorldScript again", rounds.again);
    bench::PrintTime("exit of the process holding the objects", rounds.exitSeconds);
    std::printf("%-44s %10.1f MiB\n", "peak memory", rounds.peakMiB);
    bench::PrintRatio("worldscript_clear", rounds.clear / rounds.first, 1.2);
    bench::PrintRatio("worldscript_reload", rounds.again / rounds.first, 1.2);
    bench::PrintRatio("worldscript_load", rounds.first / rounds.floor, 3);
    return 0;
}
