// The checks of the big demo map script against its load in the same process (warm, best of
// several), and an edit's re-check: a region's DEFNAME changed, a teleporter's destination moved,
// each followed by the re-check of the records it affects. The ratio is the whole check against
// the load; the goal of an edit's re-check is under a millisecond.
#include "bench_util.h"
#include "bench_world.h"

#include "checks/mapchecker.h"
#include "world/cregionlabel.h"
#include "world/cteleport.h"
#include "world/cworldmodel.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int RUNS = 5;
constexpr int EDITS = 200;

} // namespace

int main()
{
    std::string path = bench::DataDir("TM_DEMO_BIG_DIR", "build/demo-big") + "/talmormap.scp";
    if (!std::filesystem::exists(path)) {
        std::fprintf(stderr, "no map script at %s (run talmormap-tool demo --big DIR first)\n", path.c_str());
        return 1;
    }
    g_pLog = new bench::CCountingLog; // never deleted: the world model may log while it goes at exit
    bool loaded = true;
    double load = bench::BestSeconds(RUNS, [&] { loaded = g_World.LoadMapScript(path.c_str()) && loaded; });
    if (!loaded)
        return 1;
    CMapChecker checker(g_World);
    size_t problems = 0;
    double check = bench::BestSeconds(RUNS, [&] { problems = checker.CheckAll().size(); });

    // Edits spread over the lists: every so many regions and teleporters.
    std::vector<CRegionLabel*> regions;
    for (CRegionLabel* region = g_World.GetRegionHead(); region; region = region->GetNext())
        regions.push_back(region);
    std::vector<CTeleport*> teleports;
    for (int sector = 0; sector < SECTOR_QTY; ++sector)
        for (CTeleport* teleport : g_World.GetSector(sector).m_Teleports)
            teleports.push_back(teleport);
    if (regions.empty() || teleports.empty())
        return 1;
    std::vector<CProblem> out;
    double worstRegion = 0, worstTeleport = 0, sumRegion = 0, sumTeleport = 0;
    for (int i = 0; i < EDITS; ++i) {
        CRegionLabel& region = *regions[size_t(i) * regions.size() / EDITS];
        double took = bench::Seconds([&] {
            region.SetDefName(("bench_" + std::to_string(i % 7)).c_str());
            std::vector<const CRegionLabel*> affected;
            checker.AffectedByRegion(region, false, affected);
            out.clear();
            for (const CRegionLabel* other : affected)
                checker.CheckRegion(*other, out);
        });
        worstRegion = std::max(worstRegion, took);
        sumRegion += took;
        CTeleport& teleport = *teleports[size_t(i) * teleports.size() / EDITS];
        const CTeleport& target = *teleports[(size_t(i) * 7919) % teleports.size()];
        took = bench::Seconds([&] {
            teleport.SetDest(target.GetSource()); // now a chain, perhaps a loop
            std::vector<const CTeleport*> affected;
            checker.AffectedByTeleport(teleport, false, affected);
            out.clear();
            for (const CTeleport* other : affected)
                checker.CheckTeleport(*other, out);
        });
        // The first teleporter edit makes the index of destinations.
        if (i > 0) {
            worstTeleport = std::max(worstTeleport, took);
            sumTeleport += took;
        }
    }
    std::printf("map script: %zu regions, %zu teleporters, %zu problems\n", regions.size(), teleports.size(),
                problems);
    bench::PrintTime("LoadMapScript (warm, floor)", load);
    bench::PrintTime("CheckAll", check);
    std::printf("%-44s %10.3f ms (worst %.3f ms)\n", "region edit re-check, mean", sumRegion / EDITS * 1e3,
                worstRegion * 1e3);
    std::printf("%-44s %10.3f ms (worst %.3f ms)\n", "teleporter edit re-check, mean",
                sumTeleport / (EDITS - 1) * 1e3, worstTeleport * 1e3);
    bench::PrintRatio("lint", check / load, 1.5);
    return 0;
}
