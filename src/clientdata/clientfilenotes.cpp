/*
 * Compares the sizes of the open client files with what their formats and the world's dimensions
 * call for, and words each mismatch as one line of text. Everything is read from the shared
 * g_ClientFiles slots and g_UopMap, so the files have to be opened first; a closed file yields no
 * note. LogClientFileNotes gathers the notes through GetClientFileNotes, which in turn relies on
 * GetOpenMapColumns for the map's width.
 */
#include "clientdata/clientfilenotes.h"

#include "clientdata/clientfiles.h"
#include "clientdata/tiledatafile.h"
#include "clientdata/uoindexrec.h"
#include "clientdata/uopmapfile.h"
#include "foundation/ceventlog.h"
#include "foundation/mapconst.h"

namespace {

constexpr int64_t kBlockColumnBytes = int64_t(BLOCK_ROWS) * CUopMapFile::RECORD_SIZE;

// A note on an open client file whose size its format rules out: records of `recordSize` bytes,
// at least `leastSize` bytes in all.
void NoteDamagedSize(std::vector<std::string>& notes, int slot, int64_t recordSize, int64_t leastSize)
{
    const CGFile& file = g_ClientFiles.GetFile(slot);
    int64_t size = file.GetLength();
    // A negative length means the size is unknown, so nothing can be said about it.
    if (!file.IsOpen() || size < 0)
        return;
    std::string damaged = std::string(file.GetFilePath()) + " looks damaged: ";
    // A broken record size is reported first and alone: a file that is both short and uneven gets
    // one note, not two.
    if (size % recordSize != 0)
        notes.push_back(damaged + std::to_string(size) + " bytes are no whole number of " +
                        std::to_string(recordSize) + "-byte records");
    else if (size < leastSize)
        notes.push_back(damaged + std::to_string(size) + " bytes, fewer than the " +
                        std::to_string(leastSize) + " of the whole world");
}

} // namespace

int GetOpenMapColumns()
{
    const CGFile& map = g_ClientFiles.GetFile(VERFILE_MAP);
    if (!map.IsOpen())
        return 0;
    // Blocks are numbered column by column, so a wider map adds whole block columns at the end.
    int64_t blockColumns =
        g_UopMap.IsOpen() ? g_UopMap.GetBlockCount() / BLOCK_ROWS : map.GetLength() / kBlockColumnBytes;
    // Integer division has already dropped a partial block column, so 896 whole ones give 896 * 8
    // = 7168 cells.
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
    constexpr int64_t kBlocks = int64_t(BLOCK_COLS) * BLOCK_ROWS;
    // With an open container the map slot holds the container itself, whose length says nothing
    // about bare map records.
    if (!g_UopMap.IsOpen())
        NoteDamagedSize(notes, VERFILE_MAP, CUopMapFile::RECORD_SIZE, kBlocks * CUopMapFile::RECORD_SIZE);
    NoteDamagedSize(notes, VERFILE_STAIDX, CUOIndexRec::SIZE, kBlocks * CUOIndexRec::SIZE);
    // A least size of 0 leaves only the record test: an odd byte count is noted, a short table is
    // not.
    NoteDamagedSize(notes, VERFILE_RADARCOL, 2, 0);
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
    // The note goes in as an argument, not as the format, because a file path may contain percent
    // signs.
    for (const std::string& note : notes)
        g_pLog->LogError("%s\n", note.c_str());
    return notes;
}
