// The demo library's world with its map in a UOP container (what demo --uop writes): the same world
// as the companion's plain demo, the map read through the container like map0.mul.
#include "toolrun.h"

#include "clientdata/mulwriter.h"
#include "clientdata/uopmapfile.h"
#include "demo/demowriter.h"
#include "foundation/cgfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(DemoWorld, UopMapHoldsTheSameBlocksAsMap0Mul)
{
    CTempDir folder;
    folder.WriteFile("map0.mul", "stale"); // from an earlier plain run: it would hide the container
    CDemoSummary summary;
    std::string error;
    ASSERT_TRUE(WriteDemoWorld(folder.GetPath(), CDemoOptions{false, true}, summary, error)) << error;
    EXPECT_FALSE(folder.FileExists("map0.mul"));
    EXPECT_TRUE(summary.bRemovedMap);
    EXPECT_FALSE(summary.towns.empty());
    for (const char* name : {"staidx0.mul", "statics0.mul", "radarcol.mul", "tiledata.mul", "verdata.mul",
                             "talmormap.scp", "talmorworld.scp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(HashFile(folder.FilePath(name)), HashFile(SharedDemoFolder() + "/" + name));
    }

    CGFile file;
    ASSERT_TRUE(file.Open(folder.FilePath(CUopMapFile::FILE_NAME).c_str()));
    CUopMapFile map;
    ASSERT_TRUE(map.Open(file)) << map.GetError();
    ASSERT_EQ(map.GetBlockCount(), MUL_BLOCK_COUNT);
    std::string mul = ReadWholeFile(SharedDemoFolder() + "/map0.mul");
    ASSERT_EQ(mul.size(), MUL_MAP_FILE_SIZE);
    int differing = 0;
    for (int n = 0; n < MUL_BLOCK_COUNT; ++n) {
        uint8_t record[MUL_MAP_RECORD_SIZE];
        ASSERT_TRUE(map.ReadBlock(n, record)) << n;
        differing += std::memcmp(record, mul.data() + size_t(n) * MUL_MAP_RECORD_SIZE, sizeof record) != 0;
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
