/*
 * Bad arguments take the same way out as other failures, with code 2, so a caller can return
 * either call directly.
 */
#include "cli/commands.h"

#include <cstdio>

int CommandFailure(const char* command, const std::string& message, int code)
{
    std::fprintf(stderr, "talmormap-tool %s: %s\n", command, message.c_str());
    return code;
}

int BadArguments(const char* command, const std::string& message, const char* usage)
{
    return CommandFailure(command, message + " (usage: talmormap-tool " + usage + ")", 2);
}
