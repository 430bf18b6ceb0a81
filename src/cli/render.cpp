// talmormap-tool render: draws an area of the map as the view draws it, with the overlays of a map
// script and a world script, into a PNG picture; or the map alone into the raw map image of 16-bit
// 5-5-5 pixels.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/paintapp.h"
#include "foundation/mapconst.h"
#include "foundation/textutil.h"
#include "paint/classiconlist.h"
#include "paint/mappicture.h"
#include "render/mapimagefill.h"
#include "render/mapviewstate.h"
#include "render/overlaybuilder.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <QFontDatabase>
#include <QImage>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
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

// A view whose window shows the request's area from its top-left pixel on (for the raw image); the
// view's origin is the area's block, so the area starts `shiftX`, `shiftY` cells into the view.
struct CAreaView
{
    CMapViewState view;
    int shiftX;
    int shiftY;

    explicit CAreaView(const CRenderRequest& request)
        : shiftX(request.x & (BLOCK_SIZE - 1)), shiftY(request.y & (BLOCK_SIZE - 1))
    {
        int zoom = g_MapSettings.Zoom;
        view.Resize(ViewSizeKind::Restored, (request.width + shiftX) * zoom / 32,
                    (request.height + shiftY) * zoom / 32);
        view.SetOrigin(CPointMap(request.x - shiftX, request.y - shiftY), false);
    }
};

bool WriteRaw(const CRenderRequest& request, CAreaView& area, std::string& error)
{
    CMapViewState& view = area.view;
    CGRect cells(0, 0, view.ClientWidth, view.ClientHeight);
    int rowPixels = FillMapImage(cells, view.MapImage.GetPixels(), view.MapImage.GetCapacity(), view.Origin.x,
                                 view.Origin.y, view.ViewWidth, view.ViewHeight) /
                    2;
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(request.width) * request.height * 2);
    const uint16_t* pixels = view.MapImage.GetPixels();
    for (int row = 0; row < request.height; ++row) {
        const uint16_t* line = pixels + size_t(row + area.shiftY) * rowPixels + area.shiftX;
        for (int col = 0; col < request.width; ++col) {
            bytes.push_back(uint8_t(line[col] & 0xFF));
            bytes.push_back(uint8_t(line[col] >> 8));
        }
    }
    std::FILE* file = std::fopen(request.out.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        error = "write failed";
        return false;
    }
    return true;
}

bool WritePng(const CRenderRequest& request, std::string& error)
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
    return true;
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

    std::unique_ptr<QGuiApplication> app = StartPaintingApplication(argv[0]);

    if (int code = OpenClientFolder("render", request.clientDir))
        return code;

    std::string error;
    if (!LoadScripts(request, error))
        return CommandFailure("render", error, 1);
    g_MapSettings = request.settings;
    g_MapSettings.Zoom = request.zoom;
    g_MapSettings.ClipZ = request.clip;
    bool written;
    if (request.raw) {
        CAreaView area(request);
        if (area.view.MapImage.IsEmpty())
            return CommandFailure("render", "not enough memory for the map image", 1);
        written = WriteRaw(request, area, error);
    } else {
        written = WritePng(request, error);
    }
    if (!written)
        return CommandFailure("render", "can't write '" + request.out + "': " + error, 1);
    return 0;
}
