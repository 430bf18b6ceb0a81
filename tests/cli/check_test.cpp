// The check command as a user runs it: the summary, the exit codes, and saves that read back as
// the same file.
#include "toolrun.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

// The section headers of a script, upper-cased names with their arguments, sorted; the record
// lists that a save gathers into one section ("MOONGATES", "TELEPORTERS") and "EOF" left out.
std::vector<std::string> HeldSections(const std::string& text)
{
    std::vector<std::string> headers;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (line.empty() || line[0] != '[')
            continue;
        std::string header = line.substr(1, line.find(']') - 1);
        size_t split = header.find(' ');
        std::string name = header.substr(0, split);
        std::string args = split == std::string::npos ? "" : header.substr(split + 1);
        std::transform(name.begin(), name.end(), name.begin(), ::toupper);
        if (name == "EOF")
            break;
        if (name != "MOONGATES" && name != "TELEPORTERS")
            headers.push_back(name + "|" + args);
    }
    std::sort(headers.begin(), headers.end());
    return headers;
}

} // namespace

TEST(CheckCommand, DemoScriptsLoadCleanlyAndSaveToAFixedPoint)
{
    const std::string& demo = SharedDemoFolder();
    CTempDir out;
    std::string map = demo + "/talmormap.scp";
    CToolResult first =
        RunTool({"check", map, "--world", demo + "/talmorworld.scp", "--save", out.FilePath("s1.scp")});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err, "");
    std::smatch counts;
    ASSERT_TRUE(
        std::regex_match(first.out, counts,
                         std::regex("regions (\\d+), groups (\\d+), teleporters (\\d+), moongates (\\d+), "
                                    "locations (\\d+), other sections (\\d+), items (\\d+), characters "
                                    "(\\d+)\n")))
        << first.out;
    for (size_t i = 1; i < counts.size(); ++i)
        EXPECT_GT(std::stoi(counts[i]), 0) << "the demo has every kind of record, count " << i;

    // Load and save twice more: the region order flips with every save, so S3 equals S1.
    CToolResult second = RunTool({"check", out.FilePath("s1.scp"), "--save", out.FilePath("s2.scp")});
    CToolResult third = RunTool({"check", out.FilePath("s2.scp"), "--save", out.FilePath("s3.scp")});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    ASSERT_EQ(third.exitCode, 0) << third.err;
    std::string s1 = out.ReadFile("s1.scp");
    ASSERT_FALSE(s1.empty());
    EXPECT_TRUE(s1 == out.ReadFile("s3.scp"));
    EXPECT_EQ(HeldSections(s1), HeldSections(ReadWholeFile(map))) << "every section read is written";
    EXPECT_EQ(second.out.substr(0, second.out.find(", items")),
              first.out.substr(0, first.out.find(", items")));
}

TEST(CheckCommand, LoggedProblemsAndAMissingEndGiveExitCode1)
{
    CTempDir dir;
    std::string map = dir.WriteFile("map.scp", "[TELEPORTERS]\n5,5=6,6\n5,5,9=7,7\n[AREA A]\nRECT=0,0,9,9\n");
    CToolResult logged = RunTool({"check", map});
    EXPECT_EQ(logged.exitCode, 1);
    EXPECT_EQ(logged.err, "Conflicting teleport 5,5,9!\n");
    EXPECT_EQ(logged.out,
              "regions 1, groups 0, teleporters 1, moongates 0, locations 0, other sections 0, items 0, "
              "characters 0\n");

    std::string clean = dir.WriteFile("clean.scp", "[AREA A]\nRECT=0,0,9,9\n");
    std::string cut = dir.WriteFile("cut.scp", "[WORLDCHAR 1]\nSERIAL=1\nP=5,5\n");
    CToolResult noEnd = RunTool({"check", clean, "--world", cut});
    EXPECT_EQ(noEnd.exitCode, 1);
    EXPECT_NE(noEnd.out.find("characters 1"), std::string::npos) << noEnd.out;
}

TEST(CheckCommand, BadArgumentsAndFilesGiveExitCode2)
{
    CTempDir dir;
    std::string map = dir.WriteFile("map.scp", "[AREA A]\nRECT=0,0,9,9\n");
    const std::vector<std::vector<std::string>> cases = {
        {"check"},
        {"check", map, "--world"},
        {"check", map, "--save", ""},
        {"check", map, "--verbose"},
        {"check", map, map},
        {"check", dir.FilePath("absent.scp")},
        {"check", map, "--world", dir.FilePath("absent.scp")},
        {"check", map, "--save", dir.FilePath("no/such/folder/out.scp")},
    };
    for (const std::vector<std::string>& args : cases) {
        CToolResult result = RunTool(args);
        EXPECT_EQ(result.exitCode, 2) << args.back();
        EXPECT_NE(result.err.find("check: "), std::string::npos) << args.back() << ": " << result.err;
    }
}
