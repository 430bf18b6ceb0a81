// The raw picture render writes of the demo world against the view's own fill of the same cells in
// this process, which is how render drew it before it drew band by band: the same bytes, for the
// whole world and for areas that start inside a block.
#include "toolrun.h"

#include "clientdata/clientfiles.h"
#include "clientdata/mapblockcache.h"
#include "clientdata/verdata.h"
#include "foundation/mapconst.h"
#include "render/mapimage.h"
#include "render/mapimagefill.h"
#include "support/tempdir.h"
#include "world/mapsettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Cell rows filled at a time, with the cache emptied between them.
constexpr int STRIP_ROWS = 512;

// The pixels of the area x, y, width x height as FillMapImage draws them under g_MapSettings, row by
// row, little-endian.
std::string FillArea(int x, int y, int width, int height)
{
    int left = x & ~(BLOCK_SIZE - 1);
    int viewWidth = ((x + width + BLOCK_SIZE - 1) & ~(BLOCK_SIZE - 1)) - left;
    std::string bytes;
    for (int top = y & ~(BLOCK_SIZE - 1); top < y + height; top += STRIP_ROWS) {
        PurgeMapBlocks(0);
        CMapImage image;
        EXPECT_TRUE(image.Reallocate(viewWidth, STRIP_ROWS));
        CGRect dirty(0, 0, viewWidth, STRIP_ROWS);
        int rowPixels = FillMapImage(dirty, image.GetPixels(), image.GetCapacity(), left, top, viewWidth,
                                     STRIP_ROWS) / 2;
        for (int row = std::max(y, top); row < std::min(y + height, top + STRIP_ROWS); ++row) {
            const uint16_t* line = image.GetPixels() + size_t(row - top) * rowPixels + (x - left);
            for (int col = 0; col < width; ++col) {
                bytes.push_back(char(line[col] & 0xFF));
                bytes.push_back(char(line[col] >> 8));
            }
        }
    }
    PurgeMapBlocks(0);
    return bytes;
}

} // namespace

TEST(RenderDemoWorld, RawPictureIsWhatTheViewFillDraws)
{
    const std::string& folder = SharedDemoFolder();
    g_ClientFiles.m_sInstallDir = folder.c_str();
    ASSERT_EQ(g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK | (1u << VERFILE_VERDATA)), VERFILE_QTY);
    LoadVerData();
    ASSERT_GT(g_VerData.GetCount(), 0); // the demo's patches are part of the picture

    struct Case
    {
        int x, y, width, height;
        std::vector<std::string> options;
        void (*settings)(CMapSettings&);
    };
    const Case cases[] = {
        {0, 0, MAP_SIZE_X, MAP_SIZE_Y, {}, [](CMapSettings&) {}},
        {0, 1024, MAP_SIZE_X, 1024, {"--show", "ShowMap,ShowColor"}, [](CMapSettings& s) { s.ShowStatics = false; }},
        {1003, 517, 2051, 1029, {"--show", "ShowMap,ShowStatics,ShowStaticBlocks", "--clip", "20"},
         [](CMapSettings& s) {
             s.ShowColor = false;
             s.ShowStaticBlocks = true;
             s.ClipZ = 20;
         }},
        {5, 3, 11, 7, {"--show", "ShowStatics,ShowColor", "--clip", "-3"}, [](CMapSettings& s) {
             s.ShowMap = false;
             s.ClipZ = -3;
         }},
    };
    CTempDir out;
    for (const Case& c : cases) {
        std::string area = std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.width) + "," +
                           std::to_string(c.height);
        std::vector<std::string> args = {"render", "--client-dir", folder, "--area", area, "--out",
                                         out.FilePath("picture.raw")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        CToolResult result = RunTool(args);
        ASSERT_EQ(result.exitCode, 0) << area << ": " << result.err;
        g_MapSettings = CMapSettings();
        c.settings(g_MapSettings);
        std::string expected = FillArea(c.x, c.y, c.width, c.height);
        std::string written = out.ReadFile("picture.raw");
        ASSERT_EQ(written.size(), expected.size()) << area;
        EXPECT_TRUE(written == expected) << area;
    }
    g_MapSettings = CMapSettings();
    g_ClientFiles.CloseClientFiles();
}
