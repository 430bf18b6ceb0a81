/*
 * Checks which file sizes are called damaged and with what words. One installed folder is used for
 * the whole table: a case resizes one file, reopens the files, compares the notes and puts the
 * size back, so that the next case starts with sizes that raise no note.
 */
#include "clientdata/clientfilenotes.h"
#include "clientdata/clientfiles.h"
#include "support/clientfixture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ClientFileSizesTest, AFileTheFormatRulesOutIsNamedOnce)
{
    ResetClientData();
    CTempDir dir;
    CClientFixture fixture;
    fixture.SetTerrain(0, 0, 1, 0);
    fixture.SetRadarColor(1, 0x7FFF);
    fixture.Install(dir.GetPath());
    ASSERT_TRUE(GetClientFileNotes().empty());
    // 6144 x 4096 cells are 768 x 512 blocks; at 196 bytes of terrain that makes 77070336 bytes,
    // and at 12 bytes of index 4718592.
    const uintmax_t mapSize = uintmax_t(768) * 512 * 196;
    const uintmax_t indexSize = uintmax_t(768) * 512 * 12;
    const uintmax_t radarSize = std::filesystem::file_size(dir.FilePath("radarcol.mul"));
    struct Case
    {
        const char* name;
        uintmax_t size;
        std::string note; // after the path; empty: nothing to say
    };
    // Two rules are tried: a size must be a multiple of the record, and the map and its index must
    // cover the whole world. Being one record short breaks only the second rule; one index record
    // too many breaks neither.
    const Case cases[] = {
        {"map0.mul", mapSize - 1, " looks damaged: 77070335 bytes are no whole number of 196-byte records"},
        {"map0.mul", mapSize - 196,
         " looks damaged: 77070140 bytes, fewer than the 77070336 of the whole world"},
        {"map0.mul", mapSize + 196 * 512 * 8, ""}, // a wider map has its own note below
        {"staidx0.mul", indexSize + 6,
         " looks damaged: 4718598 bytes are no whole number of 12-byte records"},
        {"staidx0.mul", 12, " looks damaged: 12 bytes, fewer than the 4718592 of the whole world"},
        {"staidx0.mul", indexSize + 12, ""},
        {"radarcol.mul", radarSize + 1,
         " looks damaged: " + std::to_string(radarSize + 1) + " bytes are no whole number of 2-byte records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.size));
        const uintmax_t original = std::filesystem::file_size(dir.FilePath(c.name));
        g_ClientFiles.CloseClientFiles();
        std::filesystem::resize_file(dir.FilePath(c.name), c.size);
        ASSERT_EQ(g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK), VERFILE_QTY);
        std::vector<std::string> notes = GetClientFileNotes();
        // Eight more block columns are 64 more cell columns, which is legal for the format. The
        // text of that note is not compared here, only that no damage note joins it.
        if (c.size > mapSize && std::string(c.name) == "map0.mul")
            EXPECT_EQ(notes.size(), 1u) << "only the wider map's note";
        else if (c.note.empty())
            EXPECT_TRUE(notes.empty()) << notes.front();
        else
            EXPECT_EQ(notes, std::vector<std::string>{dir.FilePath(c.name) + c.note});
        g_ClientFiles.CloseClientFiles();
        // Only the size comes back, not the bytes cut off, which suffices because the notes
        // checked here depend on sizes.
        std::filesystem::resize_file(dir.FilePath(c.name), original);
    }
    ResetClientData();
}

} // namespace
