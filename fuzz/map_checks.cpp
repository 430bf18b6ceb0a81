// The checks of a map script over any script the loader takes: they only read the world, so
// whatever the script holds they must neither crash nor loop (teleporter chains that circle,
// regions refused by the linking, rectangles off the map), and every report format must hold
// every problem.
#include "checks/mapchecker.h"
#include "checks/problemreport.h"
#include "foundation/ceventlog.h"
#include "world/cworldmodel.h"

#include "fuzzfiles.h"
#include "silentlog.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CSilentLog log;
    g_pLog = &log;
    WriteFuzzFile("map.scp", std::string(reinterpret_cast<const char*>(data), size));
    const std::string path = FuzzFolder() + "/map.scp";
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
