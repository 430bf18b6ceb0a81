// The whole map drawn at one pixel per cell (6144 x 4096) into a raw picture by the companion's
// render command, terrain in radar colours, against a careful reader written out here that does
// the same work in a process of its own: radarcol.mul read into a table, then the picture band by
// band of block rows, each block column's part of map0.mul read in one go, each cell's colour put
// into the band, the band written. (Bands beat one picture of the whole map: its 48 MiB need not
// be faulted in and written from memory.) Time and peak memory of the two processes are compared.
#include "bench_util.h"

#include "foundation/mapconst.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int RUNS = 9;
constexpr size_t TERRAIN_RECORD = 196; // 4 header bytes, then 64 cells of tile id and height
constexpr int BAND_ROWS = 64;          // block rows of a band: 6 MiB of picture; the fastest tried

// The careful reader: answers 0 when the picture was written.
int DrawWithReader(const std::string& folder, const std::string& out)
{
    std::vector<uint16_t> radar(0x8000, 0);
    int radarFile = ::open((folder + "/radarcol.mul").c_str(), O_RDONLY | O_CLOEXEC);
    if (radarFile < 0)
        return 1;
    ssize_t radarBytes = ::read(radarFile, radar.data(), radar.size() * 2); // little-endian, as this machine
    ::close(radarFile);
    if (radarBytes <= 0)
        return 1;
    int mapFile = ::open((folder + "/map0.mul").c_str(), O_RDONLY | O_CLOEXEC);
    if (mapFile < 0)
        return 1;
    std::FILE* file = std::fopen(out.c_str(), "wb");
    if (file == nullptr) {
        ::close(mapFile);
        return 1;
    }
    // Not zeroed: every pixel is drawn.
    std::unique_ptr<uint16_t[]> band(new uint16_t[size_t(MAP_SIZE_X) * BAND_ROWS * BLOCK_SIZE]);
    std::vector<uint8_t> column(TERRAIN_RECORD * BAND_ROWS);
    bool done = true;
    for (int by0 = 0; by0 < BLOCK_ROWS && done; by0 += BAND_ROWS) {
        for (int bx = 0; bx < BLOCK_COLS && done; ++bx) {
            off_t offset = off_t((size_t(bx) * BLOCK_ROWS + by0) * TERRAIN_RECORD);
            done = ::pread(mapFile, column.data(), column.size(), offset) == ssize_t(column.size());
            for (int by = 0; by < BAND_ROWS; ++by) {
                const uint8_t* cell = column.data() + size_t(by) * TERRAIN_RECORD + 4;
                for (int cy = 0; cy < BLOCK_SIZE; ++cy) {
                    uint16_t* row = band.get() + size_t(by * BLOCK_SIZE + cy) * MAP_SIZE_X + bx * BLOCK_SIZE;
                    for (int cx = 0; cx < BLOCK_SIZE; ++cx, cell += 3)
                        row[cx] = radar[(cell[0] | cell[1] << 8) & 0x7FFF];
                }
            }
        }
        size_t pixels = size_t(MAP_SIZE_X) * BAND_ROWS * BLOCK_SIZE;
        done = done && std::fwrite(band.get(), 2, pixels, file) == pixels;
    }
    ::close(mapFile);
    return std::fclose(file) == 0 && done ? 0 : 1;
}

struct CProcessTimes
{
    double seconds = 1e30;
    double peakMiB = 0;
    bool ok = true;
};

void TimeProcess(const std::string& program, const std::vector<std::string>& args, CProcessTimes& times)
{
    bench::ChildRun run;
    double seconds = bench::Seconds([&] { run = bench::RunProcess(program, args, false); });
    times.ok = times.ok && run.ok;
    times.seconds = std::min(times.seconds, seconds);
    times.peakMiB = std::max(times.peakMiB, run.peakMiB);
}

std::vector<char> ReadFile(const std::string& path)
{
    std::vector<char> bytes(std::filesystem::file_size(path));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    bool read = file != nullptr && std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file != nullptr)
        std::fclose(file);
    return read ? bytes : std::vector<char>();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "reader")
        return DrawWithReader(argv[2], argv[3]);
    std::string folder = bench::DataDir("TM_DEMO_DIR", "build/demo");
    std::string tool = bench::DataDir("TM_TOOL", "build/release/src/cli/talmormap-tool");
    if (!std::filesystem::exists(tool) || !std::filesystem::exists(folder + "/map0.mul")) {
        std::fprintf(stderr, "render_world: needs %s and the demo world in %s\n", tool.c_str(), folder.c_str());
        return 1;
    }
    std::filesystem::path work = std::filesystem::temp_directory_path() / ("bench-world-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    std::string floorOut = (work / "reader.raw").string();
    std::string toolOut = (work / "render.raw").string();
    CProcessTimes reader, render, idle;
    for (int run = 0; run < RUNS; ++run) {
        TimeProcess("/proc/self/exe", {"reader", folder, floorOut}, reader);
        TimeProcess(tool,
                    {"render", "--client-dir", folder, "--area", "0,0,6144,4096", "--show", "ShowMap,ShowColor",
                     "--out", toolOut},
                    render);
    }
    TimeProcess(tool, {"--version"}, idle);
    // Patched blocks aside (the reader reads no patches), the two pictures are the same.
    std::vector<char> floorBytes = ReadFile(floorOut);
    std::vector<char> toolBytes = ReadFile(toolOut);
    long differ = 0;
    for (size_t i = 0; i + 1 < floorBytes.size() && floorBytes.size() == toolBytes.size(); i += 2)
        differ += floorBytes[i] != toolBytes[i] || floorBytes[i + 1] != toolBytes[i + 1];
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    if (!reader.ok || !render.ok || floorBytes.empty() || floorBytes.size() != toolBytes.size()) {
        std::fprintf(stderr, "render_world: a run failed or the pictures differ in size\n");
        return 1;
    }
    std::printf("whole map at 1 px per cell, %zu bytes; cells drawn otherwise (patches): %ld\n", toolBytes.size(),
                differ);
    bench::PrintTime("floor: careful reader, whole process", reader.seconds);
    bench::PrintTime("talmormap-tool render, whole process", render.seconds);
    std::printf("%-44s %10.1f MiB\n", "floor: peak memory", reader.peakMiB);
    std::printf("%-44s %10.1f MiB\n", "talmormap-tool render: peak memory", render.peakMiB);
    std::printf("%-44s %10.1f MiB\n", "of it talmormap-tool --version (program)", idle.peakMiB);
    bench::PrintRatio("render_world_memory", render.peakMiB / reader.peakMiB, 1.5);
    bench::PrintRatio("render_world", render.seconds / reader.seconds, 1.5);
    return 0;
}
