// The tile search's own block reads over arbitrary file contents must agree with the block
// cache's loads, block by block (the short way over mapped files included); and the search's id
// reading takes any text.
#include "clientdata/clientfiles.h"
#include "clientdata/mapblockcache.h"
#include "clientdata/mapblockread.h"
#include "clientdata/verdata.h"
#include "survey/tileid.h"
#include "survey/tilescan.h"

#include "fuzzfiles.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {


class CCountingSink : public CTileScanSink
{
public:
    void OnFinds(const CTileFind*, size_t count) override { finds += count; }
    void OnProgress(int) override {}
    size_t finds = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string idText = input.ConsumeRandomLengthString(16);
    WriteFuzzFile("verdata.mul", input.ConsumeRandomLengthString(4096));
    WriteFuzzFile("staidx0.mul", input.ConsumeRandomLengthString(64 * 12));
    WriteFuzzFile("statics0.mul", input.ConsumeRandomLengthString(2048));
    WriteFuzzFile("map0.mul", input.ConsumeRandomLengthString(70 * 196));
    WriteFuzzFile("tiledata.mul", "");
    WriteFuzzFile("radarcol.mul", "");

    int32_t low = ReadTileId(idText.c_str());
    int32_t high = 0;
    NormaliseTileRange(low, high);

    g_ClientFiles.CloseClientFiles();
    g_VerData.RemoveAll();
    g_ClientFiles.m_sInstallDir = FuzzFolder().c_str();
    g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK | (1u << VERFILE_VERDATA));
    try {
        LoadVerData();
    } catch (...) {
    }
    CMapBlockRead read(CClientSource::Program());
    for (int n = 0; n < 72; ++n) {
        const CVornMapBlock* block = GetMapBlock(0, n * 8);
        for (bool terrain : {false, true}) {
            bool readable = read.Read(n, terrain);
            if (readable != (block != nullptr))
                std::abort();
            if (block == nullptr)
                continue;
            if (read.GetStaticCount() != block->GetStaticCount())
                std::abort();
            if (block->GetStaticCount() > 0 &&
                std::memcmp(read.GetStaticsData(), block->GetStaticsData(), size_t(block->GetStaticCount()) * 7) != 0)
                std::abort();
            if (terrain && std::memcmp(read.GetTerrain(), block->m_Terrain, CVornMapBlock::TERRAIN_SIZE) != 0)
                std::abort();
        }
    }
    CCountingSink sink;
    std::atomic<bool> stop{false};
    CTileScan(CClientSource::Program()).Run(CGRect(0, 0, 8, 600), 0, 0xFFFF, sink, stop);
    PurgeMapBlocks(0);
    return 0;
}
