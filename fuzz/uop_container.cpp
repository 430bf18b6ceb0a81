// The UOP map container over arbitrary file contents: the header, the table chain and the entries
// are checked when the map is opened, then blocks are read from wherever the index says.
#include "clientdata/uopmapfile.h"
#include "foundation/cgfile.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::string& FilePath()
{
    static const std::string path = [] {
        char pattern[] = "/tmp/talmormap-fuzz-uop-XXXXXX";
        int handle = mkstemp(pattern);
        if (handle >= 0)
            close(handle);
        std::string made = handle >= 0 ? pattern : "/tmp/talmormap-fuzz-uop";
        static struct CRemove
        {
            std::string path;
            ~CRemove() { std::remove(path.c_str()); }
        } remover{made};
        return made;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    CGFile file;
    if (!file.Open(FilePath().c_str()))
        return 0;
    CUopMapFile map;
    map.Open(file);
    uint8_t record[CUopMapFile::RECORD_SIZE];
    volatile int sum = 0;
    int count = map.GetBlockCount();
    for (int n : {0, 1, 4095, 4096, 8191, 8192, count - 1, count, -1})
        if (map.ReadBlock(n, record))
            sum = sum + record[0] + record[CUopMapFile::RECORD_SIZE - 1];
    return 0;
}
