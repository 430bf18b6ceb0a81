// Client data readers over arbitrary file contents: the verdata.mul entry table, staidx0.mul
// entries, statics records and tile data records, read through the block cache and ReadInfo. The
// map and its index hold their bytes at a block the input picks, anywhere in the world, and the
// tile data has item records as well as terrain ones (from byte 428,032 on); the files are sparse.
#include "clientdata/clientfiles.h"
#include "clientdata/mapblockcache.h"
#include "clientdata/tileitemtype.h"
#include "clientdata/tileterraintype.h"
#include "clientdata/verdata.h"

#include "fuzzfiles.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int first = input.ConsumeBool() ? 0 : input.ConsumeIntegralInRange<int>(0, 393216 - 64);
    const bool whole = input.ConsumeBool(); // files of the whole world's size, or ending at the data
    WriteFuzzFile("verdata.mul", input.ConsumeRandomLengthString(4096));
    std::string index = input.ConsumeRandomLengthString(64 * 12);
    WriteFuzzFile("staidx0.mul", index, uint64_t(first) * 12, whole ? 393216 * 12 : 0);
    WriteFuzzFile("statics0.mul", input.ConsumeRandomLengthString(2048));
    std::string map = input.ConsumeRandomLengthString(8 * 196);
    WriteFuzzFile("map0.mul", map, uint64_t(first) * 196, whole ? uint64_t(393216) * 196 : 0);
    std::string terrainTiles = input.ConsumeRandomLengthString(4096);
    WriteFuzzFile("tiledata.mul", input.ConsumeRandomLengthString(4096), 428032,
                  input.ConsumeBool() ? 1036288 : 0);
    {
        std::fstream out(FuzzFolder() + "/tiledata.mul", std::ios::binary | std::ios::in | std::ios::out);
        out.write(terrainTiles.data(), std::streamsize(terrainTiles.size()));
    }
    WriteFuzzFile("radarcol.mul", "");

    g_ClientFiles.m_sInstallDir = FuzzFolder().c_str();
    g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK | (1u << VERFILE_VERDATA));
    try {
        LoadVerData();
    } catch (...) {
    }

    // The blocks the index and the patches speak of, and a few the files are too short for.
    std::vector<int> blocks;
    for (int n = first; n < first + 70; ++n)
        blocks.push_back(n);
    for (const CUOVersionBlock& patch : g_VerData)
        if ((patch.m_dwFileID == 0 || patch.m_dwFileID == 2) && patch.m_dwBlockID < 393216)
            blocks.push_back(int(patch.m_dwBlockID));
    for (int n : blocks) {
        CVornMapBlock* block = GetMapBlock((n / 512) * 8 + 7, (n % 512) * 8 + 7);
        if (block == nullptr)
            continue;
        volatile int sum = block->GetTerrainTile(7, 7);
        for (int i = 0; i < block->GetStaticCount(); ++i) {
            CUOStaticItem item = block->GetStatic(i);
            sum = sum + item.m_wTileID + item.GetCellIndex();
        }
    }

    while (input.remaining_bytes() >= 4) {
        int32_t id = input.ConsumeIntegral<int32_t>();
        try {
            CTileTerrainType land;
            land.ReadInfo(uint32_t(id));
        } catch (...) {
        }
        try {
            CTileItemType item;
            item.ReadInfo(id % 0x5000);
        } catch (...) {
        }
    }

    PurgeMapBlocks(0);
    g_ClientFiles.CloseClientFiles();
    g_VerData.RemoveAll();
    return 0;
}
