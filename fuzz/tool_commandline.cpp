// talmormap-tool's arguments of any kind: the shared number and area checks, and the check command
// with any options over a few small scripts, run in a folder of its own so that a save lands there.
#include "cli/arguments.h"
#include "cli/commands.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

char g_folder[] = "/tmp/talmormap-fuzz-tool-XXXXXX";

void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

void Write(const char* name, const char* text)
{
    std::ofstream(std::string(g_folder) + "/" + name, std::ios::binary) << text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (mkdtemp(g_folder) == nullptr || chdir(g_folder) != 0)
        std::abort();
    std::atexit(RemoveFolder);
    Write("m.scp", "[AREA A]\nRECT=0,0,9,9\n[TELEPORTERS]\n1,1=2,2\n[EOF]\n");
    Write("w.scp", "[WORLDITEM 01]\nP=5,5\n[EOF]\n");
    Write("bad.scp", "[AREA]\nRECT=x\n");
    // The command's summary goes nowhere; its error lines stay on standard error.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    int low = input.ConsumeIntegral<int>();
    int high = input.ConsumeIntegral<int>();
    int value = 0;
    std::string number = input.ConsumeRandomLengthString(16);
    if (ParseNumber(number, low, high, value) && (value < low || value > high))
        std::abort();
    int x = 0, y = 0, width = 0, height = 0;
    if (ParseArea(input.ConsumeRandomLengthString(32), x, y, width, height) &&
        (x < 0 || y < 0 || width < 1 || height < 1 || x + width > 6144 || y + height > 4096))
        std::abort();

    static const char* const kTokens[] = {"--world", "--save",  "--verbose",   "m.scp", "w.scp",
                                          "bad.scp", "out.scp", "missing.scp", "-",     ""};
    std::vector<std::string> arguments{"check"};
    while (input.remaining_bytes() > 0 && arguments.size() < 8) {
        if (input.ConsumeBool())
            arguments.push_back(kTokens[input.ConsumeIntegralInRange<size_t>(0, 9)]);
        else
            arguments.push_back(input.ConsumeRandomLengthString(24));
        // Names without a folder: whatever the command writes stays in this folder.
        for (char& ch : arguments.back())
            if (ch == '/')
                ch = '_';
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int code = RunCheck(int(arguments.size()), argv.data());
    if (code < 0 || code > 2)
        std::abort();
    return 0;
}
