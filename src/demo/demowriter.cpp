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
    summary.bRemovedMap = options.bUop && std::filesystem::remove(folder / "map0.mul", removeFailure);
    if (removeFailure) {
        error = "cannot remove '" + path("map0.mul") + "': " + removeFailure.message();
        return false;
    }
    bool ok =
        (options.bUop ? WriteUopMapFile(path(CUopMapFile::FILE_NAME), fillMap, &error)
                      : WriteMapFile(path("map0.mul"), fillMap, &error)) &&
        WriteStaticsFiles(
            path("staidx0.mul"), path("statics0.mul"),
            [&](int n, std::vector<CMulStatic>& statics) { statics = world.BlockStatics(n); }, &error) &&
        WriteRadarColFile(path("radarcol.mul"), CDemoTiles::MakeRadarColours(), &error) &&
        WriteTileDataFile(path("tiledata.mul"), tiles, &error) &&
        WriteVerDataFile(path("verdata.mul"), patches.Make(tiles), &error) &&
        CDemoScripts::WriteTextFile(path("talmormap.scp"), scripts.MapScript(options.bBig), error) &&
        CDemoScripts::WriteTextFile(path("talmorworld.scp"), scripts.WorldScript(), error);
    if (!ok)
        return false;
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
