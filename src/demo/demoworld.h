// The demo world in memory: terrain kind, height and shade of every cell, the statics of every
// block, and the named places (regions, teleporters, moongates, locations, world objects) that the
// scripts describe. The generators fill it; the writers turn it into client files and scripts.
#pragma once

#include "demo/demotiles.h"
#include "clientdata/mulwriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The land and the seas lie west of this column; the caves and dungeons lie east of it in the dark.
constexpr int DEMO_SURFACE_WIDTH = 5120;
constexpr int DEMO_WIDTH = 6144;
constexpr int DEMO_HEIGHT = 4096;

// Cell flags.
constexpr uint8_t CELL_BUILT = 0x01; // streets, buildings, fields: no trees grow here
constexpr uint8_t CELL_RIVER = 0x02; // river or lake water (bridges may span it)
constexpr uint8_t CELL_TOWN = 0x04;  // inside a town's grounds

struct CDemoPoint
{
    int x = 0;
    int y = 0;
    int z = 0;
};

// A rectangle of cells, right and bottom exclusive.
struct CDemoRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// An area or room of the map script.
struct CDemoRegion
{
    bool room = false;
    std::string name;
    std::vector<CDemoRect> rects;
    CDemoPoint point;  // reference point (inside the region)
    int classIcon = 0; // 0 to 51
    std::string group; // empty: none
    std::string defname;
    std::vector<std::pair<std::string, std::string>> keys; // further keys, written as given
};

struct CDemoTeleport
{
    CDemoPoint from;
    CDemoPoint to;
    std::string name;
};

struct CDemoNamedPoint
{
    CDemoPoint point;
    std::string name;
    std::string category = "Places"; // of a location
};

// An item or character of the world script. Items inside a container name its serial.
struct CDemoObject
{
    bool character = false;
    int objectId = 0;
    uint32_t serial = 0;
    uint32_t container = 0; // 0: lies on the map at point
    std::string name;
    CDemoPoint point;
    int colour = 0;
};

class CDemoWorld
{
public:
    CDemoWorld();

    static bool OnMap(int x, int y) { return x >= 0 && x < DEMO_WIDTH && y >= 0 && y < DEMO_HEIGHT; }
    static size_t Index(int x, int y) { return size_t(y) * DEMO_WIDTH + size_t(x); }

    EDemoTerrain Kind(int x, int y) const { return EDemoTerrain(m_kind[Index(x, y)]); }
    int Z(int x, int y) const { return m_z[Index(x, y)]; }
    // Height in sixteenths, for smooth shading of slopes that rise less than one unit a cell.
    int FineZ(int x, int y) const { return m_fineZ[Index(x, y)]; }
    uint8_t Flags(int x, int y) const { return m_flags[Index(x, y)]; }
    // Shade step of a water cell, 0 (lightest) to 7 (darkest); unused on land.
    uint8_t Depth(int x, int y) const { return m_depth[Index(x, y)]; }
    bool IsWater(int x, int y) const;

    void SetCell(int x, int y, EDemoTerrain kind, int z);
    void SetKind(int x, int y, EDemoTerrain kind) { m_kind[Index(x, y)] = kind; }
    void SetZ(int x, int y, int z);
    void SetFineZ(int x, int y, int fineZ);
    void SetDepth(int x, int y, int depth) { m_depth[Index(x, y)] = uint8_t(depth); }
    // Wetness of a land cell, 0 (arid) to 255 (soaked); it shares its store with the water depth.
    int Wetness(int x, int y) const { return m_depth[Index(x, y)]; }
    void SetWetness(int x, int y, int wetness) { m_depth[Index(x, y)] = uint8_t(wetness); }
    void AddFlags(int x, int y, uint8_t flags) { m_flags[Index(x, y)] |= flags; }

    // Statics of the block that holds a cell, in the order they are drawn (later wins at equal z).
    void AddStatic(int x, int y, uint16_t tile, int z);
    std::vector<CMulStatic>& BlockStatics(int blockNumber) { return m_statics[blockNumber]; }
    const std::vector<CMulStatic>& BlockStatics(int blockNumber) const { return m_statics[blockNumber]; }
    // True when some static stands on the cell.
    bool HasStatic(int x, int y) const;

    // Turns kinds, heights and depths into terrain ids: land is shaded by its slope and height,
    // water by its depth.
    void ChooseTerrainIds();
    // The map0.mul record of block n (after ChooseTerrainIds).
    void FillMapRecord(int blockNumber, CMulMapRecord& record) const;

    // A name as it goes into a DEFNAME: lower case, blanks as underscores, other signs dropped.
    static std::string DefnameText(const std::string& name);

    uint32_t NextSerial(bool item) { return item ? 0x40000000u | ++m_itemSerials : ++m_charSerials; }

    std::vector<CDemoRegion> regions;
    std::vector<CDemoTeleport> teleports;
    std::vector<CDemoNamedPoint> moongates;
    std::vector<CDemoNamedPoint> locations;
    std::vector<CDemoObject> objects;

private:
    std::vector<uint8_t> m_kind;
    std::vector<int8_t> m_z;
    std::vector<int16_t> m_fineZ;
    std::vector<uint8_t> m_depth;
    std::vector<uint8_t> m_flags;
    std::vector<uint16_t> m_tile;
    std::vector<std::vector<CMulStatic>> m_statics;
    uint32_t m_itemSerials = 0;
    uint32_t m_charSerials = 0;
};
