// talmormap-tool render: draws an area of the map as the view draws it, with the overlays of a map
// script and a world script, into a PNG picture; or the map alone into the raw map image of 16-bit
// 5-5-5 pixels.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/paintapp.h"
#include "clientdata/clientsource.h"
#include "clientdata/mapblockread.h"
#include "foundation/mapconst.h"
#include "foundation/textutil.h"
#include "paint/classiconlist.h"
#include "paint/mappicture.h"
#include "render/mapimagefill.h"
#include "render/overlaybuilder.h"
#include "render/radarcolor.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <QFontDatabase>
#include <QImage>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

struct CShowSetting
{
    const char* key;
    bool CMapSettings::*flag;
    bool overlay; // drawn over the map image: not in a raw image
};

constexpr CShowSetting SHOW_SETTINGS[] = {
    {"ShowMap", &CMapSettings::ShowMap, false},
    {"ShowStatics", &CMapSettings::ShowStatics, false},
    {"ShowGrid", &CMapSettings::ShowGrid, true},
    {"ShowStaticBlocks", &CMapSettings::ShowStaticBlocks, false},
    {"ShowColor", &CMapSettings::ShowColor, false},
    {"ShowVerData", &CMapSettings::ShowVerData, false},
    {"ShowTeleports", &CMapSettings::ShowTeleports, true},
    {"ShowRegions", &CMapSettings::ShowRegions, true},
    {"ShowRLabel", &CMapSettings::ShowRLabel, true},
    {"ShowRIcons", &CMapSettings::ShowRIcons, true},
    {"ShowDynItems", &CMapSettings::ShowDynItems, true},
    {"ShowDynChars", &CMapSettings::ShowDynChars, true},
};

struct CRenderRequest
{
    std::string clientDir;
    int x = 0, y = 0, width = 0, height = 0;
    std::string out;
    std::string mapScript;
    std::string worldScript;
    bool raw = false;
    bool zoomGiven = false;
    int zoom = 32;
    int clip = 127;
    CMapSettings settings;
    std::string firstOverlay; // the first overlay named by --show, if any
};

// A bad argument: the message with the usage line; exit code 2.
int Refuse(const std::string& message)
{
    return BadArguments("render", message, RENDER_USAGE);
}

bool EndsWithNoCase(const std::string& text, const char* suffix)
{
    size_t length = std::strlen(suffix);
    return text.size() > length && CompareNoCase(text.c_str() + text.size() - length, suffix) == 0;
}

// Switches on the named Show settings and all others off; false with the first unknown name.
// Remembers the first overlay named.
bool ParseShowList(const std::string& list, CMapSettings& settings, std::string& unknown, std::string& overlay)
{
    for (const CShowSetting& show : SHOW_SETTINGS)
        settings.*show.flag = false;
    if (list.empty())
        return true;
    size_t start = 0;
    for (;;) {
        size_t comma = list.find(',', start);
        std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const CShowSetting* found = nullptr;
        for (const CShowSetting& show : SHOW_SETTINGS)
            if (CompareNoCase(name.c_str(), show.key) == 0)
                found = &show;
        if (found == nullptr) {
            unknown = name;
            return false;
        }
        settings.*found->flag = true;
        if (found->overlay && overlay.empty())
            overlay = found->key;
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// Reads the arguments; answers 0 or the exit code of a bad argument (the message is printed).
int ParseArguments(int argc, char** argv, CRenderRequest& request)
{
    bool haveArea = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc)
            return Refuse(option.rfind("--", 0) == 0 ? "option '" + option + "' needs a value"
                                                     : "unexpected argument '" + option + "'");
        std::string value = argv[++i];
        if (option == "--client-dir") {
            request.clientDir = value;
        } else if (option == "--area") {
            if (!ParseArea(value, request.x, request.y, request.width, request.height))
                return CommandFailure(
                    "render", "bad --area '" + value + "': X,Y,W,H of cells on the map (W and H at least 1)",
                    2);
            haveArea = true;
        } else if (option == "--out") {
            request.out = value;
        } else if (option == "--map") {
            request.mapScript = value;
        } else if (option == "--world") {
            request.worldScript = value;
        } else if (option == "--zoom") {
            if (!ParseNumber(value, 32, 256, request.zoom) || request.zoom % 16 != 0)
                return CommandFailure("render", "bad --zoom '" + value + "': a multiple of 16 from 32 to 256",
                                      2);
            request.zoomGiven = true;
        } else if (option == "--clip") {
            if (!ParseNumber(value, -127, 127, request.clip))
                return CommandFailure("render", "bad --clip '" + value + "': a height from -127 to 127", 2);
        } else if (option == "--show") {
            std::string unknown;
            if (!ParseShowList(value, request.settings, unknown, request.firstOverlay))
                return CommandFailure("render", "bad --show: unknown setting '" + unknown + "'", 2);
        } else {
            return Refuse("unknown option '" + option + "'");
        }
    }
    if (request.clientDir.empty() || !haveArea || request.out.empty())
        return Refuse("--client-dir, --area and --out are needed");
    std::error_code failure;
    if (!std::filesystem::is_directory(request.clientDir, failure))
        return CommandFailure("render", "--client-dir '" + request.clientDir + "' is not a folder", 2);
    if (EndsWithNoCase(request.out, ".raw"))
        request.raw = true;
    else if (!EndsWithNoCase(request.out, ".png"))
        return CommandFailure("render", "--out '" + request.out + "' must end in .png or .raw", 2);
    for (const std::string* script : {&request.mapScript, &request.worldScript}) {
        if (!script->empty() && !std::filesystem::is_regular_file(*script, failure))
            return CommandFailure("render", "'" + *script + "' is not a file", 2);
    }
    if (request.raw) {
        // A raw image is the map image itself: one pixel per cell, no overlays.
        if (request.zoomGiven && request.zoom != 32)
            return CommandFailure("render", "a .raw image is always at zoom 32; use .png for --zoom " +
                                                std::to_string(request.zoom), 2);
        if (!request.firstOverlay.empty())
            return CommandFailure("render", "a .raw image holds the map only; use .png for " + request.firstOverlay,
                                  2);
        if (!request.mapScript.empty() || !request.worldScript.empty())
            return CommandFailure("render", "a .raw image holds the map only; use .png for --map and --world", 2);
    }
    CGRect cells(request.x, request.y, request.x + request.width, request.y + request.height);
    if (!IsMapPictureAllowed(cells, request.zoom)) {
        QSize size = GetMapPictureSize(cells, request.zoom);
        return CommandFailure("render",
                              "the picture would be too large (" + std::to_string(size.width()) + " x " +
                                  std::to_string(size.height()) + " pixels); draw a smaller area or a lower zoom",
                              2);
    }
    return 0;
}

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

