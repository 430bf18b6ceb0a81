// A demo written again into a folder that a program has open: the program keeps reading the files
// it opened, whole, and the folder holds no temporary file afterwards.
#include "foundation/cgfile.h"
#include "support/tempdir.h"
#include "toolrun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Copies the shared demo into a temporary folder, opens its map through CGFile and runs the demo
// command on that folder while the map stays open. The old handle and its mapping must go on
// giving the bytes seen before the run. The map's name must by then lead to another file, and the
// set of file names must be unchanged.
TEST(DemoCommand, RewritingAnOpenDemoLeavesTheOpenFilesWhole)
{
    CTempDir dir;
    const std::string& demo = SharedDemoFolder();
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(demo)) {
        if (entry.path().filename() == kDemoOutputName)
            continue;
        fs::copy_file(entry.path(), dir.FilePath(entry.path().filename().string()));
        names.insert(entry.path().filename().string());
    }
    CGFile map;
    ASSERT_TRUE(map.Open(dir.FilePath("map0.mul").c_str()));
    const int64_t length = map.GetLength();
    const uint8_t* mapped = map.GetMappedData();
    ASSERT_NE(mapped, nullptr);
    uint8_t last[196];
    ASSERT_EQ(map.ReadAt(length - 196, last, 196), 196);

    const auto inode = [&](const char* name) {
        struct stat info = {};
        EXPECT_EQ(stat(dir.FilePath(name).c_str(), &info), 0);
        return info.st_ino;
    };
    // The map stays open, so its inode number can't be reused: a different number after the run
    // proves that the name leads to a new file.
    const ino_t opened = inode("map0.mul");

    CToolResult result = RunTool({"demo", dir.GetPath()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(inode("map0.mul"), opened) << "a new file took the name; the open one was not rewritten";
    EXPECT_FALSE(map.HasShrunk());
    uint8_t again[196];
    EXPECT_EQ(map.ReadAt(length - 196, again, 196), 196);
    EXPECT_EQ(std::memcmp(last, again, 196), 0);
    // Index length - 1 is the byte that last[195] came from, now seen through the old mapping.
    EXPECT_EQ(mapped[length - 1], last[195]);
    std::set<std::string> after;
    for (const auto& entry : fs::directory_iterator(dir.GetPath()))
        after.insert(entry.path().filename().string());
    EXPECT_EQ(after, names) << "no temporary file is left";
}

} // namespace
