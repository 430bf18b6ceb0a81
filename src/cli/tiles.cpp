// talmormap-tool tiles --client-dir DIR --out DIR [--zoom-levels N] [--map MAPSCRIPT]: the whole
// map as a pyramid of 256 x 256 PNG tiles, OUT/Z/X/Y.png, for web map libraries. The deepest level
// (N - 1) shows a cell as one pixel, painted as the view paints it (with the overlays of the map
// script when one is given); each level above halves the one below. The map is painted one band of
// tile rows at a time, each band's halves are gathered into the bands of the levels above, and the
// tiles of a band are encoded and written by several threads at once: memory stays a few bands.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/paintapp.h"
#include "foundation/csavefile.h"
#include "foundation/mapconst.h"
#include "paint/classiconlist.h"
#include "paint/mappicture.h"
#include "render/overlaybuilder.h"
#include "world/cworldmodel.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int TILE_SIZE = 256;
constexpr int DEFAULT_LEVELS = 6; // level 0 is then one tile holding the whole map
constexpr int MAX_LEVELS = 8;

struct CTileJob
{
    QImage tile;
    std::string path;
};

class CTilePyramid
{
public:
    CTilePyramid(std::string out, int levels) : m_out(std::move(out)), m_pending(size_t(levels)) {}

    // The band of tile row `row` at `level`: its tiles are queued, its half goes to the level above.
    void Feed(int level, const QImage& band, int row)
    {
        for (int x = 0; x * TILE_SIZE < band.width(); ++x) {
            std::string folder = m_out + "/" + std::to_string(level) + "/" + std::to_string(x);
            std::error_code ignored; // a folder that cannot be made fails the tile's write
            std::filesystem::create_directories(folder, ignored);
            m_jobs.push_back({band.copy(x * TILE_SIZE, 0, TILE_SIZE, TILE_SIZE).convertToFormat(
                                  QImage::Format_ARGB32),
                              folder + "/" + std::to_string(row) + ".png"});
        }
        if (level == 0)
            return;
        QImage half = band.scaled((band.width() + 1) / 2, (band.height() + 1) / 2, Qt::IgnoreAspectRatio,
                                  Qt::SmoothTransformation);
        CPending& above = m_pending[size_t(level - 1)];
        if (above.image.isNull()) {
            above.image = QImage(half.width(), TILE_SIZE, QImage::Format_ARGB32_Premultiplied);
            above.image.fill(Qt::transparent);
            above.row = row / 2;
        }
        QPainter(&above.image).drawImage(0, (row % 2) * (TILE_SIZE / 2), half);
        if (row % 2 == 1)
            FeedPending(level - 1);
    }

    // The bands of the levels above that the map's last rows left half filled.
    void Flush()
    {
        for (int level = int(m_pending.size()) - 1; level >= 0; --level)
            if (!m_pending[size_t(level)].image.isNull())
                FeedPending(level);
    }

    // Encodes and writes the queued tiles on `threads` threads; false with the first error.
    bool WriteQueued(int threads, std::string& error)
    {
        std::atomic<size_t> next{0};
        std::mutex errorLock;
        auto work = [&] {
            for (size_t i; (i = next++) < m_jobs.size();) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                CSaveFile file;
                bool written = m_jobs[i].tile.save(&buffer, "PNG") && file.Open(m_jobs[i].path.c_str()) &&
                               file.Write(png.constData(), size_t(png.size())) && file.Commit();
                if (!written) {
                    std::lock_guard<std::mutex> lock(errorLock);
                    if (error.empty())
                        error = file.GetError().IsEmpty() ? "cannot encode '" + m_jobs[i].path + "'"
                                                          : std::string(file.GetError().GetPtr());
                    next = m_jobs.size();
                }
            }
        };
        std::vector<std::thread> workers;
        for (int t = 1; t < threads; ++t)
            workers.emplace_back(work);
        work();
        for (std::thread& worker : workers)
            worker.join();
        m_written += m_jobs.size();
        m_jobs.clear();
        return error.empty();
    }

    size_t GetWrittenCount() const { return m_written; }

private:
    struct CPending
    {
        QImage image;
        int row = 0;
    };

    void FeedPending(int level)
    {
        CPending pending = std::move(m_pending[size_t(level)]);
        m_pending[size_t(level)] = CPending();
        Feed(level, pending.image, pending.row);
    }

    std::string m_out;
    std::vector<CPending> m_pending; // by level: the band being gathered from the level below
    std::vector<CTileJob> m_jobs;
    size_t m_written = 0;
};

} // namespace

int RunTiles(int argc, char** argv)
{
    std::string clientDir, out, mapScript;
    int levels = DEFAULT_LEVELS;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        const bool known =
            option == "--client-dir" || option == "--out" || option == "--map" || option == "--zoom-levels";
        if (!known)
            return BadArguments("tiles",
                                option.rfind("--", 0) == 0 ? "unknown option " + option
                                                           : "unexpected argument '" + option + "'",
                                TILES_USAGE);
        if (i + 1 >= argc || argv[i + 1][0] == '\0')
            return BadArguments("tiles", option + " needs a value", TILES_USAGE);
        std::string value = argv[++i];
        if (option == "--client-dir")
            clientDir = value;
        else if (option == "--out")
            out = value;
        else if (option == "--map")
            mapScript = value;
        else if (!ParseNumber(value, 1, MAX_LEVELS, levels))
            return BadArguments("tiles", "bad --zoom-levels '" + value + "': 1 to " + std::to_string(MAX_LEVELS),
                                TILES_USAGE);
    }
    if (clientDir.empty())
        return BadArguments("tiles", "--client-dir is needed", TILES_USAGE);
    if (out.empty())
        return BadArguments("tiles", "--out is needed", TILES_USAGE);

    std::unique_ptr<QGuiApplication> app = StartPaintingApplication(argv[0]);

    if (int code = OpenClientFolder("tiles", clientDir))
        return code;
    if (!mapScript.empty() && !g_World.LoadMapScript(mapScript.c_str()))
        return CommandFailure("tiles", "can't read the map script '" + mapScript + "'", 1);
    std::error_code made;
    std::filesystem::create_directories(out, made);
    if (made || !std::filesystem::is_directory(out))
        return CommandFailure("tiles", "can't make the folder '" + out + "'", 1);

    CClassIconList icons;
    icons.Build();
    COverlayBuilder builder(g_World);
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    CTilePyramid pyramid(out, levels);
    const int bands = MAP_SIZE_Y / TILE_SIZE;
    QImage band(MAP_SIZE_X, TILE_SIZE, QImage::Format_RGB32);
    if (band.isNull())
        return CommandFailure("tiles", "not enough memory for a band of tiles", 1);
    std::string error;
    for (int row = 0; row < bands; ++row) {
        band.fill(Qt::black);
        CGRect cells(0, row * TILE_SIZE, MAP_SIZE_X, (row + 1) * TILE_SIZE);
        if (!PaintMapPicture(band, cells, 32, builder, font, &icons))
            return CommandFailure("tiles", "not enough memory for the map image", 1);
        pyramid.Feed(levels - 1, band, row);
        if (row + 1 == bands)
            pyramid.Flush();
        if (!pyramid.WriteQueued(threads, error))
            return CommandFailure("tiles", error, 1);
        std::fprintf(stderr, "tiles: band %d of %d, %zu tiles written\n", row + 1, bands, pyramid.GetWrittenCount());
    }
    std::printf("%zu tiles in %d zoom levels written to '%s'\n", pyramid.GetWrittenCount(), levels, out.c_str());
    return 0;
}
