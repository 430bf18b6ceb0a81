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
    // Used to compare a script with its saved form, so the result ignores the order of sections.
    // Duplicates stay in the list, so a section written once instead of twice still shows as a
    // difference.
    std::vector<std::string> headers;
    size_t start = 0;
    while (start < text.size()) {
        // A last line without a line feed is taken whole: the search gives npos, the rest of the
        // text becomes the line, and start moves to the end of the text so that the loop stops.
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (line.empty() || line[0] != '[')
            continue;
        // Cutting at the bracket also drops a carriage return behind it, so scripts with either
        // kind of line end give equal headers.
        std::string header = line.substr(1, line.find(']') - 1);
        size_t split = header.find(' ');
        std::string name = header.substr(0, split);
        std::string args = split == std::string::npos ? "" : header.substr(split + 1);
        // The name alone is upper-cased. Arguments keep their case, so "[area Old Mill]" becomes
        // "AREA|Old Mill", and a save that changed the case of an argument would be noticed.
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

// Runs the tool twice: the first run reads the demo scripts and saves s1.scp, the second reads
// s1.scp and saves s2.scp. The second run depends on the file the first one wrote, so a failed
// first run ends the test.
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
    // regex_match needs the whole output to fit the pattern, so an extra line fails as well as a
    // missing one.
    ASSERT_TRUE(
        std::regex_match(first.out, counts,
                         std::regex("regions (\\d+), groups (\\d+), teleporters (\\d+), moongates (\\d+), "
                                    "locations (\\d+), other sections (\\d+), items (\\d+), characters "
                                    "(\\d+)\nmap script: no problems; world script: no problems\n")))
        << first.out;
    // Entry 0 of the match is the whole text; the eight numbers start at 1.
    for (size_t i = 1; i < counts.size(); ++i)
        EXPECT_GT(std::stoi(counts[i]), 0) << "the demo has every kind of record, count " << i;

    // A save of a loaded save is the same file, and holds every section of the script read.
    CToolResult second = RunTool({"check", out.FilePath("s1.scp"), "--save", out.FilePath("s2.scp")});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    std::string s1 = out.ReadFile("s1.scp");
    // Two empty files would also compare equal, so the comparison below proves something only once
    // s1.scp is known to hold text.
    ASSERT_FALSE(s1.empty());
    EXPECT_TRUE(s1 == out.ReadFile("s2.scp"));
    EXPECT_EQ(HeldSections(s1), HeldSections(ReadWholeFile(map))) << "every section read is written";
    // The second run gets no world script, so its item and character counts cannot match. The
    // comparison therefore stops before ", items" and covers the six counts that come from the map
    // script.
    EXPECT_EQ(second.out.substr(0, second.out.find(", items")),
              first.out.substr(0, first.out.find(", items")));
}

TEST(CheckCommand, ProblemsOfEitherScriptGiveExitCode1AndASummaryByKind)
{
    CTempDir dir;
    // Teleporters clash by column and row, whatever the height: 5,5,9 meets 5,5 and the last 6,6
    // meets 6,6,9. That leaves two of four. Area B repeats the rectangle of A, which is reported,
    // yet both regions are counted.
    std::string map = dir.WriteFile("map.scp", "[TELEPORTERS]\n5,5=6,6\n5,5,9=7,7\n6,6,9=7,7\n6,6=7,7\n"
                                               "[AREA A]\nRECT=0,0,9,9\n[AREA B]\nRECT=0,0,9,9\n");
    CToolResult logged = RunTool({"check", map});
    EXPECT_EQ(logged.exitCode, 1);
    EXPECT_EQ(logged.err, "Conflicting teleport 5,5,9!\nConflicting teleport 6,6!\n"
                          "Conflicting region! 'B' RECT=0,0,9,9 with 'A'\n");
    EXPECT_EQ(logged.out, "regions 2, groups 0, teleporters 2, moongates 0, locations 0, other sections 0, "
                          "items 0, characters 0\n"
                          "map script: 3 problems (2 x Conflicting teleport, 1 x Conflicting region!)\n");

    // A clean map script with a world script that lacks its end: the world script's problem.
    std::string clean = dir.WriteFile("clean.scp", "[AREA A]\nRECT=0,0,9,9\n");
    // The record before the missing [EOF] is complete, and the checks below expect it to be loaded
    // and counted although the run ends with exit code 1.
    std::string cut = dir.WriteFile("cut.scp", "[WORLDCHAR 1]\nSERIAL=1\nP=5,5\n");
    CToolResult noEnd = RunTool({"check", clean, "--world", cut});
    EXPECT_EQ(noEnd.exitCode, 1);
    EXPECT_EQ(noEnd.err, "World Load Fail (No EOF): the world script does not end with [EOF]\n");
    EXPECT_NE(noEnd.out.find("characters 1\n"), std::string::npos) << noEnd.out;
    EXPECT_NE(noEnd.out.find("\nmap script: no problems; world script: 1 problem (1 x World Load Fail (No EOF))\n"),
              std::string::npos)
        << noEnd.out;
}

