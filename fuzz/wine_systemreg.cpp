// The Wine prefix's system.reg of any contents: the client's key is looked up under both names the
// install search uses, and every string value found is mapped onto the prefix's drives.
#include "clientdata/clientfiles.h"
#include "clientdata/wineprefix.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

char g_folder[] = "/tmp/talmormap-fuzz-wine-XXXXXX";

void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (mkdtemp(g_folder) == nullptr)
        std::abort();
    std::atexit(RemoveFolder);
    // A drive with a folder, so that the case-blind path matching has entries to look at.
    std::filesystem::create_directories(std::string(g_folder) + "/drive_c/Games/UO");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(std::string(g_folder) + "/system.reg", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    CWinePrefix prefix(g_folder);
    for (const char* key :
         {CLIENT_REGISTRY_KEY, "Software\\Wow6432Node\\Origin Worlds Online\\Ultima Online\\1.0"}) {
        CWinePrefix::CValues values;
        if (!prefix.ReadKey(key, values))
            continue;
        for (const auto& [name, value] : values) {
            if (value.bString) {
                volatile size_t length = prefix.ToHostPath(value.text).GetLength();
                (void)length;
            }
        }
    }
    return 0;
}
