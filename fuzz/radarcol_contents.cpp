// radarcol.mul of any contents and length: every entry, in range or far past the end, reads as the
// same colour through the single read and the table reader, and a short file reads black.
#include "foundation/cgfile.h"
#include "render/radarcolor.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

char g_path[] = "/tmp/talmormap-fuzz-radarcol-XXXXXX";

void RemoveFile()
{
    std::remove(g_path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    int handle = mkstemp(g_path);
    if (handle < 0)
        std::abort();
    close(handle);
    std::atexit(RemoveFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    std::string contents = input.ConsumeRandomLengthString(0x30000);
    {
        std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
        out.write(contents.data(), std::streamsize(contents.size()));
    }
    CGFile file;
    if (!file.Open(g_path))
        std::abort();
    CRadarColorReader reader(file);
    while (input.remaining_bytes() >= 4) {
        uint32_t index = input.ConsumeIntegral<uint32_t>();
        uint16_t single = ReadRadarColor(file, index);
        if (reader.Read(index) != single)
            std::abort();
        uint64_t end = (uint64_t(index) + 1) * 2;
        if (end > contents.size() && single != 0)
            std::abort();
    }
    return 0;
}
