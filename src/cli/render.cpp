// talmormap-tool render: draws an area of the map as the view draws it, with the overlays of a map
// script and a world script, into a PNG picture; or the map alone into the raw map image of 16-bit
// 5-5-5 pixels. The raw image is drawn here, without Qt, whose start-up would cost more than the
// drawing of a small area; the PNG picture by the Qt commands' module.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/qtmodule.h"
#include "cli/renderrequest.h"
#include "clientdata/clientsource.h"
#include "foundation/mapconst.h"
#include "render/mapimagefill.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

// Block rows drawn at a time into a raw image: few enough that the band stays small (6 MiB for the
// whole width of the world), many enough that each block column's terrain is one long read.
constexpr int RAW_BAND_BLOCK_ROWS = 64;

// Writes the raw image band by band of block rows, each drawn straight from the client files:
// memory stays near one band however large the area. Counts the blocks that could not be read.
bool WriteRaw(const CRenderRequest& request, int& failedBlocks, std::string& error)
{
    int shiftX = request.x & (BLOCK_SIZE - 1);
    int shiftY = request.y & (BLOCK_SIZE - 1);
    int firstColumn = request.x / BLOCK_SIZE;
    int firstRow = request.y / BLOCK_SIZE;
    int columns = (shiftX + request.width + BLOCK_SIZE - 1) / BLOCK_SIZE;
    int rows = (shiftY + request.height + BLOCK_SIZE - 1) / BLOCK_SIZE;
    int rowPixels = columns * BLOCK_SIZE;
    int bandRows = std::min(rows, RAW_BAND_BLOCK_ROWS);
    // Not zeroed: the fill draws every pixel.
    std::unique_ptr<uint16_t[]> band;
    try {
        band = std::make_unique_for_overwrite<uint16_t[]>(size_t(bandRows) * BLOCK_SIZE * rowPixels);
    } catch (const std::bad_alloc&) {
        error = "not enough memory for the map image";
        return false;
    }
    std::FILE* file = std::fopen(request.out.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    CMapBandFill fill(CClientSource::Program(), g_MapSettings);
    bool written = true;
    for (int row = 0; row < rows && written; row += bandRows) {
        int count = std::min(bandRows, rows - row);
        fill.Fill(firstColumn, columns, firstRow + row, count, band.get(), rowPixels);
        // The band's cell rows inside the area, each cut to the area's columns and packed to the
        // front, in file order: little-endian pixels.
        int top = (firstRow + row) * BLOCK_SIZE;
        int first = std::max(request.y - top, 0);
        int end = std::min(request.y + request.height - top, count * BLOCK_SIZE);
        uint16_t* packed = band.get();
        for (int r = first; r < end; ++r, packed += request.width) {
            const uint16_t* line = band.get() + size_t(r) * rowPixels + shiftX;
            if (line != packed)
                std::memmove(packed, line, size_t(request.width) * 2);
        }
        size_t pixels = size_t(packed - band.get());
        if constexpr (std::endian::native == std::endian::big) {
            for (size_t i = 0; i < pixels; ++i)
                band[i] = uint16_t((band[i] >> 8) | (band[i] << 8));
        }
        written = std::fwrite(band.get(), 2, pixels, file) == pixels;
    }
    failedBlocks = fill.GetFailedBlocks();
    if (std::fclose(file) != 0 || !written) {
        error = "write failed";
        return false;
    }
    return true;
}

} // namespace

int RunRender(int argc, char** argv)
{
    CRenderRequest request;
    if (int code = ParseRenderArguments(argc, argv, request))
        return code;
    if (!request.raw)
        return RunQtCommand(argc, argv);
    if (int code = OpenClientFolder("render", request.clientDir))
        return code;
    ApplyRenderSettings(request);
    int failedBlocks = 0;
    std::string error;
    if (!WriteRaw(request, failedBlocks, error))
        return CommandFailure("render", "can't write '" + request.out + "': " + error, 1);
    ReportRenderFallbacks(failedBlocks);
    return 0;
}
