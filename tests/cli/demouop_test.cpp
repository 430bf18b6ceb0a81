// demo --uop: the same world, its map in a UOP container that the program reads like map0.mul.
#include "toolrun.h"

#include "clientdata/mulwriter.h"
#include "clientdata/uopmapfile.h"
#include "foundation/cgfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(DemoWorld, UopMapHoldsTheSameBlocksAsMap0Mul)
{
    CTempDir folder;
    folder.WriteFile("map0.mul", "stale"); // from an earlier plain run: it would hide the container
    CToolResult result = RunTool({"demo", folder.GetPath(), "--uop"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(folder.FileExists("map0.mul"));
    EXPECT_NE(result.out.find("removed the earlier map0.mul"), std::string::npos) << result.out;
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
