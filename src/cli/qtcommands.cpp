// The entry point of the module of the Qt commands, which the tool loads to run one of them.
#include "cli/commands.h"
#include "cli/qtmodule.h"

#include <cstring>

extern "C" __attribute__((visibility("default"))) int TalmorMapToolRunQtCommand(int argc, char** argv)
{
    struct CQtCommand
    {
        const char* name;
        int (*run)(int argc, char** argv);
    };
    static constexpr CQtCommand COMMANDS[] = {
        {"client", RunClient},
        {"render", RunRenderPicture},
        {"tiles", RunTiles},
    };
    for (const CQtCommand& command : COMMANDS) {
        if (std::strcmp(argv[0], command.name) == 0)
            return command.run(argc, argv);
    }
    return CommandFailure(argv[0], "is not a command of this module", 1);
}
