// Filling the map image for any dirty rectangle, view size, origin, zoom and layer settings, over a
// small client data set with statics (some on odd cells): the filled part always lies inside the
// image, inside the view's width and height, and the view's geometry stays on the map.
#include "clientdata/clientfiles.h"
#include "clientdata/mapblockcache.h"
#include "clientdata/mulwriter.h"
#include "foundation/mapconst.h"
#include "render/mapimagefill.h"
#include "render/mapviewstate.h"
#include "world/mapsettings.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Little-endian values taken from the front of the input; zeros once it runs out.
struct CInput
{
    const uint8_t* data;
    size_t size;

    // Each byte read moves data forward and shrinks size, so successive calls walk through the
    // input: bytes 34 12 (hex) taken as two give 0x1234. The callers ask for 1, 2 or 4 bytes; more
    // than 4 would shift past the 32 bits of value.
    uint32_t Take(int bytes)
    {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            uint32_t byte = size > 0 ? *data : 0;
            if (size > 0) {
                ++data;
                --size;
            }
            value |= byte << (8 * i);
        }
        return value;
    }
};

void WriteClientData(const std::string& folder)
{
    // Sixteen blocks, 4 by 4 from block 0,0. Cell heights climb by 4 from -128 to 124, which just
    // fits int8_t, so a height clip cuts through every block.
    std::map<int, CMulMapRecord> blocks;
    std::map<int, std::vector<CMulStatic>> statics;
    for (int bx = 0; bx < 4; ++bx) {
        for (int by = 0; by < 4; ++by) {
            CMulMapRecord& record = blocks[MulBlockNumber(bx, by)];
            for (int i = 0; i < 64; ++i)
                record.cells[i] = CMulCell{uint16_t(i + bx), int8_t(i * 4 - 128)};
            // The 9 and 200 of the second static lie outside the 0 to 7 of an 8 by 8 block.
            statics[MulBlockNumber(bx, by)] = {{7, 3, 3, 10, 0}, {8, 9, 200, 0, 0}, {0xFFFF, 1, 6, 127, 0}};
        }
    }
    std::vector<uint16_t> radar(0x8000);
    for (size_t i = 0; i < radar.size(); ++i)
        radar[i] = uint16_t(i * 7);
    WriteSparseMapFile(folder + "/map0.mul", blocks);
    WriteSparseStaticsFiles(folder + "/staidx0.mul", folder + "/statics0.mul", statics);
    WriteRadarColFile(folder + "/radarcol.mul", radar);
    WriteTileDataFile(folder + "/tiledata.mul", CMulTileData());
}

// Must stay a writable array: mkdtemp replaces the X's in place, and the removal at exit reads the
// finished name from here.
char g_folder[] = "/tmp/fuzz-map-image-fill-XXXXXX";

void RemoveClientData()
{
    g_ClientFiles.CloseClientFiles();
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char* folder = mkdtemp(g_folder);
    if (folder == nullptr)
        std::abort();
    // Registered once the folder exists, so the exit handler has a real name to remove.
    std::atexit(RemoveClientData);
    WriteClientData(folder);
    g_ClientFiles.m_sInstallDir = folder;
    if (g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK) != VERFILE_QTY)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CInput input{data, size};
    // Starts from default settings, so that a result depends on this input and not on the one
    // before.
    g_MapSettings = CMapSettings();
    uint32_t flags = input.Take(1);
    g_MapSettings.ShowMap = flags & 1;
    g_MapSettings.ShowStatics = flags & 2;
    g_MapSettings.ShowColor = flags & 4;
    g_MapSettings.ShowStaticBlocks = flags & 8;
    // Gives -127 to 127; a byte of 255 wraps round to -127, like 0.
    g_MapSettings.ClipZ = int(input.Take(1) % 255) - 127;

    CMapViewState view;
    view.SetZoom(int(input.Take(1)) * 2);
    view.Resize(ViewSizeKind::Restored, int(input.Take(2) % 700), int(input.Take(2) % 500));
    // The casts make half of the values negative, so origins off the map are asked for too.
    view.SetOrigin(CPointMap(int16_t(input.Take(2)), int16_t(input.Take(2))), flags & 16);
    if (view.Origin.x < 0 || view.Origin.x >= MAP_SIZE_X || view.Origin.y < 0 ||
        view.Origin.y >= MAP_SIZE_Y || view.Origin.x % 8 != 0 || view.Origin.y % 8 != 0)
        std::abort();
    // Width or height can come out as 0, which leaves no pixels to fill.
    if (view.MapImage.IsEmpty())
        return 0;

    // The remainder keeps its sign, so edges run from -99999 to 99999 and may be reversed.
    CGRect dirty(int32_t(input.Take(4)) % 100000, int32_t(input.Take(4)) % 100000,
                 int32_t(input.Take(4)) % 100000, int32_t(input.Take(4)) % 100000);
    int rowBytes = FillMapImage(dirty, view.MapImage.GetPixels(), view.MapImage.GetCapacity(), view.Origin.x,
                                view.Origin.y, view.ViewWidth, view.ViewHeight);
    // After the call dirty holds the part filled. Rows are padded to an even number of two-byte
    // pixels: a width of 5 makes 12 bytes. The product is taken in 64 bits so it cannot overflow
    // before the comparison.
    if (dirty.left < 0 || dirty.top < 0 || dirty.GetWidth() < 0 || dirty.GetHeight() < 0 ||
        dirty.GetWidth() > view.ViewWidth || dirty.GetHeight() > view.ViewHeight || dirty.left % 8 != 0 ||
        dirty.top % 8 != 0 || rowBytes != ((dirty.GetWidth() + 1) & ~1) * 2 ||
        int64_t(rowBytes) * dirty.GetHeight() > view.MapImage.GetCapacity())
        std::abort();
    PurgeMapBlocks(0);
    return 0;
}
