// The lint command as a user runs it: one problem a line in each format, the summary on standard
// error, exit code 1 for errors, 0 for warnings alone or none, 2 for bad arguments; and the client
// folder that lets it judge the cells under destinations.
#include "toolrun.h"

#include "support/clientfixture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Writes small scripts to a temporary folder, runs the lint command on them and compares exit
// code, standard output and standard error separately. Problems go to standard output and the
// summary to standard error, so the list can be parsed in any of the formats. The later tests add
// inputs to the map script one at a time: client files, a world script, a code page. Where an
// input brings new problems, a run without it or with a sound one shows that they come from there.
TEST(LintCommand, PrintsProblemsInEachFormatWithASummaryOnStandardError)
{
    CTempDir dir;
    std::string map = dir.WriteFile("map.scp", "[AREA Town]\nRECT=100,100,200,200\nP=300,300,0\n"
                                               "[TELEPORTERS]\n10,10,0=10,10,0=stuck\n");
    const std::string summary = "2 problems (0 errors, 2 warnings): 1 x point-outside, 1 x teleport-to-itself\n";
    CToolResult text = RunTool({"lint", map});
    EXPECT_EQ(text.exitCode, 0) << "warnings alone are no failure";
    EXPECT_EQ(text.out, "warning point-outside at 300,300: point P lies outside every rectangle of the region "
                        "(section 'AREA Town', line 1)\n"
                        "warning teleport-to-itself at 10,10: teleporter sends a walker to its own cell "
                        "(section 'TELEPORTERS', line 5)\n");
    EXPECT_EQ(text.err, summary);

    CToolResult csv = RunTool({"lint", map, "--format", "csv"});
    EXPECT_EQ(csv.exitCode, 0);
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')), "severity,kind,x,y,z,plane,message,section,line");
    // The leading line break ties the match to the start of a row; the two zeros after 10,10 are z
    // and plane.
    EXPECT_NE(csv.out.find("\nwarning,teleport-to-itself,10,10,0,0,"), std::string::npos) << csv.out;
    EXPECT_EQ(csv.err, summary);

    // Here the option stands before the script, so the file name must be accepted in either
    // position.
    CToolResult json = RunTool({"lint", "--format", "json", map});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_EQ(json.out.front(), '[');
    EXPECT_NE(json.out.find("\"kind\": \"point-outside\""), std::string::npos) << json.out;
    EXPECT_EQ(json.err, summary);

    std::string clean = dir.WriteFile("clean.scp", "[AREA Town]\nRECT=100,100,200,200\nP=150,150,0\n");
    CToolResult none = RunTool({"lint", clean});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "no problems\n");
}

TEST(LintCommand, AnErrorGivesExitCode1AndTheClientFolderJudgesDestinations)
{
    CTempDir dir;
    // Teleporter a leads from 10,10 to 20,20 and b leads straight back. The pair counts as one
    // problem, not one for each end, which also brings out the singular forms in the summary.
    std::string loop = dir.WriteFile("loop.scp", "[TELEPORTERS]\n10,10,0=20,20,0=a\n20,20,0=10,10,0=b\n");
    CToolResult looped = RunTool({"lint", loop});
    EXPECT_EQ(looped.exitCode, 1);
    EXPECT_EQ(looped.err, "1 problem (1 error, 0 warnings): 1 x teleport-loop\n");

    // A destination in water is only seen with the client files.
    CClientFixture fixture;
    // Only cell 30,30 gets terrain tile 1 with this flag. Its neighbour 31,30 keeps the fixture's
    // default terrain, so teleporter b is the counterexample: a second line in the output would be
    // a false alarm. The fixture must be filled before Write puts its files into the client
    // folder.
    fixture.Tiles().land.resize(2);
    fixture.Tiles().land[1].qwFlags = 0x80;
    fixture.SetTerrain(30, 30, 1, 0);
    CTempDir clientDir;
    const std::string& client = clientDir.GetPath();
    fixture.Write(client);
    std::string wet = dir.WriteFile("wet.scp", "[TELEPORTERS]\n10,10,0=30,30,0=a\n20,20,0=31,30,0=b\n");
    EXPECT_EQ(RunTool({"lint", wet}).exitCode, 0);
    CToolResult judged = RunTool({"lint", wet, "--client-dir", client});
    EXPECT_EQ(judged.exitCode, 1) << judged.err;
    EXPECT_EQ(judged.out, "error teleport-dest-blocked at 10,10: nothing can stand at the destination 30,30 "
                          "(section 'TELEPORTERS', line 2)\n");
}