// Three characters with ten keys each give 30 undefined keywords, and the extra "skill1=2" makes
// 31. It adds no eleventh distinct key, because the grouping ignores case.
TEST(CheckCommand, UndefinedKeywordsAreGroupedNotesUnlessVerbose)
{
    CTempDir dir;
    std::string map = dir.WriteFile("map.scp", "[AREA A]\nRECT=0,0,9,9\n");
    std::string world;
    const char* keys[] = {"SKILL1", "SKILL2", "STR", "DEX", "INT", "FAME", "KARMA", "TITLE2", "MANA", "STAM"};
    for (int i = 0; i < 3; ++i) {
        world += "[WORLDCHAR 1]\nSERIAL=" + std::to_string(i + 1) + "\nP=5,5\n";
        for (const char* key : keys)
            world += std::string(key) + "=1\n";
    }
    std::string worldPath = dir.WriteFile("world.scp", world + "skill1=2\n[EOF]\n");
    CToolResult grouped = RunTool({"check", map, "--world", worldPath});
    EXPECT_EQ(grouped.exitCode, 0) << "notes are no problem";
    // The list of keys stops after eight names, so MANA and STAM are covered by the dots.
    EXPECT_EQ(grouped.err, "31 x Undefined keyword (10 distinct keys: SKILL1, SKILL2, STR, DEX, INT, FAME, "
                           "KARMA, TITLE2, ...)\n");
    EXPECT_NE(grouped.out.find("\nmap script: no problems; world script: no problems, 31 notes "
                               "(31 x Undefined keyword)\n"),
              std::string::npos)
        << grouped.out;

    CToolResult verbose = RunTool({"check", map, "--world", worldPath, "--verbose"});
    EXPECT_EQ(verbose.exitCode, 0);
    EXPECT_EQ(std::count(verbose.err.begin(), verbose.err.end(), '\n'), 31);
    // The expected text is 27 characters long, so finding it at size minus 27 means it is the last
    // line. It also shows that verbose notes keep the spelling of the script.
    EXPECT_EQ(verbose.err.rfind("Undefined keyword 'skill1'\n"), verbose.err.size() - 27) << verbose.err;
    EXPECT_EQ(verbose.out, grouped.out);
}

TEST(CheckCommand, BadArgumentsAndFilesGiveExitCode2)
{
    CTempDir dir;
    std::string map = dir.WriteFile("map.scp", "[AREA A]\nRECT=0,0,9,9\n");
    // The cases cover a missing script, an option without its value, an empty value, a misspelt
    // option, a second script, inputs that do not exist and a save into a folder that does not
    // exist. Exit code 2 keeps these apart from code 1, which means that a script was read and has
    // problems.
    const std::vector<std::vector<std::string>> cases = {
        {"check"},
        {"check", map, "--world"},
        {"check", map, "--save", ""},
        {"check", map, "--verbos"},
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
