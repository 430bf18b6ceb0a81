// The checks of a map script over any script the loader takes: they only read the world, so
// whatever the script holds they must neither crash nor loop (teleporter chains that circle,
// regions refused by the linking, rectangles off the map), and every report format must hold
// every problem.
#include "checks/mapchecker.h"
#include "checks/problemreport.h"
#include "foundation/ceventlog.h"
#include "world/cworldmodel.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class CSilentLog : public CEventLog
{
public:
    int OutputText(int, const char*) override { return 0; }
};

// The script's folder, removed at exit; in memory where the system offers it.
struct CWorkFolder
{
    CWorkFolder()
    {
        std::string pattern =
            access("/dev/shm", W_OK) == 0 ? "/dev/shm/fuzz-checks-XXXXXX" : "/tmp/fuzz-checks-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path = pattern;
    }
    ~CWorkFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CSilentLog log;
    static CWorkFolder folder;
    g_pLog = &log;
    const std::string path = folder.path + "/map.scp";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    g_World.LoadMapScript(path.c_str());
    CMapChecker checker(g_World);
    std::vector<CProblem> problems = checker.CheckAll();
    for (ProblemFormat format : {ProblemFormat::Text, ProblemFormat::Csv, ProblemFormat::Json}) {
        std::string report = FormatProblems(problems, format);
        if (!problems.empty() && report.size() < problems.size())
            std::abort();
    }
    if (SummarizeProblems(problems).empty() || CountErrors(problems) > static_cast<int>(problems.size()))
        std::abort();
    g_World.ClearMapScript();
    return 0;
}
