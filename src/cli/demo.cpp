// talmormap-tool demo DIR [--big] [--uop]: writes a complete demo world into DIR; with --uop its
// map is a UOP container (map0LegacyMUL.uop) as newer clients have it, instead of map0.mul.
#include "cli/commands.h"
#include "clientdata/mulwriter.h"
#include "clientdata/uopmapfile.h"
#include "clientdata/uopwriter.h"
#include "demo/demodungeons.h"
#include "demo/demolandscape.h"
#include "demo/demopatches.h"
#include "demo/demoscripts.h"
#include "demo/demotiles.h"
#include "demo/demotowns.h"
#include "demo/demoworld.h"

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
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = "cannot create folder '" + folder.string() + "': " + failure.message();
        return false;
    }
    if (!std::filesystem::is_directory(folder, failure)) {
        error = "'" + folder.string() + "' is not a folder";
        return false;
    }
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

int RunDemo(int argc, char** argv)
{
    std::string folderArgument;
    bool big = false;
    bool uop = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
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

    auto start = std::chrono::steady_clock::now();
    CDemoWorld world;
    CDemoLandscape landscape(world);
    landscape.Shape();
    CDemoTowns towns(world, landscape);
    towns.Build();
    CDemoDungeons dungeons(world, towns.Towns());
    dungeons.Build();
    CDemoPatches patches(world, towns.Towns().front());
    landscape.Plant();
    landscape.PlaceWildlife();
    for (const CDemoBridge& bridge : towns.Bridges())
        world.locations.push_back({bridge.from, bridge.name});
    world.ChooseTerrainIds();

    CMulTileData tiles = CDemoTiles::MakeTileData();
    CDemoScripts scripts(world);
    auto path = [&](const char* name) { return (folder / name).string(); };
    auto fillMap = [&](int n, CMulMapRecord& record) { world.FillMapRecord(n, record); };
    // A map0.mul left from an earlier run would be read instead of the container.
    std::error_code removeFailure;
    if (uop && std::filesystem::remove(folder / "map0.mul", removeFailure))
        std::printf("removed the earlier map0.mul, which would hide %s\n", CUopMapFile::FILE_NAME);
    if (removeFailure)
        return CommandFailure("demo", "cannot remove '" + path("map0.mul") + "': " + removeFailure.message(),
                              1);
    bool ok =
        (uop ? WriteUopMapFile(path(CUopMapFile::FILE_NAME), fillMap, &error)
             : WriteMapFile(path("map0.mul"), fillMap, &error)) &&
        WriteStaticsFiles(
            path("staidx0.mul"), path("statics0.mul"),
            [&](int n, std::vector<CMulStatic>& statics) { statics = world.BlockStatics(n); }, &error) &&
        WriteRadarColFile(path("radarcol.mul"), CDemoTiles::MakeRadarColours(), &error) &&
        WriteTileDataFile(path("tiledata.mul"), tiles, &error) &&
        WriteVerDataFile(path("verdata.mul"), patches.Make(tiles), &error) &&
        CDemoScripts::WriteTextFile(path("talmormap.scp"), scripts.MapScript(big), error) &&
        CDemoScripts::WriteTextFile(path("talmorworld.scp"), scripts.WorldScript(), error);
    if (!ok)
        return CommandFailure("demo", error, 1);
    int ms =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count());
    std::printf("demo world written to %s in %d ms\n", folder.string().c_str(), ms);
    for (const CDemoTown& town : towns.Towns())
        std::printf("  town %s at %d,%d,%d (%d buildings)\n", town.name.c_str(), town.centre.x, town.centre.y,
                    town.centre.z, town.buildings);
    for (const CDemoBridge& bridge : towns.Bridges())
        std::printf("  bridge %d,%d to %d,%d (%s)\n", bridge.from.x, bridge.from.y, bridge.to.x, bridge.to.y,
                    bridge.name.c_str());
    for (const CDemoDungeon& dungeon : dungeons.Dungeons())
        std::printf("  dungeon %s at %d,%d, entrance %d,%d\n", dungeon.name.c_str(), dungeon.entry.x,
                    dungeon.entry.y, dungeon.entrance.x, dungeon.entrance.y);
    std::printf("  patched pond at %d,%d, patched stone circle at %d,%d\n", patches.PondCentre().x,
                patches.PondCentre().y, patches.CircleCentre().x, patches.CircleCentre().y);
    std::printf("  %zu regions, %zu teleporters, %zu world objects%s\n", world.regions.size(),
                world.teleports.size(), world.objects.size(), big ? " (and the large grid)" : "");
    return 0;
}
