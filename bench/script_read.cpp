// Reading a large map script section by section and key by key, against the floor of the same file
// mapped and scanned line by line with memchr, each line copied out.
#include "bench_util.h"

#include "script/cscript.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr long long MIN_SCRIPT_BYTES = 52LL * 1024 * 1024;

// Sections and key lines as a map script holds them: regions with names, rectangles, flags and
// unknown keys, teleporter lists, comments and blank lines.
bool WriteLargeScript(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fputs("// TalmorMap benchmark script\r\n", file);
    long long written = 0;
    for (int region = 0; written < MIN_SCRIPT_BYTES; ++region) {
        int x = (region * 37) % 6000;
        int y = (region * 53) % 4000;
        int count = std::fprintf(file,
                                 "\r\n[AREA Region number %d]\r\n"
                                 "NAME=Region number %d\r\n"
                                 "GROUP=Group %d\r\n"
                                 "RECT=%d,%d,%d,%d\r\n"
                                 "RECT=%d,%d,%d,%d // second part\r\n"
                                 "P=%d,%d,5\r\n"
                                 "FLAGS=0%x\r\n"
                                 "CLASS=%d\r\n"
                                 "  EVENTS = e_guard_%d\r\n"
                                 "COLOR=0%x\r\n"
                                 "\r\n"
                                 "[TELEPORTERS]\r\n",
                                 region, region, region % 50, x, y, x + 40, y + 30, x + 40, y, x + 60, y + 30,
                                 x + 20, y + 15, region * 7919u, region % 52, region % 9, region % 1000);
        if (count < 0)
            break;
        written += count;
        for (int i = 0; i < 5; ++i) {
            count = std::fprintf(file, "%d,%d,0=%d,%d,0\r\n", x + i, y + i, (x + 997 * i) % 6000,
                                 (y + 991 * i) % 4000);
            if (count < 0)
                break;
            written += count;
        }
    }
    std::fputs("\r\n[EOF]\r\n", file);
    return std::fclose(file) == 0;
}

// Walks every section and key the way the map script loader does; answers a checksum so that
// nothing is optimised away.
long long ReadWithScript(const std::string& path)
{
    CScript script;
    if (!script.Open(path.c_str()))
        return -1;
    long long sum = 0;
    while (script.SeekNextSection()) {
        sum += static_cast<unsigned char>(script.GetKey()[0]);
        while (script.ReadKeyParse())
            sum += static_cast<unsigned char>(script.GetKey()[0]) +
                   static_cast<unsigned char>(script.GetArgs()[0]);
    }
    return sum;
}

} // namespace

int main()
{
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path() / "talmormap-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "script_read: cannot create a temporary folder\n");
        return 1;
    }
    std::string path = pattern + "/large.scp";
    if (!WriteLargeScript(path)) {
        std::fprintf(stderr, "script_read: cannot write %s\n", path.c_str());
        std::filesystem::remove_all(pattern, error);
        return 1;
    }
    std::printf("script of %.1f MB\n", std::filesystem::file_size(path, error) / (1024.0 * 1024.0));

    // The two readers take turns, so that a busy machine slows both alike; the best of each counts.
    long long scriptSum = 0;
    long long scanSum = 0;
    double scriptSeconds = 1e30;
    double scanSeconds = 1e30;
    for (int round = 0; round < 7; ++round) {
        scriptSeconds =
            std::min(scriptSeconds, bench::BestSeconds(1, [&] { scriptSum = ReadWithScript(path); }));
        scanSeconds = std::min(scanSeconds, bench::BestSeconds(1, [&] { scanSum = bench::ScanLines(path); }));
    }
    std::filesystem::remove_all(pattern, error);
    if (scriptSum < 0 || scanSum < 0) {
        std::fprintf(stderr, "script_read: cannot read the script\n");
        return 1;
    }

    bench::PrintTime("SeekNextSection + ReadKeyParse", scriptSeconds);
    bench::PrintTime("floor: mapped, memchr line scan, lines copied", scanSeconds);
    bench::PrintRatio("script_read", scriptSeconds / scanSeconds, 1.5);
    return 0;
}
