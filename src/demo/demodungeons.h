// The underworld of the demo world, in the dark east of the map away from the land: winding caves
// with a hidden lake, a crypt of halls and corridors lit by torches, lava halls and an ice grotto.
// Each is entered through a cave mouth in the mountains by teleporters, and left the same way.
#pragma once

#include "demo/demorandom.h"
#include "demo/demotowns.h"
#include "demo/demoworld.h"

#include <string>
#include <vector>

struct CDemoDungeon
{
    std::string name;
    CDemoRect rect;
    CDemoPoint entry;    // where the entrance teleporters lead
    CDemoPoint entrance; // the cave mouth on the surface
};

class CDemoDungeons
{
public:
    CDemoDungeons(CDemoWorld& world, const std::vector<CDemoTown>& towns);

    void Build();
    const std::vector<CDemoDungeon>& Dungeons() const { return m_dungeons; }

private:
    enum class ECaveStyle
    {
        Shadow,
        Ember,
        Frost
    };

    void CarveCave(CDemoDungeon& dungeon, ECaveStyle style, uint32_t seed);
    void BuildCrypt(CDemoDungeon& dungeon);
    void Enclose(const CDemoRect& rect, uint16_t wall, int z);
    bool FindEntrance(CDemoDungeon& dungeon, const CDemoPoint& near);
    void Connect(const CDemoDungeon& dungeon);
    void Populate(const CDemoDungeon& dungeon, const std::vector<std::pair<int, const char*>>& monsters,
                  int count);
    CDemoPoint RandomFloor(const CDemoRect& rect, CDemoRandom& random) const;

    CDemoWorld& m_world;
    const std::vector<CDemoTown>& m_towns;
    std::vector<CDemoDungeon> m_dungeons;
    std::vector<CDemoRect> m_cryptHalls;
    CDemoRandom m_random;
};
