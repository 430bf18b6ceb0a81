/*
 * Writes data files into a temporary folder and reads their raw bytes back, so sizes and offsets
 * are checked on disk. The map and statics writers call back with a block number, which the
 * callbacks store in the record or use to pick blocks, so a few spot checks prove the order. A
 * second test aims the writers at a folder that does not exist and expects each call to answer
 * false.
 */
#include "clientdata/mulbytes.h"
#include "clientdata/mulwriter.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

const uint8_t* At(const std::string& bytes, size_t offset)
{
    return reinterpret_cast<const uint8_t*>(bytes.data()) + offset;
}

// `length` bytes of a file from `offset` on.
std::string ReadPart(const std::string& path, size_t offset, size_t length)
{
    // A read past the end leaves the remaining bytes zero and reports nothing, so the test checks
    // the file sizes first.
    std::ifstream in(path, std::ios::binary);
    in.seekg(std::streamoff(offset));
    std::string bytes(length, '\0');
    in.read(bytes.data(), std::streamsize(length));
    return bytes;
}

TEST(MulWriterTest, SequentialFilesHaveTheFormatSizesAndLayout)
{
    CTempDir dir;
    std::string error;
    ASSERT_TRUE(WriteMapFile(
        dir.FilePath("map0.mul"),
        [](int n, CMulMapRecord& record) {
            record.dwHeader = uint32_t(n);
            record.At(7, 7).wTerrain = uint16_t(n);
        },
        &error))
        << error;
    ASSERT_TRUE(WriteStaticsFiles(
        dir.FilePath("staidx0.mul"), dir.FilePath("statics0.mul"),
        [](int n, std::vector<CMulStatic>& statics) {
            // Block 1 gets static 0x101 and block 393215 gets 0x104, as 393215 % 7 is 4; the other
            // blocks stay empty.
            if (n == 1 || n == MUL_BLOCK_COUNT - 1)
                statics.push_back({uint16_t(0x100 + n % 7), 1, 2, -3, 0});
        },
        &error))
        << error;
    // That is 393216 blocks of 196 bytes, as many index entries of 12, and two statics of 7.
    EXPECT_EQ(std::filesystem::file_size(dir.FilePath("map0.mul")), 77070336u);
    EXPECT_EQ(std::filesystem::file_size(dir.FilePath("staidx0.mul")), 4718592u);
    EXPECT_EQ(std::filesystem::file_size(dir.FilePath("statics0.mul")), 14u);

    std::string last = ReadPart(dir.FilePath("map0.mul"), 393215u * 196, 196);
    EXPECT_EQ(GetMulU32(At(last, 0)), 393215u);
    // Cell (7, 7) is number 63, with 3 bytes per cell after the 4-byte header; 393215 is cut to
    // 0xFFFF.
    EXPECT_EQ(GetMulU16(At(last, 4 + 63 * 3)), uint16_t(393215));
    std::string index = ReadPart(dir.FilePath("staidx0.mul"), 0, 24);
    EXPECT_EQ(GetMulU32(At(index, 0)), 0xFFFFFFFFu); // no statics
    EXPECT_EQ(GetMulU32(At(index, 4)), 0u);
    EXPECT_EQ(GetMulU32(At(index, 12)), 0u); // block 1 at offset 0, 7 bytes
    EXPECT_EQ(GetMulU32(At(index, 16)), 7u);
    EXPECT_EQ(GetMulU32(At(ReadPart(dir.FilePath("staidx0.mul"), 393215u * 12, 12), 0)), 7u);
    std::string statics = dir.ReadFile("statics0.mul");
    EXPECT_EQ(GetMulU16(At(statics, 7)), 0x100 + 393215 % 7);
    EXPECT_EQ(int8_t(statics[11]), -3);
}

TEST(MulWriterTest, FailedWritesAreReported)
{
    std::string error;
    EXPECT_FALSE(WriteRadarColFile("/nonexistent-folder/radarcol.mul", {1, 2}, &error));
    EXPECT_NE(error.find("/nonexistent-folder/radarcol.mul"), std::string::npos);
    EXPECT_FALSE(WriteVerDataFile("/nonexistent-folder/verdata.mul", {}, &error));
    CMulWriter writer;
    EXPECT_FALSE(writer.Open("/nonexistent-folder/x.mul"));
    EXPECT_FALSE(writer.Append("x", 1));
    EXPECT_FALSE(writer.Close());
}

} // namespace
