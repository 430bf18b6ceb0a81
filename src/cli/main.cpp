// talmormap-tool: the command-line companion of the map viewer. The first argument names the
// command; the rest belong to it.
#include "cli/commands.h"
#include "cli/qtmodule.h"

#include <cstdio>
#include <cstring>

namespace {

// One row of the command table: the word that selects the command, the function that runs it and
// its part of the usage line.
struct CCommand
{
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

// The Qt commands share one function, which hands argv[0] on to the module to choose by. A render
// starts in RunRender, which turns to the module only for a PNG picture.
constexpr CCommand kCommands[] = {
    {"check", RunCheck, CHECK_USAGE},
    {"client", RunQtCommand, CLIENT_USAGE},
    {"demo", RunDemo, DEMO_USAGE},
    {"export", RunExport, EXPORT_USAGE},
    {"lint", RunLint, LINT_USAGE},
    {"render", RunRender, RENDER_USAGE},
    {"search", RunSearch, SEARCH_USAGE},
    {"tiles", RunQtCommand, TILES_USAGE},
};

void PrintUsage(std::FILE* stream)
{
    std::fprintf(stream, "usage: talmormap-tool COMMAND [ARGS]; commands:");
    const char* separator = " ";
    for (const CCommand& command : kCommands) {
        std::fprintf(stream, "%s%s", separator, command.usage);
        separator = " | ";
    }
    std::fprintf(stream, "\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("talmormap-tool %s\n", TM_VERSION);
        return 0;
    }
    // The program's own name is dropped: "talmormap-tool demo out" has argc 3, and RunDemo gets
    // argc 2 with argv[0] "demo" and argv[1] "out".
    if (argc >= 2) {
        for (const CCommand& command : kCommands) {
            if (std::strcmp(argv[1], command.name) == 0)
                return command.run(argc - 1, argv + 1);
        }
    }
    // Reached with no command or an unknown one.
    PrintUsage(stderr);
    return 2;
}
