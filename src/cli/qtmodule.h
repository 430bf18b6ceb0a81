// The commands that need Qt (PNG pictures, tiles, the client link) live in a module of their own,
// loaded only when one of them runs, so that the other commands start without mapping Qt's
// libraries. The module lies beside the program (in the build tree) or in the program's library
// folder (installed); both are found from the program's own path, never from the environment.
#pragma once

// The module's one entry point: runs the Qt command argv[0] with its arguments, as RunRender and
// the others do, and answers the exit code.
extern "C" int TalmorMapToolRunQtCommand(int argc, char** argv);

inline constexpr const char* QT_MODULE_FILE = "talmormap-tool-qt.so";
inline constexpr const char* QT_MODULE_ENTRY = "TalmorMapToolRunQtCommand";

// Runs the Qt command argv[0] through the module; a module that cannot be loaded is a failure line
// and exit code 1.
int RunQtCommand(int argc, char** argv);