// Blocks of the area that could not be read, which the view's fill draws black; none when the
// settings draw no blocks.
int CountUnreadableBlocks(const CRenderRequest& request)
{
    if (!g_MapSettings.ShowMap && !g_MapSettings.ShowStatics)
        return 0;
    CMapBlockRead read(CClientSource::Program());
    int failed = 0;
    for (int bx = request.x / BLOCK_SIZE; bx <= (request.x + request.width - 1) / BLOCK_SIZE; ++bx)
        for (int by = request.y / BLOCK_SIZE; by <= (request.y + request.height - 1) / BLOCK_SIZE; ++by)
            failed += !read.Read(bx * BLOCK_ROWS + by, false);
    return failed;
}

bool WritePng(const CRenderRequest& request, int& failedBlocks, std::string& error)
{
    CGRect cells(request.x, request.y, request.x + request.width, request.y + request.height);
    QSize size = GetMapPictureSize(cells, request.zoom);
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull()) {
        error = "not enough memory for the picture";
        return false;
    }
    picture.fill(Qt::black);
    CClassIconList icons;
    icons.Build();
    COverlayBuilder builder(g_World);
    if (!PaintMapPicture(picture, cells, request.zoom, builder, QFontDatabase::systemFont(QFontDatabase::GeneralFont),
                         &icons)) {
        error = "not enough memory for the map image";
        return false;
    }
    if (!picture.save(QString::fromLocal8Bit(request.out.c_str()), "PNG")) {
        error = "cannot write the PNG file";
        return false;
    }
    failedBlocks = CountUnreadableBlocks(request);
    return true;
}

// A damaged client file is drawn with the view's fallbacks (black blocks, black colours) and the
// picture is written; the tool says on standard error what was drawn so.
void ReportFallbacks(int failedBlocks)
{
    if (failedBlocks > 0)
        CommandFailure("render",
                       failedBlocks == 1
                           ? std::string("1 block of the area could not be read from the client files; it is black")
                           : std::to_string(failedBlocks) +
                                 " blocks of the area could not be read from the client files; they are black",
                       0);
    int64_t colours = g_ClientFiles.GetFile(VERFILE_RADARCOL).GetLength() / 2;
    if (g_MapSettings.ShowColor && (g_MapSettings.ShowMap || g_MapSettings.ShowStatics) &&
        colours < 2 * RADARCOL_ITEM_BASE)
        CommandFailure("render", "radarcol.mul holds " + std::to_string(colours) + " colours, fewer than the " +
                                     std::to_string(2 * RADARCOL_ITEM_BASE) +
                                     " of a whole table; cells whose colour lies past them are black",
                       0);
}

// Loads the map script and the world script of the request; false with the message.
bool LoadScripts(const CRenderRequest& request, std::string& error)
{
    if (!request.mapScript.empty() && !g_World.LoadMapScript(request.mapScript.c_str())) {
        error = "can't read the map script '" + request.mapScript + "'";
        return false;
    }
    // A world script without its end mark keeps what was read (the event log tells).
    if (!request.worldScript.empty() && !g_World.LoadWorldScript(request.worldScript.c_str()) &&
        g_World.GetItemCount() + g_World.GetCharCount() == 0) {
        error = "can't read the world script '" + request.worldScript + "'";
        return false;
    }
    return true;
}

} // namespace

int RunRender(int argc, char** argv)
{
    CRenderRequest request;
    if (int code = ParseArguments(argc, argv, request))
        return code;

    // A raw image is drawn without Qt: its start-up would cost more than the drawing of a small area.
    std::unique_ptr<QGuiApplication> app = request.raw ? nullptr : StartPaintingApplication(argv[0]);

    if (int code = OpenClientFolder("render", request.clientDir))
        return code;

    std::string error;
    if (!LoadScripts(request, error))
        return CommandFailure("render", error, 1);
    g_MapSettings = request.settings;
    g_MapSettings.Zoom = request.zoom;
    g_MapSettings.ClipZ = request.clip;
    int failedBlocks = 0;
    bool written = request.raw ? WriteRaw(request, failedBlocks, error) : WritePng(request, failedBlocks, error);
    if (!written)
        return CommandFailure("render", "can't write '" + request.out + "': " + error, 1);
    ReportFallbacks(failedBlocks);
    return 0;
}
