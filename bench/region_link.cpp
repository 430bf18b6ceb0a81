// Linking regions into the sectors and unlinking all of them again, against the plain linking
// algorithm written out here: for each sector a region overlaps, walk the sector's regions in
// order, refuse the region itself or one with the same rectangles, pass over regions that do not
// overlap it or that it contains, and insert it in front of the first other one, where the walk
// stops; unlinking all empties each sector's array. Two worlds: 16,384 regions that overlap each
// other inside one sector, and 400 regions that each cover most of the map. Also shown: the exit
// of a process that holds the linked regions. The ratio is that of the world further from its floor.
#include "bench_util.h"
#include "bench_world.h"

#include "foundation/mapconst.h"
#include "world/cworldmodel.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int RUNS = 5;

enum class Scene
{
    OneSector,
    WholeMap
};

const char* SceneName(Scene scene)
{
    return scene == Scene::OneSector ? "16,384 regions in one sector" : "400 regions over the whole map";
}

// In one sector: a 33 x 33 rectangle at one of 32 x 31 places (any two of them overlap, none holds
// another) and a 2 x 1 rectangle on the sector's top row at one of 17 places, outside all the big ones.
// Over the map: 400 rectangles of equal size, each one cell further to the south-east.
std::vector<CRegionLabel*> MakeRegions(Scene scene)
{
    std::vector<CRegionLabel*> regions;
    int count = scene == Scene::OneSector ? 16384 : 400;
    for (int i = 0; i < count; ++i) {
        auto* region = new CRegionLabel(REGTYPE_AREA, "bench");
        if (scene == Scene::OneSector) {
            int big = i / 17;
            int small = i % 17;
            int x = big % 32;
            int y = 1 + big / 32;
            region->AddRect(CGRect(x, y, x + 33, y + 33));
            region->AddRect(CGRect(small * 3, 0, small * 3 + 2, 1));
        } else {
            region->AddRect(CGRect(i, i, MAP_SIZE_X - 400 + i, MAP_SIZE_Y - 400 + i));
        }
        regions.push_back(region);
    }
    return regions;
}

// The plain algorithm, on sector arrays of its own.
class CPlainLinks
{
public:
    CPlainLinks() : m_sectors(SECTOR_QTY) {}

    bool LinkRegion(std::vector<CRegionBase*>& sector, CRegionBase* region)
    {
        for (size_t i = 0; i < sector.size(); ++i) {
            CRegionBase* held = sector[i];
            if (held == region)
                return false;
            if (!held->OverlapsRegion(*region))
                continue;
            if (held->SameRects(*region))
                return false;
            if (region->ContainsRegion(*held))
                continue;
            sector.insert(sector.begin() + long(i), region);
            return true;
        }
        sector.push_back(region);
        return true;
    }

    bool Link(CRegionBase* region)
    {
        const CGRect& bounds = region->GetRegionRect();
        for (int i = 0;; ++i) {
            int index = bounds.GetSectorAt(i);
            if (index < 0)
                return true;
            if (region->OverlapsRect(g_World.GetSector(index).GetRect()) && !LinkRegion(m_sectors[index], region))
                return false;
        }
    }

    void UnlinkAll()
    {
        for (std::vector<CRegionBase*>& sector : m_sectors)
            sector.clear();
    }

    size_t Links() const
    {
        size_t links = 0;
        for (const std::vector<CRegionBase*>& sector : m_sectors)
            links += sector.size();
        return links;
    }

private:
    std::vector<std::vector<CRegionBase*>> m_sectors;
};

size_t ModelLinks()
{
    size_t links = 0;
    for (int i = 0; i < SECTOR_QTY; ++i)
        links += size_t(g_World.GetSector(i).GetRegionCount());
    return links;
}

// Links the regions as a load does: each one, in read order, into the model's region list.
bool LinkIntoModel(const std::vector<CRegionLabel*>& regions)
{
    bool linked = true;
    for (CRegionLabel* region : regions) {
        linked = region->LinkToWorld() && linked;
        g_World.m_RegionList.InsertAfter(region, g_World.m_RegionList.GetTail());
    }
    return linked;
}

// A fresh process that links the regions of a scene and ends: its exit is timed by the parent.
int RunChild(const std::string& scene)
{
    g_pLog = new bench::CCountingLog; // never deleted: the world model may log while it goes at exit
    std::vector<CRegionLabel*> regions = MakeRegions(scene == "one" ? Scene::OneSector : Scene::WholeMap);
    if (!LinkIntoModel(regions))
        return 1;
    bench::ReportToParent({double(ModelLinks())});
    return 0;
}

struct CSceneTimes
{
    double plainLink = 1e30, plainUnlink = 1e30, link = 1e30, unlink = 1e30, exit = 1e30;
    bool ok = true;
};

CSceneTimes TimeScene(Scene scene)
{
    CSceneTimes times;
    for (int run = 0; run < RUNS; ++run) {
        // The plain algorithm and the model take turns, on regions made the same way.
        std::vector<CRegionLabel*> plainRegions = MakeRegions(scene);
        auto plain = std::make_unique<CPlainLinks>();
        bool plainLinked = true;
        times.plainLink = std::min(times.plainLink, bench::Seconds([&] {
            for (CRegionLabel* region : plainRegions)
                plainLinked = plain->Link(region) && plainLinked;
        }));
        size_t plainLinks = plain->Links();
        times.plainUnlink = std::min(times.plainUnlink, bench::Seconds([&] {
            plain->UnlinkAll();
            for (CRegionLabel* region : plainRegions)
                delete region;
        }));

        std::vector<CRegionLabel*> regions = MakeRegions(scene);
        bool linked = true;
        times.link = std::min(times.link, bench::Seconds([&] { linked = LinkIntoModel(regions); }));
        size_t links = ModelLinks();
        times.unlink = std::min(times.unlink, bench::Seconds([] { g_World.ClearMapScript(); }));
        times.ok = times.ok && plainLinked && linked && links == plainLinks && ModelLinks() == 0;
    }
    for (int run = 0; run < 3; ++run) {
        bench::ChildRun child = bench::RunSelf({scene == Scene::OneSector ? "one" : "map"});
        times.ok = times.ok && child.ok;
        times.exit = std::min(times.exit, child.exitSeconds);
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2)
        return RunChild(argv[1]);
    g_pLog = new bench::CCountingLog; // never deleted: the world model may log while it goes at exit
    double worst = 0; // each world must meet the goal
    for (Scene scene : {Scene::OneSector, Scene::WholeMap}) {
        CSceneTimes times = TimeScene(scene);
        if (!times.ok) {
            std::fprintf(stderr, "region_link: %s: a region was refused or the links differ\n", SceneName(scene));
            return 1;
        }
        std::printf("%s\n", SceneName(scene));
        bench::PrintTime("  floor: plain link", times.plainLink);
        bench::PrintTime("  floor: unlink all (and delete)", times.plainUnlink);
        bench::PrintTime("  LinkToWorld of each", times.link);
        bench::PrintTime("  ClearMapScript (unlink all and delete)", times.unlink);
        bench::PrintTime("  exit of a process holding them linked", times.exit);
        double ratio = (times.link + times.unlink) / (times.plainLink + times.plainUnlink);
        std::printf("  link + unlink all vs floor: ratio %.2f\n", ratio);
        worst = std::max(worst, ratio);
    }
    bench::PrintRatio("region_link", worst, 1.5);
    return 0;
}
