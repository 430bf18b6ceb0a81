// The tile search's own block reads over arbitrary file contents must agree with the block
// cache's loads, block by block (the short way over mapped files included), and its scan must find
// what the cache's blocks hold; the search's id reading takes any text.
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
#include <vector>

namespace {


class CCollectingSink : public CTileScanSink
{
public:
    void OnFinds(const CTileFind* found, size_t count) override { finds.insert(finds.end(), found, found + count); }
    void OnProgress(int) override {}
    std::vector<CTileFind> finds;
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
    // The scan of the column finds what the blocks of the cache hold, in their order (the ids as
    // 16-bit values, so a range may also run backwards and find nothing).
    const uint16_t first = uint16_t(low);
    const uint16_t last = uint16_t(high);
    std::vector<CTileFind> want;
    for (int n = 0; n < 75; ++n) {
        const CVornMapBlock* block = GetMapBlock(0, n * 8);
        for (int i = 0; block != nullptr && i < block->GetStaticCount(); ++i) {
            CUOStaticItem item = block->GetStatic(i);
            if (item.m_wTileID >= first && item.m_wTileID <= last)
                want.push_back(CTileFind{int16_t(item.m_x), int16_t(n * 8 + item.m_y), item.m_z, item.m_wTileID});
        }
    }
    CCollectingSink sink;
    std::atomic<bool> stop{false};
    CTileScan(CClientSource::Program()).Run(CGRect(0, 0, 8, 600), first, last, sink, stop);
    if (sink.finds.size() != want.size())
        std::abort();
    for (size_t i = 0; i < want.size(); ++i) {
        const CTileFind& a = sink.finds[i];
        const CTileFind& b = want[i];
        if (a.x != b.x || a.y != b.y || a.z != b.z || a.id != b.id)
            std::abort();
    }
    PurgeMapBlocks(0);
    return 0;
}
