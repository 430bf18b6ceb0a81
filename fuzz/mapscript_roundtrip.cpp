// Any bytes as a map script: loading never fails once the file opens, and saving reaches a fixed
// point. Load, save (S1), load S1, save (S2), load S2, save (S3): S3 equals S1 byte for byte (the
// region order flips with every save, so the period is two), and S1 holds every record and section
// the input kept.
#include "foundation/ceventlog.h"
#include "world/cworldmodel.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Script problems are expected here; printing them would only slow the search.
class CSilentLog : public CEventLog
{
public:
    int OutputText(int, const char*) override { return 0; }
};

const std::string& Folder()
{
    static std::string folder = [] {
        // A memory file system where there is one: every save flushes its file to disk.
        std::string pattern =
            access("/dev/shm", W_OK) == 0 ? "/dev/shm/fuzz-mapscript-XXXXXX" : "/tmp/fuzz-mapscript-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern;
    }();
    return folder;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// How many records and sections of each kind the loaded map script holds.
std::string Counts()
{
    return std::to_string(g_World.m_RegionList.GetCount()) + " " +
           std::to_string(g_World.m_GroupList.GetCount()) + " " + std::to_string(g_World.GetTeleportCount()) +
           " " + std::to_string(g_World.m_MoonGates.GetCount()) + " " +
           std::to_string(g_World.m_LocationList.GetCount()) + " " +
           std::to_string(g_World.m_OtherSections.GetCount());
}

// Loads the file and saves it to `out`; answers the saved bytes and the counts of what was loaded.
std::string LoadAndSave(const std::string& in, const std::string& out, std::string& counts)
{
    if (!g_World.LoadMapScript(in.c_str()) || !g_World.SaveMapScript(out.c_str()))
        std::abort();
    counts = Counts();
    return ReadFile(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CSilentLog s_log;
    g_pLog = &s_log;
    const std::string input = Folder() + "/in.scp";
    {
        std::FILE* file = std::fopen(input.c_str(), "wb");
        if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
            std::abort();
    }
    std::string inputCounts;
    std::string s1Counts;
    std::string s2Counts;
    std::string s1 = LoadAndSave(input, Folder() + "/s1.scp", inputCounts);
    LoadAndSave(Folder() + "/s1.scp", Folder() + "/s2.scp", s1Counts);
    std::string s3 = LoadAndSave(Folder() + "/s2.scp", Folder() + "/s3.scp", s2Counts);
    if (s3 != s1 || s1Counts != inputCounts || s2Counts != inputCounts)
        std::abort();
    return 0;
}
