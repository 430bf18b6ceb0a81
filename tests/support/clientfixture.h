// A small client data set for tests: exactly the terrain blocks, statics, radar colours, tile names
// and version patches a test asks for, written into a folder as the six client files the program
// reads. map0.mul and staidx0.mul are full size but sparse: only the blocks asked for are written,
// the rest read as zeros (terrain 0 at height 0, no statics).
#pragma once

#include "clientdata/mulwriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CClientFixture
{
public:
    // The terrain record of block column bx, row by; added (all zero) when new.
    CMulMapRecord& Block(int bx, int by);
    // Terrain of cell (x, y) of the world.
    void SetTerrain(int x, int y, uint16_t tile, int8_t z);
    // A static on cell (x, y) of the world, after the block's earlier statics.
    void AddStatic(int x, int y, uint16_t tile, int8_t z, uint16_t hue = 0);
    // The statics of block n as they will be written (a test may put odd records here).
    std::vector<CMulStatic>& Statics(int n);

    // An odd staidx0.mul entry for block n, written over whatever its statics would give.
    void SetIndexEntry(int n, const CMulIndexEntry& entry);

    void SetRadarColor(int index, uint16_t colour);
    void SetLandName(int id, const char* name);
    void SetItemName(int id, const char* name);
    CMulTileData& Tiles() { return m_tiles; }

    // Version patches, written to verdata.mul in the order added.
    void AddPatch(const CMulPatch& patch);
    void AddMapPatch(int bx, int by, const CMulMapRecord& record);
    void AddStaticsPatch(int n, const std::vector<CMulStatic>& statics, uint32_t fileId = MUL_FILE_STATICS);
    // Group g (0 to 511 terrain, 512 on items) of `tiles` as a tile data patch.
    void AddTileGroupPatch(int group, const CMulTileData& tiles);
    // Write verdata.mul even without patches (a count of 0). It is written whenever there are patches.
    void WithVerData() { m_bVerData = true; }
    // Write the map as map0LegacyMUL.uop holding `blockCount` blocks instead of map0.mul.
    void WithUopMap(int blockCount = MUL_BLOCK_COUNT, bool compress = false)
    {
        m_iUopBlocks = blockCount;
        m_bUopCompressed = compress;
    }

    // Writes the files into the folder; a failed write fails the test.
    void Write(const std::string& folder) const;
    // Writes the files, makes the folder the client install of g_ClientFiles (exe and CD folders
    // empty), opens the map's files and verdata.mul, and starts the patch index and the block cache
    // afresh.
    void Install(const std::string& folder) const;

private:
    std::map<int, CMulMapRecord> m_blocks;
    std::map<int, std::vector<CMulStatic>> m_statics;
    std::map<int, CMulIndexEntry> m_indexEntries;
    std::vector<uint16_t> m_radar;
    CMulTileData m_tiles;
    std::vector<CMulPatch> m_patches;
    bool m_bVerData = false;
    int m_iUopBlocks = 0; // 0: map0.mul
    bool m_bUopCompressed = false;
};

// Closes the client files, empties the folders, the patch index and the block cache, and lets the
// tick count run: the state of a program that has not opened a client yet.
void ResetClientData();
