#include "clientdata/clientfilenotes.h"

#include "clientdata/clientfiles.h"
#include "clientdata/tiledatafile.h"
#include "clientdata/uopmapfile.h"
#include "foundation/ceventlog.h"
#include "foundation/mapconst.h"

namespace {

constexpr int64_t kBlockColumnBytes = int64_t(BLOCK_ROWS) * CUopMapFile::RECORD_SIZE;

} // namespace

int GetOpenMapColumns()
{
    const CGFile& map = g_ClientFiles.GetFile(VERFILE_MAP);
    if (!map.IsOpen())
        return 0;
    // Blocks are numbered column by column, so a wider map adds whole block columns at the end.
    int64_t blockColumns =
        g_UopMap.IsOpen() ? g_UopMap.GetBlockCount() / BLOCK_ROWS : map.GetLength() / kBlockColumnBytes;
    return int(blockColumns * BLOCK_SIZE);
}

std::vector<std::string> GetClientFileNotes()
{
    std::vector<std::string> notes;
    const CGFile& map = g_ClientFiles.GetFile(VERFILE_MAP);
    if (map.IsOpen() && !g_UopMap.GetError().empty())
        notes.push_back(g_UopMap.GetError());
    else if (map.IsOpen() && g_UopMap.IsOpen() && g_UopMap.GetBlockCount() < BLOCK_COLS * BLOCK_ROWS)
        notes.push_back(std::string(CUopMapFile::FILE_NAME) + ": holds only " +
                        std::to_string(g_UopMap.GetBlockCount()) + " of the " +
                        std::to_string(BLOCK_COLS * BLOCK_ROWS) + " blocks of the map; the rest is black");
    int columns = GetOpenMapColumns();
    if (columns > MAP_SIZE_X)
        notes.push_back(std::string(map.GetFileTitle()) + " holds " + std::to_string(columns) +
                        " columns of cells; only the first " + std::to_string(MAP_SIZE_X) + " are shown");
    const CGFile& tiles = g_ClientFiles.GetFile(VERFILE_TILEDATA);
    CTileDataLayout layout = TILEDATA_CLASSIC;
    if (tiles.IsOpen() && !CTileDataLayout::FromFileSize(tiles.GetLength(), layout))
        notes.push_back(CTileDataLayout::DescribeUnknownSize(tiles.GetLength()));
    return notes;
}

std::vector<std::string> LogClientFileNotes()
{
    std::vector<std::string> notes = GetClientFileNotes();
    for (const std::string& note : notes)
        g_pLog->LogError("%s\n", note.c_str());
    return notes;
}
