// talmormap-tool render of a PNG picture, in the Qt commands' module: the area drawn as the view
// draws it, with the overlays of a map script and a world script.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/paintapp.h"
#include "cli/renderrequest.h"
#include "clientdata/clientsource.h"
#include "clientdata/mapblockread.h"
#include "foundation/mapconst.h"
#include "paint/classiconlist.h"
#include "paint/mappicture.h"
#include "render/overlaybuilder.h"
#include "world/cworldmodel.h"

#include <QFontDatabase>
#include <QImage>

#include <memory>
#include <string>

namespace {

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

int RunRenderPicture(int argc, char** argv)
{
    CRenderRequest request;
    if (int code = ParseRenderArguments(argc, argv, request))
        return code;
    CGRect cells(request.x, request.y, request.x + request.width, request.y + request.height);
    if (!IsMapPictureAllowed(cells, request.zoom)) {
        QSize size = GetMapPictureSize(cells, request.zoom);
        return CommandFailure("render",
                              "the picture would be too large (" + std::to_string(size.width()) + " x " +
                                  std::to_string(size.height()) + " pixels); draw a smaller area or a lower zoom",
                              2);
    }
    std::unique_ptr<QGuiApplication> app = StartPaintingApplication(argv[0]);
    if (int code = OpenClientFolder("render", request.clientDir))
        return code;
    std::string error;
    if (!LoadScripts(request, error))
        return CommandFailure("render", error, 1);
    ApplyRenderSettings(request);
    int failedBlocks = 0;
    if (!WritePng(request, failedBlocks, error))
        return CommandFailure("render", "can't write '" + request.out + "': " + error, 1);
    ReportRenderFallbacks(failedBlocks);
    return 0;
}
