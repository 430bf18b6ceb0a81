// talmormap-tool demo DIR [--big] [--uop]: writes a complete demo world into DIR; with --uop its
// map is a UOP container (map0LegacyMUL.uop) as newer clients have it, instead of map0.mul.
#include "cli/commands.h"
#include "clientdata/uopmapfile.h"
#include "demo/demowriter.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Makes the folder if needed and proves that files can be created in it.
bool PrepareFolder(const std::filesystem::path& folder, std::string& error)
{
    std::error_code failure;
    // A folder that exists already makes this answer false without an error, so the error code is
    // tested and not the result.
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = "cannot create folder '" + folder.string() + "': " + failure.message();
        return false;
    }
    if (!std::filesystem::is_directory(folder, failure)) {
        error = "'" + folder.string() + "' is not a folder";
        return false;
    }
    // An existing folder may still refuse new files, and the only sure test is to create one. The
    // probe is opened for writing, so a file left under this name is emptied and then removed; a
    // failed removal is not reported.
    std::filesystem::path probe = folder / ".talmormap-demo-probe";
    std::FILE* file = std::fopen(probe.string().c_str(), "wb");
    if (!file) {
        error = "cannot write to folder '" + folder.string() + "': " + std::strerror(errno);
        return false;
    }
    std::fclose(file);
    std::filesystem::remove(probe, failure);
    return true;
}

} // namespace

// Arguments and folder are settled before any of the world is written: trouble with either gives
// exit code 2, a failure while writing gives 1. The report on standard output is printed only
// after the whole world has been written.
int RunDemo(int argc, char** argv)
{
    std::string folderArgument;
    bool big = false;
    bool uop = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // The options may stand before or after the folder, and repeating one changes nothing. A
        // lone "-" is too short to be an option and is taken as the folder's name. An empty
        // argument is refused here, since an empty folderArgument means that none has been given
        // yet.
        if (argument == "--big")
            big = true;
        else if (argument == "--uop")
            uop = true;
        else if (argument.size() > 1 && argument[0] == '-')
            return BadArguments("demo", "unknown option '" + argument + "'", DEMO_USAGE);
        else if (argument.empty() || !folderArgument.empty())
            return BadArguments("demo",
                                argument.empty() ? "empty folder argument" : "more than one folder given",
                                DEMO_USAGE);
        else
            folderArgument = argument;
    }
    if (folderArgument.empty())
        return BadArguments("demo", "missing folder argument", DEMO_USAGE);
    std::filesystem::path folder(folderArgument);
    std::string error;
    if (!PrepareFolder(folder, error))
        return CommandFailure("demo", error, 2);

    // The clock starts after the folder has been probed, so the time printed covers the writing
    // alone. A steady clock keeps it right when the system time is changed meanwhile.
    auto start = std::chrono::steady_clock::now();
    CDemoSummary summary;
    if (!WriteDemoWorld(folder, CDemoOptions{big, uop}, summary, error))
        return CommandFailure("demo", error, 1);
    int ms =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count());
    // Told first, because a file that was in the folder before is now gone.
    if (summary.bRemovedMap)
        std::printf("removed the earlier map0.mul, which would hide %s\n", CUopMapFile::FILE_NAME);
    std::printf("demo world written to %s in %d ms\n", folder.string().c_str(), ms);
    for (const CDemoTown& town : summary.towns)
        std::printf("  town %s at %d,%d,%d (%d buildings)\n", town.name.c_str(), town.centre.x, town.centre.y,
                    town.centre.z, town.buildings);
    for (const CDemoBridge& bridge : summary.bridges)
        std::printf("  bridge %d,%d to %d,%d (%s)\n", bridge.from.x, bridge.from.y, bridge.to.x, bridge.to.y,
                    bridge.name.c_str());
    for (const CDemoDungeon& dungeon : summary.dungeons)
        std::printf("  dungeon %s at %d,%d, entrance %d,%d\n", dungeon.name.c_str(), dungeon.entry.x,
                    dungeon.entry.y, dungeon.entrance.x, dungeon.entrance.y);
    std::printf("  patched pond at %d,%d, patched stone circle at %d,%d\n", summary.pond.x, summary.pond.y,
                summary.circle.x, summary.circle.y);
    // The counts come from the summary, but the note on the large grid follows the option given.
    std::printf("  %zu regions, %zu teleporters, %zu world objects%s\n", summary.regions, summary.teleports,
                summary.objects, big ? " (and the large grid)" : "");
    return 0;
}
