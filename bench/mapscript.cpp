// Map script and world script speed, each against a floor measured in the same run:
// - LoadMapScript of the big demo map script against reading the same file with SeekNextSection
//   and ReadKeyLine alone (goal: at most 3 times the floor);
// - SaveMapScript against writing the same bytes with fwrite, flushed to disk as the save does
//   (goal: at most 2);
// - LoadWorldScript of a generated world script of 200,000 objects against reading it with
//   SeekNextSection and ReadKeyParse alone (goal: at most 3).
#include "bench_util.h"

#include "foundation/ceventlog.h"
#include "script/cscript.h"
#include "world/cworldmodel.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int RUNS = 9;
constexpr int WORLD_OBJECTS = 200000;

// Best times of the floor and of the measured work, run in turn so that both meet the same load of
// the machine.
template <class Floor, class Work>
void TimeAgainstFloor(Floor&& floor, Work&& work, double& floorBest, double& best)
{
    floorBest = best = 1e30;
    for (int i = 0; i < RUNS; ++i) {
        floorBest = std::min(floorBest, bench::BestSeconds(1, floor));
        best = std::min(best, bench::BestSeconds(1, work));
    }
}

// Counts instead of printing: a clean script logs nothing, and a message must not cost the timing.
class CCountingLog : public CEventLog
{
public:
    int OutputText(int, const char*) override
    {
        ++m_lines;
        return 0;
    }
    int m_lines = 0;
};

// Every line of every section, as the map script loader meets them.
long ReadMapFloor(const std::string& path)
{
    CScript script;
    if (!script.Open(path.c_str(), OPENF_SCRIPT))
        return -1;
    long lines = 0;
    while (script.SeekNextSection()) {
        while (script.ReadKeyLine())
            ++lines;
    }
    return lines;
}

// Every key of every section split into key and arguments, as the world script loader reads them.
long ReadWorldFloor(const std::string& path)
{
    CScript script;
    if (!script.Open(path.c_str(), OPENF_SCRIPT))
        return -1;
    long keys = 0;
    while (script.SeekNextSection()) {
        while (script.ReadKeyParse())
            ++keys;
    }
    return keys;
}

bool WriteWithFwrite(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(fileno(file)) == 0 && ok;
    return std::fclose(file) == 0 && ok;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
        std::fprintf(file,
                     "[%s 0%x]\r\nSERIAL=0%x\r\nNAME=%s %d\r\nP=%d,%d,%d\r\nCOLOR=0%x\r\nTIMER=%d\r\n\r\n",
                     item ? "WORLDITEM" : "WORLDCHAR", item ? 0x0EED + i % 50 : 0x190 + i % 20,
                     (item ? 0x40000000 : 0) + i + 1, item ? "gold coin" : "townsperson", i, x, y,
                     i % 40 - 20, i % 1000, i % 7);
    }
    std::fprintf(file, "[EOF]\r\n");
    return std::fclose(file) == 0;
}

} // namespace

int main()
{
    CCountingLog log;
    g_pLog = &log;
    std::string mapPath = bench::DataDir("TM_DEMO_BIG_DIR", "build/demo-big") + "/talmormap.scp";
    if (!std::filesystem::exists(mapPath)) {
        std::fprintf(stderr, "no map script at %s (run talmormap-tool demo --big DIR first)\n",
                     mapPath.c_str());
        return 1;
    }
    std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("bench-mapscript-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    std::string savedPath = (work / "saved.scp").string();
    std::string floorPath = (work / "floor.scp").string();
    std::string worldPath = (work / "world.scp").string();

    long lines = 0;
    bool loaded = true;
    double floorLoad, load;
    TimeAgainstFloor([&] { lines = ReadMapFloor(mapPath); },
                     [&] { loaded = g_World.LoadMapScript(mapPath.c_str()) && loaded; }, floorLoad, load);
    std::printf("map script: %ld lines, %d regions, %d teleporters, %d lines logged\n", lines,
                g_World.m_RegionList.GetCount(), g_World.GetTeleportCount(), log.m_lines / RUNS);
    bench::PrintTime("read lines (floor)", floorLoad);
    bench::PrintTime("LoadMapScript", load);

    bool saved = g_World.SaveMapScript(savedPath.c_str());
    std::string bytes = ReadAll(savedPath);
    bool written = true;
    double floorSave, save;
    TimeAgainstFloor([&] { written = WriteWithFwrite(floorPath, bytes) && written; },
                     [&] { saved = g_World.SaveMapScript(savedPath.c_str()) && saved; }, floorSave, save);
    std::printf("saved %zu bytes\n", bytes.size());
    bench::PrintTime("fwrite + fsync (floor)", floorSave);
    bench::PrintTime("SaveMapScript", save);

    if (!WriteWorldScript(worldPath)) {
        std::fprintf(stderr, "cannot write %s\n", worldPath.c_str());
        return 1;
    }
    long keys = 0;
    bool worldLoaded = true;
    double floorWorld, world;
    TimeAgainstFloor([&] { keys = ReadWorldFloor(worldPath); },
                     [&] { worldLoaded = g_World.LoadWorldScript(worldPath.c_str()) && worldLoaded; },
                     floorWorld, world);
    std::printf("world script: %d objects, %ld keys, %d items, %d characters\n", WORLD_OBJECTS, keys,
                g_World.GetItemCount(), g_World.GetCharCount());
    bench::PrintTime("read keys (floor)", floorWorld);
    bench::PrintTime("LoadWorldScript", world);
    std::printf("peak memory %.1f MiB\n", bench::PeakResidentMiB());

    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    if (!loaded || !saved || !written || !worldLoaded || lines <= 0 || keys <= 0) {
        std::fprintf(stderr, "a load or save failed\n");
        return 1;
    }
    bench::PrintRatio("mapscript_save", save / floorSave, 2);
    bench::PrintRatio("worldscript_load", world / floorWorld, 3);
    bench::PrintRatio("mapscript_load", load / floorLoad, 3);
    return 0;
}
