// The cache of loaded map blocks, spread over the world's 6144 sectors: each sector has its array
// of the blocks of its area. Drawing, the tile search and the Block Statics window ask it for the
// block of any cell; the view's timer and the tile search purge it by age.
#pragma once

#include "clientdata/clientfiles.h"
#include "clientdata/mapblockarray.h"
#include "clientdata/patchfinder.h"
#include "foundation/mapconst.h"

#include <cstdint>
#include <memory>

class CMapBlockCache
{
public:
    CMapBlockCache() = default;
    CMapBlockCache(const CMapBlockCache&) = delete;
    CMapBlockCache& operator=(const CMapBlockCache&) = delete;

    // The block array of sector 0 to 6143 (index row * 96 + column).
    CMapBlockArray& GetSectorBlocks(int sector) { return GetSectors()[sector]; }

    // The block holding cell (x, y), from the cache or loaded now; null off the world or when the
    // block cannot be read or memory runs short (nothing is cached then, so the next request tries
    // again). The block stays valid until the next purge.
    CVornMapBlock* GetMapBlock(int x, int y);

    // Destroys every block not used for at least `age` milliseconds; an age below 1 destroys all.
    void PurgeMapBlocks(int32_t age);

    // Number of blocks cached in all sectors.
    int GetBlockCount() const;

private:
    // The arrays, made when first asked for: a program run that draws nothing from the cache (a
    // command of the companion) does not write their 0.8 MiB. The cache is used from one thread.
    CMapBlockArray* GetSectors()
    {
        if (m_pSectors == nullptr)
            m_pSectors = std::make_unique<CMapBlockArray[]>(SECTOR_QTY);
        return m_pSectors.get();
    }

    std::unique_ptr<CMapBlockArray[]> m_pSectors;
    // Blocks are mostly loaded in runs without a patch: these answer a run's blocks without a
    // search of the patch index each.
    CPatchFinder m_MapPatches{VERFILE_MAP};
    CPatchFinder m_StaticsPatches{VERFILE_STATICS};
};

// The program's one cache; the world's sectors refer to its arrays.
extern CMapBlockCache g_MapBlockCache;

// g_MapBlockCache.GetMapBlock and PurgeMapBlocks.
CVornMapBlock* GetMapBlock(int x, int y);
void PurgeMapBlocks(int32_t age);
