// The settlements of the demo world: towns on the best sites, a harbour town in the north-west
// corner where the program opens, and one town on each large landmass still without one. Towns
// have streets, plazas, houses and shops (walls and floors at street level, roofs above), docks
// and bridges where streets meet water, fields and moongates outside, and roads with bridges
// between them. Every building becomes a room of its town's area, and shops get their keeper and
// a stocked chest in the world script.
#pragma once

#include "demo/demolandscape.h"
#include "demo/demorandom.h"
#include "demo/demoworld.h"

#include <functional>
#include <string>
#include <vector>

struct CDemoTown
{
    std::string name;
    CDemoRect rect;
    CDemoPoint centre;
    bool capital = false;
    bool harbour = false; // on the bay of the north-west corner, with piers out into it
    int buildings = 0;
};

struct CDemoBridge
{
    CDemoPoint from;
    CDemoPoint to;
    std::string name;
};

class CDemoTowns
{
public:
    CDemoTowns(CDemoWorld& world, const CDemoLandscape& landscape);

    void Build();
    const std::vector<CDemoTown>& Towns() const { return m_towns; }
    const std::vector<CDemoBridge>& Bridges() const { return m_bridges; }

private:
    struct CSite
    {
        int x, y;
        double score;
        int river, sea;
        bool easy; // level and open enough for any town
    };

    // The harbour town's grounds reach this far out over the water, for its piers.
    static constexpr int kHarbourReach = 30;
    static constexpr int kHarbourHalfWidth = 100;
    static constexpr int kHarbourHalfHeight = 80;

    void ChooseSites();
    void AddTown(CDemoTown& town, const CSite& site, int halfWidth, int halfHeight);
    // The site on the east shore of the north-west bay, with the water within reach of the piers.
    bool FindHarbour(CSite& harbour) const;
    // One site on each large landmass that holds none yet, largest landmass first.
    std::vector<CSite>
    FrontierSites(const std::vector<CSite>& candidates,
                  const std::function<bool(const CSite&, const std::vector<CSite>&)>& farFrom) const;
    void BuildTown(CDemoTown& town);
    void Flatten(const CDemoTown& town);
    // A street from the centre to both ends of the town; over the sea it goes on as a pier of at
    // most `dock` cells, over rivers as a bridge.
    void LayStreet(const CDemoTown& town, bool vertical, int position, int width, int dock);
    void LayStreetCell(int x, int y, int z, int dock, int& sinceLand);
    void BuildQuay(const CDemoTown& town);
    void BuildPlaza(const CDemoTown& town, const CDemoRect& plaza);
    void BuildBlock(CDemoTown& town, const CDemoRect& block, const CDemoRect& plaza, int& shopIndex);
    bool IsFreeGround(const CDemoRect& rect) const;
    void BuildHouse(CDemoTown& town, const CDemoRect& footprint, int doorSide, int shop, int style);
    void Furnish(const CDemoRect& room, int z, int shop, CDemoRandom& random);
    void AddRoof(const CDemoRect& footprint, int z, uint16_t roof);
    void PlantGarden(const CDemoRect& yard, int z);
    void BuildWall(const CDemoTown& town);
    void PlaceMoongate(const CDemoTown& town);
    void LayFields(const CDemoTown& town);
    void LayRoads();
    bool FindRoute(int from, int to, std::vector<int>& route) const;
    void LayRoad(const std::vector<int>& route, const std::string& nearTown);
    void AddShopKeeper(const CDemoTown& town, const CDemoRect& room, int shop, int z);

    CDemoWorld& m_world;
    const CDemoLandscape& m_landscape;
    std::vector<CSite> m_sites;
    std::vector<CDemoTown> m_towns;
    std::vector<CDemoBridge> m_bridges;
    CDemoRandom m_random;
};
