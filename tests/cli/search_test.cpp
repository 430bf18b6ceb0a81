// talmormap-tool search as a user runs it: the rows in scan order, with and without names, the id
// forms of the dialog, the area, and the one-line refusals of bad arguments.
#include "toolrun.h"

#include "support/clientfixture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class SearchCommandTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<CTempDir>();
        CClientFixture fixture;
        fixture.SetItemName(0x0E3F, "fence");
        // This static is added first but expected last in the results, so the rows can't simply
        // follow the order in which the fixture was filled.
        fixture.AddStatic(1027, 519, 0x0E3F, -5);
        fixture.AddStatic(200, 8, 0x0E3F, 0);
        // It shares its cell with the one before and has no name set; only id and height tell the
        // two apart.
        fixture.AddStatic(200, 8, 0x0100, 1);
        fixture.Write(s_folder->GetPath());
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    static CToolResult Search(std::vector<std::string> more)
    {
        std::vector<std::string> args = {"search", "--client-dir", s_folder->GetPath()};
        args.insert(args.end(), more.begin(), more.end());
        return RunTool(args);
    }

    static std::unique_ptr<CTempDir> s_folder;
};

std::unique_ptr<CTempDir> SearchCommandTest::s_folder;

TEST_F(SearchCommandTest, PrintsTheRowsInScanOrder)
{
    // The ids mix two notations: 0E3F and 0100 are hexadecimal, while 3647 and 256 are the same
    // two ids in decimal. The last case spans both ids, so only the area can drop the statics at
    // (200,8); y = 519 is the last row of 512 + 8, which shows that the row belongs to the area.
    const struct
    {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--ids", "0E3F", "--names"}, "(200,8,0) 0e3fh (fence)\n(1027,519,-5) 0e3fh (fence)\n"},
        {{"--ids", "0E3F"}, "(200,8,0) 0e3fh\n(1027,519,-5) 0e3fh\n"},
        {{"--ids", "3647-256"}, "(200,8,0) 0e3fh\n(200,8,1) 0100h\n(1027,519,-5) 0e3fh\n"}, // swapped ends
        {{"--ids", "0100"}, "(200,8,1) 0100h\n"},
        {{"--ids", "0-0100"}, "(200,8,1) 0100h\n"}, // a low end of 0 takes the high one
        {{"--ids", "0"}, ""},
        {{"--ids", "1-65535", "--area", "1024,512,8,8"}, "(1027,519,-5) 0e3fh\n"},
    };
    for (const auto& c : cases) {
        CToolResult result = Search(c.args);
        // Finding nothing is still a success: the case with id 0 expects exit code 0 and empty
        // output.
        EXPECT_EQ(result.exitCode, 0) << c.args[1] << result.err;
        EXPECT_EQ(result.out, c.out) << c.args[1];
        EXPECT_EQ(result.err, "");
    }
}

TEST_F(SearchCommandTest, BadArgumentsAreRefusedOnOneLine)
{
    // 70000 doesn't fit the 16-bit ids, the first area has no width, and the second would end at
    // column 6200, past the map's 6144. The empty list leaves out --ids altogether.
    const std::vector<std::vector<std::string>> cases = {
        {"--ids"}, {"--ids", "0x1F"}, {"--ids", "70000"}, {"--ids", "-5"}, {"--ids", "1-"}, {"--ids", "12abc"},
        {"--ids", "1", "--area", "0,0,0,5"}, {"--ids", "1", "--area", "6000,0,200,5"}, {"--ids", "1", "--frob"},
        {"extra"}, {},
    };
    for (const auto& args : cases) {
        CToolResult result = Search(args);
        // The whole list is printed because one case is empty and has no element to name it by.
        EXPECT_EQ(result.exitCode, 2) << testing::PrintToString(args);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("talmormap-tool search: ", 0), 0u) << result.err;
        // The first line break must also be the last character. Empty text would pass this check
        // alone, as npos equals 0 - 1, so the prefix check above is needed too.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
    CToolResult missing = RunTool({"search", "--client-dir", s_folder->FilePath("nowhere"), "--ids", "1"});
    EXPECT_EQ(missing.exitCode, 2);
    CToolResult client = RunTool({"client", "extra"});
    EXPECT_EQ(client.exitCode, 2);
    EXPECT_EQ(client.err.rfind("talmormap-tool client: ", 0), 0u) << client.err;
}

} // namespace
