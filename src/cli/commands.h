// The commands of talmormap-tool. Each gets the command's own name as argv[0] and its arguments
// after it, and answers the process exit code: 0 done, 1 failed, 2 bad arguments.
#pragma once

#include <string>

int RunCheck(int argc, char** argv);
int RunDemo(int argc, char** argv);
int RunRender(int argc, char** argv);
int RunSearch(int argc, char** argv);
int RunLint(int argc, char** argv);
int RunExport(int argc, char** argv);
// The commands that need Qt, in the module of the Qt commands (qtmodule.h).
int RunClient(int argc, char** argv);
int RunRenderPicture(int argc, char** argv); // render of a PNG picture
int RunTiles(int argc, char** argv);

// The arguments of each command, as the usage lines show them.
inline constexpr const char* CHECK_USAGE = "check MAPSCRIPT [--world WORLDSCRIPT] [--save OUT] [--verbose]";
inline constexpr const char* DEMO_USAGE = "demo DIR [--big] [--uop]";
inline constexpr const char* RENDER_USAGE =
    "render --client-dir DIR --area X,Y,W,H --out FILE.png|FILE.raw [--map MAPSCRIPT] [--world WORLDSCRIPT] "
    "[--zoom Z] [--clip Z] [--show LIST]";
inline constexpr const char* CLIENT_USAGE = "client";
inline constexpr const char* LINT_USAGE =
    "lint MAPSCRIPT [--client-dir DIR] [--world WORLDSCRIPT] [--format text|csv|json] [--code-page 1252|1250|852]";
inline constexpr const char* EXPORT_USAGE = "export MAPSCRIPT --format csv|geojson --out FILE [--code-page 1252|1250|852]";
inline constexpr const char* TILES_USAGE =
    "tiles --client-dir DIR --out DIR [--zoom-levels N] [--map MAPSCRIPT]";
inline constexpr const char* SEARCH_USAGE = "search --client-dir DIR --ids LOW[-HIGH] [--area X,Y,W,H] [--names]";

// Writes "talmormap-tool COMMAND: message" as one line on standard error; answers `code`.
int CommandFailure(const char* command, const std::string& message, int code);
// The same with " (usage: talmormap-tool USAGE)" after the message, for bad arguments (code 2).
int BadArguments(const char* command, const std::string& message, const char* usage);
