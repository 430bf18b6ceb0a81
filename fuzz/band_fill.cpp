// The band fill over arbitrary client files must draw what the view's fill draws through the block
// cache, pixel by pixel, under any layer settings and clip, and count as unreadable exactly the
// blocks the cache cannot load; statics0.mul may be long enough to hold more than a block may have.
#include "clientdata/clientfiles.h"
#include "clientdata/clientsource.h"
#include "clientdata/mapblockcache.h"
#include "clientdata/verdata.h"
#include "foundation/mapconst.h"
#include "render/mapimage.h"
#include "render/mapimagefill.h"
#include "world/mapsettings.h"

#include "fuzzfiles.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int ROWS = 80; // block rows of block column 0 drawn

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    g_MapSettings = CMapSettings();
    g_MapSettings.ShowMap = input.ConsumeBool();
    g_MapSettings.ShowStatics = input.ConsumeBool();
    g_MapSettings.ShowColor = input.ConsumeBool();
    g_MapSettings.ShowStaticBlocks = input.ConsumeBool();
    g_MapSettings.ClipZ = input.ConsumeIntegralInRange(-127, 127);
    const int split = input.ConsumeIntegralInRange(0, ROWS);
    const uint64_t staticsSize = input.ConsumeIntegralInRange<uint64_t>(0, 80 * 1024);
    const uint64_t mapSize = input.ConsumeIntegralInRange<uint64_t>(0, (ROWS + 1) * 196);
    // Index entries of small lengths inside the first bytes of statics0.mul, so that many blocks have
    // statics; of lengths up to the whole file; or of any value.
    std::string index;
    for (int n = input.ConsumeIntegralInRange(0, ROWS); n > 0; --n) {
        uint32_t offset = 0, length = 0;
        switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0:
            offset = input.ConsumeIntegralInRange<uint32_t>(0, 2048);
            length = input.ConsumeIntegralInRange<uint32_t>(0, 64);
            break;
        case 1:
            offset = input.ConsumeIntegralInRange<uint32_t>(0, 64);
            length = input.ConsumeIntegralInRange<uint32_t>(0, uint32_t(staticsSize));
            break;
        default:
            offset = input.ConsumeIntegral<uint32_t>();
            length = input.ConsumeIntegral<uint32_t>();
        }
        for (uint32_t value : {offset, length, uint32_t(0)})
            for (int i = 0; i < 4; ++i)
                index.push_back(char(value >> (8 * i)));
    }
    WriteFuzzFile("staidx0.mul", index);
    WriteFuzzFile("verdata.mul", input.ConsumeRandomLengthString(4096));
    WriteFuzzFile("statics0.mul", input.ConsumeRandomLengthString(2048), 0, staticsSize);
    WriteFuzzFile("radarcol.mul", input.ConsumeRandomLengthString(512));
    WriteFuzzFile("map0.mul", input.ConsumeRemainingBytesAsString(), 0, mapSize);
    WriteFuzzFile("tiledata.mul", "");

    g_ClientFiles.CloseClientFiles();
    g_VerData.RemoveAll();
    PurgeMapBlocks(0);
    g_ClientFiles.m_sInstallDir = FuzzFolder().c_str();
    g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK | (1u << VERFILE_VERDATA));
    try {
        LoadVerData();
    } catch (...) {
    }

    CMapImage image;
    if (!image.Reallocate(BLOCK_SIZE, ROWS * BLOCK_SIZE))
        std::abort();
    CGRect dirty(0, 0, BLOCK_SIZE, ROWS * BLOCK_SIZE);
    FillMapImage(dirty, image.GetPixels(), image.GetCapacity(), 0, 0, BLOCK_SIZE, ROWS * BLOCK_SIZE);
    int unreadable = 0;
    for (int by = 0; by < ROWS && (g_MapSettings.ShowMap || g_MapSettings.ShowStatics); ++by)
        unreadable += GetMapBlock(0, by * BLOCK_SIZE) == nullptr;

    // In two bands split anywhere, as a picture is drawn band by band.
    std::vector<uint16_t> band(size_t(ROWS) * 64, 0x7777);
    CMapBandFill fill(CClientSource::Program(), g_MapSettings);
    fill.Fill(0, 1, 0, split, band.data(), BLOCK_SIZE);
    fill.Fill(0, 1, split, ROWS - split, band.data() + size_t(split) * 64, BLOCK_SIZE);
    for (size_t i = 0; i < band.size(); ++i)
        if (band[i] != image.GetPixels()[i])
            std::abort();
    if (fill.GetFailedBlocks() != unreadable)
        std::abort();
    PurgeMapBlocks(0);
    return 0;
}
