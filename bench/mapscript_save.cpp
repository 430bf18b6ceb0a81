// Saving the big demo map script against fwrite of the same bytes, both on a memory file system
// where a flush to disk costs nothing, so that the figure is the formatting and the writing. The
// flush to disk that a save ends with is timed on its own line, on the disk of the build folder.
#include "bench_util.h"
#include "bench_world.h"

#include "world/cworldmodel.h"

#include <sys/vfs.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

constexpr int RUNS = 25;
constexpr long TMPFS_MAGIC_NUMBER = 0x01021994;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteWithFwrite(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// Seconds of the flush to disk of a file that holds the bytes (written, not yet flushed).
double TimeFsync(const std::string& path, const std::string& bytes)
{
    int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (handle < 0)
        return -1;
    bool written = ::write(handle, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    double seconds = bench::Seconds([&] { written = ::fsync(handle) == 0 && written; });
    ::close(handle);
    return written ? seconds : -1;
}

bool OnMemoryFileSystem(const std::string& folder)
{
    struct statfs info {};
    return ::statfs(folder.c_str(), &info) == 0 && long(info.f_type) == TMPFS_MAGIC_NUMBER;
}

} // namespace

int main()
{
    g_pLog = new bench::CCountingLog; // never deleted: the world model may log while it goes at exit
    std::string mapPath = bench::DataDir("TM_DEMO_BIG_DIR", "build/demo-big") + "/talmormap.scp";
    if (!g_World.LoadMapScript(mapPath.c_str())) {
        std::fprintf(stderr, "no map script at %s (run talmormap-tool demo --big DIR first)\n", mapPath.c_str());
        return 1;
    }
    std::string memoryRoot = OnMemoryFileSystem("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    if (!OnMemoryFileSystem(memoryRoot))
        std::printf("no memory file system: the times below include flushes to disk\n");
    std::filesystem::path work = std::filesystem::path(memoryRoot) / ("bench-mapsave-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    std::string savedPath = (work / "saved.scp").string();
    std::string floorPath = (work / "floor.scp").string();
    std::string diskPath = (std::filesystem::path(mapPath).parent_path() / "bench-fsync.scp").string();

    bool saved = g_World.SaveMapScript(savedPath.c_str());
    std::string bytes = ReadAll(savedPath);
    bool written = true;
    // Floor and save take turns, so that both meet the machine in the same state; the best counts.
    // The file a save replaces is freed after the save on a thread of its own: the floor waits
    // until that is over, so that it does not share the machine with it.
    double floor = 1e30, save = 1e30, fsync = 1e30;
    for (int run = 0; run < RUNS; ++run) {
        floor = std::min(floor, bench::Seconds([&] { written = WriteWithFwrite(floorPath, bytes) && written; }));
        save = std::min(save, bench::Seconds([&] { saved = g_World.SaveMapScript(savedPath.c_str()) && saved; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (int run = 0; run < 3; ++run) {
        double seconds = TimeFsync(diskPath, bytes);
        written = seconds >= 0 && written;
        fsync = std::min(fsync, seconds);
    }
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    std::filesystem::remove(diskPath, ignored);
    if (!saved || !written || bytes.empty()) {
        std::fprintf(stderr, "mapscript_save: a save or write failed\n");
        return 1;
    }
    std::printf("saved %zu bytes of %d regions and %d teleporters\n", bytes.size(),
                g_World.m_RegionList.GetCount(), g_World.GetTeleportCount());
    bench::PrintTime("floor: fwrite of the same bytes", floor);
    bench::PrintTime("SaveMapScript (flush to disk free)", save);
    bench::PrintTime("flush to disk of those bytes (fsync)", fsync);
    bench::PrintRatio("mapscript_save", save / floor, 2);
    return 0;
}
