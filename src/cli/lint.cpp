// talmormap-tool lint MAPSCRIPT [--client-dir DIR] [--world WORLDSCRIPT] [--format text|csv|json]
// [--code-page 1252|1250|852]:
// loads the map script as the program does and prints what is wrong in it, one problem a line (or
// CSV rows, or a JSON array) on standard output, and a summary line counting them by kind on
// standard error. With the client folder, destinations, moongates and locations are judged by the
// terrain and statics under them. With the world script, the items and characters it holds off the
// map or in containers that are none of its objects are listed too. Exit code 1 when any problem
// is an error, 0 otherwise, 2 for bad arguments or a script that cannot be opened. The code page
// says what the script's bytes stand for in the UTF-8 of the JSON.
#include "checks/mapchecker.h"
#include "checks/problemreport.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "world/cworldmodel.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

int RunLint(int argc, char** argv)
{
    const char* mapPath = nullptr;
    const char* worldPath = nullptr;
    const char* clientDir = nullptr;
    ProblemFormat format = ProblemFormat::Text;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool takesValue = std::strcmp(arg, "--world") == 0 || std::strcmp(arg, "--client-dir") == 0 ||
                                std::strcmp(arg, "--format") == 0 || std::strcmp(arg, "--code-page") == 0;
        if (takesValue) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                return BadArguments("lint", std::string(arg) + " needs a value", LINT_USAGE);
            const std::string option = arg;
            const char* value = argv[++i];
            if (option == "--world")
                worldPath = value;
            else if (option == "--client-dir")
                clientDir = value;
            else if (option == "--format" && !ParseProblemFormat(value, format))
                return BadArguments("lint", std::string("unknown format '") + value + "'", LINT_USAGE);
            else if (option == "--code-page" && !ParseCodePage(value))
                return BadArguments("lint", std::string("unknown code page '") + value + "'", LINT_USAGE);
        } else if (arg[0] == '-' && arg[1] != '\0') {
            return BadArguments("lint", std::string("unknown option ") + arg, LINT_USAGE);
        } else if (mapPath == nullptr && arg[0] != '\0') {
            mapPath = arg;
        } else {
            return BadArguments("lint", std::string("unexpected argument '") + arg + "'", LINT_USAGE);
        }
    }
    if (mapPath == nullptr)
        return BadArguments("lint", "no map script named", LINT_USAGE);
    // Exit code 1 tells of errors in the script: a client folder that cannot be read is a failure
    // of the command itself.
    if (clientDir != nullptr && OpenClientFolder("lint", clientDir) != 0)
        return 2;
    // What the load itself logs goes to standard error as it is logged, as the program's log does.
    if (!g_World.LoadMapScript(mapPath))
        return CommandFailure("lint", std::string("cannot open the map script '") + mapPath + "'", 2);
    if (worldPath != nullptr && !g_World.LoadWorldScript(worldPath) && g_World.GetItemCount() == 0 &&
        g_World.GetCharCount() == 0)
        return CommandFailure("lint", std::string("cannot read the world script '") + worldPath + "'", 2);

    CMapChecker checker(g_World, clientDir != nullptr);
    std::vector<CProblem> problems = checker.CheckAll();
    std::fputs(FormatProblems(problems, format).c_str(), stdout);
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", SummarizeProblems(problems).c_str());
    if (std::ferror(stdout))
        return CommandFailure("lint", std::string("cannot write the problems: ") + std::strerror(errno), 2);
    return CountErrors(problems) > 0 ? 1 : 0;
}
