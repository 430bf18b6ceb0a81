// The checks that read the client files: where a destination, moongate or location leaves a walker
// nowhere to stand, judged by the tile data flags of the terrain and statics under it. One small
// client holds every kind of cell; each case puts a record on one of them.
#include "checks/mapchecker.h"
#include "support/clientfixture.h"
#include "support/logcapture.h"
#include "support/tempdir.h"
#include "world/cworldmodel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint64_t IMPASSABLE = 0x40;
constexpr uint64_t WET = 0x80;
constexpr uint64_t SURFACE = 0x200;

// Terrain tiles.
constexpr uint16_t GRASS = 0, WATER = 1, ROCK = 2;
// Static tiles.
constexpr uint16_t DECK = 10, WALL = 11, WAVES = 12;

class ClientChecksTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<CTempDir>();
        CClientFixture fixture;
        CMulTileData& tiles = fixture.Tiles();
        tiles.land.resize(3);
        tiles.land[WATER].qwFlags = WET;
        tiles.land[ROCK].qwFlags = IMPASSABLE;
        tiles.items.resize(13);
        tiles.items[DECK] = CMulItemTile{SURFACE, 0, 0, 0, 2, "deck"};
        tiles.items[WALL] = CMulItemTile{IMPASSABLE, 0, 0, 0, 20, "wall"};
        tiles.items[WAVES] = CMulItemTile{WET, 0, 0, 0, 0, "waves"};
        // Row y = 100: grass at 100, water from 101 on, a deck over the water at 102, rock at 103,
        // a wall on grass at 104, waves over grass at 105, a deck high above grass at 106.
        for (int x = 101; x < 106; ++x)
            fixture.SetTerrain(x, 100, WATER, 0);
        fixture.AddStatic(102, 100, DECK, 0);
        fixture.SetTerrain(103, 100, ROCK, 0);
        fixture.SetTerrain(104, 100, GRASS, 0);
        fixture.AddStatic(104, 100, WALL, 0);
        fixture.SetTerrain(105, 100, GRASS, 0);
        fixture.AddStatic(105, 100, WAVES, 0);
        fixture.AddStatic(106, 100, DECK, 60);
        fixture.Install(s_folder->GetPath());
    }
    static void TearDownTestSuite()
    {
        ResetClientData();
        s_folder.reset();
    }
    ~ClientChecksTest() override { g_World.ClearMapScript(); }

    std::string Kinds(const std::string& script, bool useClientFiles = true)
    {
        EXPECT_TRUE(g_World.LoadMapScript(m_dir.WriteFile("map.scp", script).c_str()));
        std::string kinds;
        for (const CProblem& problem : CMapChecker(g_World, useClientFiles).CheckAll())
            kinds += (kinds.empty() ? "" : " ") + std::string(problem.kind);
        return kinds;
    }

    static std::unique_ptr<CTempDir> s_folder;
    CTempDir m_dir;
    CLogCapture m_log;
};

std::unique_ptr<CTempDir> ClientChecksTest::s_folder;

struct CCase
{
    const char* name;
    const char* script;
    const char* kinds;
};

const CCase kCases[] = {
    {"destination on grass", "[TELEPORTERS]\n10,10,0=100,100,0=a\n", ""},
    {"destination in water", "[TELEPORTERS]\n10,10,0=101,100,0=a\n", "teleport-dest-blocked"},
    {"destination on a deck over water", "[TELEPORTERS]\n10,10,0=102,100,2=a\n", ""},
    {"destination on rock", "[TELEPORTERS]\n10,10,0=103,100,0=a\n", "teleport-dest-blocked"},
    {"destination in a wall on grass", "[TELEPORTERS]\n10,10,0=104,100,0=a\n", "teleport-dest-blocked"},
    {"destination on grass far below its height", "[TELEPORTERS]\n10,10,0=100,100,60=a\n", "teleport-dest-blocked"},
    {"destination on a high deck", "[TELEPORTERS]\n10,10,0=106,100,62=a\n", ""},
    {"moongate on grass", "[MOONGATES]\n100,100,0=Gate\n", ""},
    {"moongate in water", "[MOONGATES]\n101,100,0=Gate\n", "moongate-in-water"},
    {"moongate in waves over grass", "[MOONGATES]\n105,100,0=Gate\n", "moongate-in-water"},
    {"moongate on a deck over water", "[MOONGATES]\n102,100,2=Gate\n", ""},
    {"moongate on rock", "[MOONGATES]\n103,100,0=Gate\n", "moongate-blocked"},
    {"location on grass", "[LOCATION 1]\nPOINT=100,100,0\n", ""},
    {"location in water", "[LOCATION 1]\nPOINT=101,100,0\n", "location-in-water"},
    {"location in a wall", "[LOCATION 1]\nPOINT=104,100,0\n", "location-blocked"},
};

} // namespace

TEST_F(ClientChecksTest, CellsNothingCanStandOnAreFoundByTheirTileFlags)
{
    for (const CCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Kinds(c.script), c.kinds);
    }
}

TEST_F(ClientChecksTest, WithoutTheClientFilesNoCellIsJudged)
{
    EXPECT_EQ(Kinds("[TELEPORTERS]\n10,10,0=101,100,0=a\n[MOONGATES]\n103,100,0=Gate\n"
                    "[LOCATION 1]\nPOINT=101,100,0\n",
                    false),
              "");
}
