/*
 * Builds the whole world in memory first, then writes it out, so a failed write never leaves a
 * generator half done. Landscape, towns, dungeons and patches work on one shared CDemoWorld in a
 * fixed order, and terrain ids are chosen once they are through. Client files go out under
 * temporary names and are renamed as a group, and the two scripts follow only if that succeeded.
 */
#include "demo/demowriter.h"

#include "clientdata/mulwriter.h"
#include "clientdata/uopmapfile.h"
#include "clientdata/uopwriter.h"
#include "demo/demolandscape.h"
#include "demo/demopatches.h"
#include "demo/demoscripts.h"
#include "demo/demotiles.h"
#include "demo/demoworld.h"

#include <system_error>

bool WriteDemoWorld(const std::filesystem::path& folder, const CDemoOptions& options, CDemoSummary& summary,
                    std::string& error)
{
    CDemoWorld world;
    CDemoLandscape landscape(world);
    landscape.Shape();
    CDemoTowns towns(world, landscape);
    towns.Build();
    CDemoDungeons dungeons(world, towns.Towns());
    dungeons.Build();
    // Takes the first town, so Build must have made at least one.
    CDemoPatches patches(world, towns.Towns().front());
    // Planting follows the builders, because cells marked CELL_BUILT must stay free of trees.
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
    // Without bUop the && skips the removal, as map0.mul is then the file to be written. A
    // map0.mul that does not exist yields false and no error, so a first run passes.
    summary.bRemovedMap = options.bUop && std::filesystem::remove(folder / "map0.mul", removeFailure);
    if (removeFailure) {
        error = "cannot remove '" + path("map0.mul") + "': " + removeFailure.message();
        return false;
    }
    // Each client file is written under a temporary name and then renamed over the old one, so a
    // program that has the old one open goes on reading it whole.
    const char* mapName = options.bUop ? CUopMapFile::FILE_NAME : "map0.mul";
    const char* const clientFiles[] = {mapName,        "staidx0.mul",  "statics0.mul",
                                       "radarcol.mul", "tiledata.mul", "verdata.mul"};
    auto part = [&](const char* name) { return path(name) + ".part"; };
    // The chain stops at the first writer that fails, which leaves that writer's message in error.
    bool ok =
        (options.bUop ? WriteUopMapFile(part(mapName), fillMap, &error)
                      : WriteMapFile(part(mapName), fillMap, &error)) &&
        WriteStaticsFiles(
            part("staidx0.mul"), part("statics0.mul"),
            [&](int n, std::vector<CMulStatic>& statics) { statics = world.BlockStatics(n); }, &error) &&
        WriteRadarColFile(part("radarcol.mul"), CDemoTiles::MakeRadarColours(), &error) &&
        WriteTileDataFile(part("tiledata.mul"), tiles, &error) &&
        WriteVerDataFile(part("verdata.mul"), patches.Make(tiles), &error);
    // Runs after a failure too, to clear away the temporary files. If a rename fails, the files
    // already renamed stay in place and the later ones keep their old version.
    for (const char* name : clientFiles) {
        std::error_code failure;
        if (ok) {
            std::filesystem::rename(part(name), path(name), failure);
            if (failure) {
                error = "cannot rename '" + part(name) + "' to '" + path(name) + "': " + failure.message();
                ok = false;
            }
        }
        // After a successful rename there is nothing left to remove, and a failure here is
        // ignored.
        std::filesystem::remove(part(name), failure);
    }
    // The scripts are written straight to their final names, without a temporary file.
    ok = ok && CDemoScripts::WriteTextFile(path("talmormap.scp"), scripts.MapScript(options.bBig), error) &&
         CDemoScripts::WriteTextFile(path("talmorworld.scp"), scripts.WorldScript(), error);
    if (!ok)
        return false;
    // On failure the caller gets a summary in which only bRemovedMap has been set.
    summary.towns = towns.Towns();
    summary.bridges = towns.Bridges();
    summary.dungeons = dungeons.Dungeons();
    summary.pond = patches.PondCentre();
    summary.circle = patches.CircleCentre();
    summary.regions = world.regions.size();
    summary.teleports = world.teleports.size();
    summary.objects = world.objects.size();
    return true;
}
