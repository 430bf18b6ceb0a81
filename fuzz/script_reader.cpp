// Any bytes as a script file: every section and key is read, with comments kept; the reader stays
// inside its line buffer and hands out keys and arguments as it defines them.
#include "foundation/ceventlog.h"
#include "script/cscript.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Script problems are logged; the fuzzer only needs the formatting, not the output.
class CQuietLog : public CEventLog
{
public:
    int OutputText(int, const char*) override { return 0; }
};

// A folder for the input file, removed at exit; in memory when the system offers it.
struct WorkFolder
{
    WorkFolder()
    {
        std::filesystem::path base =
            access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path();
        path = (base / ("talmormap-fuzz-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(path);
    }
    ~WorkFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static WorkFolder folder;
    static CQuietLog quiet;
    g_pLog = &quiet;

    std::string input = folder.path + "/in.scp";
    FILE* file = std::fopen(input.c_str(), "wb");
    if (file == nullptr)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);

    CScript reader;
    if (!reader.Open(input.c_str()))
        return 0;
    reader.SetKeepComments(size > 0 && data[0] % 2 == 0);
    while (reader.SeekNextSection()) {
        Check(std::strlen(reader.GetKey()) < CScript::SCRIPT_LINE_SIZE);
        while (reader.ReadKeyParse()) {
            const char* key = reader.GetKey();
            const char* args = reader.GetArgs();
            // An indented header reads as a key line, so only comments are known to be gone.
            Check(std::strstr(key, "//") == nullptr && std::strstr(args, "//") == nullptr);
            Check(std::strlen(key) + std::strlen(args) < CScript::SCRIPT_LINE_SIZE);
        }
        Check(*reader.GetKey() == '\0' && *reader.GetArgs() == '\0');
    }
    return 0;
}
