// talmormap-tool render: draws an area of the map as the view draws it, into a PNG picture or into
// the raw map image of 16-bit 5-5-5 pixels.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "foundation/mapconst.h"
#include "foundation/textutil.h"
#include "paint/mapviewpainter.h"
#include "render/mapimagefill.h"
#include "render/mapviewstate.h"
#include "world/mapsettings.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A picture larger than this is refused rather than half-allocated.
constexpr int MAX_PICTURE_SIDE = 32767;
constexpr int64_t MAX_PICTURE_PIXELS = int64_t(1) << 27;

struct CShowSetting
{
    const char* key;
    bool CMapSettings::*flag;
};

constexpr CShowSetting SHOW_SETTINGS[] = {
    {"ShowMap", &CMapSettings::ShowMap},
    {"ShowStatics", &CMapSettings::ShowStatics},
    {"ShowGrid", &CMapSettings::ShowGrid},
    {"ShowStaticBlocks", &CMapSettings::ShowStaticBlocks},
    {"ShowColor", &CMapSettings::ShowColor},
    {"ShowVerData", &CMapSettings::ShowVerData},
    {"ShowTeleports", &CMapSettings::ShowTeleports},
    {"ShowRegions", &CMapSettings::ShowRegions},
    {"ShowRLabel", &CMapSettings::ShowRLabel},
    {"ShowRIcons", &CMapSettings::ShowRIcons},
    {"ShowDynItems", &CMapSettings::ShowDynItems},
    {"ShowDynChars", &CMapSettings::ShowDynChars},
};

struct CRenderRequest
{
    std::string clientDir;
    int x = 0, y = 0, width = 0, height = 0;
    std::string out;
    bool raw = false;
    int zoom = 32;
    int clip = 127;
    CMapSettings settings;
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
bool ParseShowList(const std::string& list, CMapSettings& settings, std::string& unknown)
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
        } else if (option == "--zoom") {
            if (!ParseNumber(value, 32, 256, request.zoom) || request.zoom % 16 != 0)
                return CommandFailure("render", "bad --zoom '" + value + "': a multiple of 16 from 32 to 256",
                                      2);
        } else if (option == "--clip") {
            if (!ParseNumber(value, -127, 127, request.clip))
                return CommandFailure("render", "bad --clip '" + value + "': a height from -127 to 127", 2);
        } else if (option == "--show") {
            std::string unknown;
            if (!ParseShowList(value, request.settings, unknown))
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
    int zoom = request.raw ? 32 : request.zoom;
    int64_t pictureWidth = int64_t(request.width) * zoom / 32;
    int64_t pictureHeight = int64_t(request.height) * zoom / 32;
    if (pictureWidth > MAX_PICTURE_SIDE || pictureHeight > MAX_PICTURE_SIDE ||
        pictureWidth * pictureHeight > MAX_PICTURE_PIXELS)
        return CommandFailure("render",
                              "the picture would be too large (" + std::to_string(pictureWidth) + " x " +
                                  std::to_string(pictureHeight) +
                                  " pixels); draw a smaller area or a lower zoom",
                              2);
    return 0;
}

// A view whose window shows the request's area from its top-left pixel on; the view's origin is the
// area's block, so the area starts `shiftX`, `shiftY` cells into the view.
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

bool WritePng(const CRenderRequest& request, CAreaView& area, std::string& error)
{
    int zoom = g_MapSettings.Zoom;
    QImage picture(request.width * zoom / 32, request.height * zoom / 32, QImage::Format_RGB32);
    if (picture.isNull()) {
        error = "not enough memory for the picture";
        return false;
    }
    picture.fill(Qt::black);
    {
        QPainter painter(&picture);
        painter.translate(-(area.shiftX * zoom / 32), -(area.shiftY * zoom / 32));
        PaintMapView(painter, area.view, QRect(0, 0, area.view.ClientWidth, area.view.ClientHeight));
    }
    if (!picture.save(QString::fromLocal8Bit(request.out.c_str()), "PNG")) {
        error = "cannot write the PNG file";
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

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    std::unique_ptr<QGuiApplication> app;
    if (QGuiApplication::instance() == nullptr)
        app = std::make_unique<QGuiApplication>(appArgc, appArgv);

    if (int code = OpenClientFolder("render", request.clientDir))
        return code;

    g_MapSettings = request.settings;
    g_MapSettings.Zoom = request.raw ? 32 : request.zoom;
    g_MapSettings.ClipZ = request.clip;
    CAreaView area(request);
    if (area.view.MapImage.IsEmpty())
        return CommandFailure("render", "not enough memory for the map image", 1);
    std::string error;
    bool written = request.raw ? WriteRaw(request, area, error) : WritePng(request, area, error);
    if (!written)
        return CommandFailure("render", "can't write '" + request.out + "': " + error, 1);
    return 0;
}