TEST(LintCommand, TheWorldScriptAddsItsDroppedObjects)
{
    CTempDir dir;
    std::string map = dir.WriteFile("map.scp", "[AREA Town]\nRECT=100,100,200,200\nP=150,150,0\n");
    // The first item lies on the map and the second lies in it, so neither is reported. The third
    // names container 040000009, a serial that nothing here has, and the character's x of 6200 is
    // past the map's edge.
    std::string world = dir.WriteFile("world.scp", "[WORLDITEM 0e40]\nSERIAL=040000001\nP=150,150\n"
                                                   "[WORLDITEM 0eed]\nSERIAL=040000002\nCONT=040000001\n"
                                                   "[WORLDITEM 0eed]\nSERIAL=040000003\nCONT=040000009\n"
                                                   "[WORLDCHAR 0190]\nSERIAL=04\nP=6200,10\n[EOF]\n");
    // The map script alone has no errors, so both errors of the next run come from the world
    // script.
    EXPECT_EQ(RunTool({"lint", map}).exitCode, 0);
    CToolResult linted = RunTool({"lint", map, "--world", world});
    EXPECT_EQ(linted.exitCode, 1) << linted.err;
    EXPECT_EQ(linted.out, "error container-missing: item 040000003 lies in container 040000009, which is no item or "
                          "character of the world script (section 'WORLDITEM 0eed', line 7)\n"
                          "error object-off-map: character 04 lies off the map at 6200,10 and is not placed "
                          "(section 'WORLDCHAR 0190', line 10)\n");
    EXPECT_EQ(linted.err, "2 problems (2 errors, 0 warnings): 1 x container-missing, 1 x object-off-map\n");

    // The same first two items alone: an item inside a container that exists needs no place of its
    // own on the map.
    std::string clean = dir.WriteFile("clean.scp", "[WORLDITEM 0e40]\nSERIAL=040000001\nP=150,150\n"
                                                   "[WORLDITEM 0eed]\nSERIAL=040000002\nCONT=040000001\n[EOF]\n");
    CToolResult none = RunTool({"lint", map, "--world", clean});
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(none.err, "no problems\n");
}

TEST(LintCommand, JsonGivesTheScriptsLettersInItsCodePage)
{
    CTempDir dir;
    // "Lodz" with its letters, as a DOS (852) script holds them.
    std::string map = dir.WriteFile("map.scp", "[AREA \x9d\xa2\x64\xab]\nRECT=100,100,200,200\nP=300,300,0\n");
    struct Case
    {
        std::vector<std::string> options;
        const char* section;
    };
    // In 852 the bytes 9D, A2 and AB are U+0141, U+00F3 and U+017A. With no option they come out
    // as with 1252: U+009D, U+00A2 and U+00AB, each two bytes in UTF-8. The plain d is written
    // \x64 throughout because a hex escape takes in every hex digit after it, and a bare d would
    // be swallowed by the escape before it.
    for (const Case& c : {Case{{}, "AREA \xc2\x9d\xc2\xa2\x64\xc2\xab"},
                          Case{{"--code-page", "852"}, "AREA \xc5\x81\xc3\xb3\x64\xc5\xba"},
                          Case{{"--code-page", "1252"}, "AREA \xc2\x9d\xc2\xa2\x64\xc2\xab"}}) {
        std::vector<std::string> args = {"lint", map, "--format", "json"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        CToolResult json = RunTool(args);
        EXPECT_EQ(json.exitCode, 0) << json.err;
        EXPECT_NE(json.out.find(std::string("\"section\": \"") + c.section + "\""), std::string::npos) << json.out;
    }
    // Text keeps the script's own bytes.
    EXPECT_NE(RunTool({"lint", map, "--code-page", "852"}).out.find("'AREA \x9d\xa2\x64\xab'"), std::string::npos);
}

TEST(LintCommand, BadArgumentsAndFilesGiveExitCode2)
{
    CTempDir dir;
    std::string map = dir.WriteFile("map.scp", "[AREA A]\nRECT=0,0,9,9\n");
    // A code page must be a supported one and a whole number, so 65001 and 852x are both refused.
    // Unlike export, which gives 1 for a missing script, lint gives 2 for files it can't read too.
    const std::vector<std::vector<std::string>> cases = {
        {"lint"},
        {"lint", map, "--format"},
        {"lint", map, "--format", "xml"},
        {"lint", map, "--code-page", "65001"},
        {"lint", map, "--code-page", "852x"},
        {"lint", map, "--client-dir", ""},
        {"lint", map, "--strict"},
        {"lint", map, map},
        {"lint", dir.FilePath("absent.scp")},
        {"lint", map, "--world", dir.FilePath("absent.scp")},
        {"lint", map, "--client-dir", dir.FilePath("no-such-client")},
    };
    for (const std::vector<std::string>& args : cases) {
        CToolResult result = RunTool(args);
        // Code 1 already means that errors were found in a script, so a run that could not judge
        // anything needs a code of its own.
        EXPECT_EQ(result.exitCode, 2) << args.back();
        EXPECT_NE(result.err.find("lint: "), std::string::npos) << args.back() << ": " << result.err;
        // Nothing may reach standard output, or a caller could take part of a list for a result.
        EXPECT_EQ(result.out, "") << args.back();
    }
}
