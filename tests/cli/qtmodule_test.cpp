// The commands that need Qt come from a module loaded only when one of them runs: the program
// itself maps no Qt library, its other commands run without the module, and the module is found
// from the program's own path (beside it, or in the library folder of an installed program), never
// from the working folder or the environment.
#include "toolrun.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* MODULE_FILE = "talmormap-tool-qt.so";

// Copies the tool (and the module, when a place for it is given) into a folder of a test.
std::string CopyTool(const CTempDir& folder, const std::string& moduleFolder = "")
{
    fs::create_directories(folder.FilePath("bin"));
    std::string tool = folder.FilePath("bin/talmormap-tool");
    fs::copy_file(TM_TOOL_PATH, tool);
    if (!moduleFolder.empty()) {
        fs::create_directories(folder.FilePath(moduleFolder));
        fs::copy_file(TM_QT_MODULE_PATH, folder.FilePath(moduleFolder + "/" + MODULE_FILE));
    }
    return tool;
}

std::vector<std::string> RenderArgs(const std::string& out)
{
    return {"render", "--client-dir", SharedDemoFolder(), "--area", "1180,740,40,30", "--out", out};
}

} // namespace

TEST(QtModule, TheProgramNeedsNoQtLibrary)
{
    // The dynamic loader lists the libraries the program needs, and stops.
    CToolResult listed = RunProgram(TM_TOOL_PATH, {"--version"}, "", "LD_TRACE_LOADED_OBJECTS=1");
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_NE(listed.out.find("libc.so"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.out.find("libQt"), std::string::npos) << listed.out;
}

TEST(QtModule, CommandsWithoutQtRunWithoutTheModuleAsWithIt)
{
    CTempDir folder;
    std::string alone = CopyTool(folder);
    fs::create_directories(folder.FilePath("with"));
    fs::create_directories(folder.FilePath("alone"));
    const std::string demo = SharedDemoFolder();
    // Each run in a folder of its own, writing "out" there.
    const std::vector<std::vector<std::string>> cases = {
        {"--version"},
        {"--help"},
        {"search", "--client-dir", demo, "--ids", "3-4", "--area", "0,0,200,200"},
        {"lint", demo + "/talmormap.scp", "--format", "csv"},
        {"export", demo + "/talmormap.scp", "--format", "csv", "--out", "out"},
        {"render", "--client-dir", demo, "--area", "1180,740,40,30", "--show", "ShowMap,ShowStatics,ShowVerData",
         "--out", "out.raw"},
    };
    for (const auto& args : cases) {
        CToolResult with = RunProgram(TM_TOOL_PATH, args, folder.FilePath("with"));
        CToolResult without = RunProgram(alone, args, folder.FilePath("alone"));
        EXPECT_EQ(without.exitCode, with.exitCode) << args[0] << ": " << without.err;
        EXPECT_EQ(without.out, with.out) << args[0];
        EXPECT_EQ(without.err, with.err) << args[0];
        if (args.back().rfind("out", 0) == 0) {
            std::string written = folder.ReadFile("alone/" + args.back());
            EXPECT_FALSE(written.empty()) << args[0];
            EXPECT_EQ(written, folder.ReadFile("with/" + args.back())) << args[0];
        }
    }
}

TEST(QtModule, QtCommandsWithoutTheModuleFailWithOneLine)
{
    CTempDir folder;
    std::string alone = CopyTool(folder);
    // A file of the module's name in the working folder and on the library path is not loaded.
    folder.WriteFile(MODULE_FILE, "not a library");
    std::string environment = "LD_LIBRARY_PATH='" + folder.GetPath() + "'";
    const std::vector<std::vector<std::string>> cases = {
        RenderArgs(folder.FilePath("picture.png")),
        {"tiles", "--client-dir", SharedDemoFolder(), "--out", folder.FilePath("tiles")},
        {"client"},
    };
    for (const auto& args : cases) {
        CToolResult result = RunProgram(alone, args, folder.GetPath(), environment);
        EXPECT_EQ(result.exitCode, 1) << args[0];
        EXPECT_EQ(result.err, "talmormap-tool " + args[0] + ": can't load the module of the Qt commands: no " +
                                  MODULE_FILE + " in '" + folder.FilePath("bin") + "' nor in '" +
                                  (fs::path(folder.FilePath("bin")) / TM_QT_MODULE_DIR).lexically_normal().string() +
                                  "'\n");
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
    EXPECT_FALSE(folder.FileExists("picture.png"));
    EXPECT_FALSE(folder.FileExists("tiles"));

    // A damaged module beside the program: the loader's reason, on one line.
    folder.WriteFile(std::string("bin/") + MODULE_FILE, "not a library");
    CToolResult damaged = RunProgram(alone, RenderArgs(folder.FilePath("picture.png")));
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_EQ(damaged.err.rfind("talmormap-tool render: can't load the module of the Qt commands: " +
                                    folder.FilePath("bin/") + MODULE_FILE + ": ",
                                0),
              0u)
        << damaged.err;
    EXPECT_EQ(std::count(damaged.err.begin(), damaged.err.end(), '\n'), 1) << damaged.err;
}

TEST(QtModule, TheModuleIsFoundBesideTheProgramOrInItsLibraryFolder)
{
    struct Case
    {
        const char* name;
        std::string moduleFolder; // of the module, from the test folder
        bool link;                // the program is started through a link in another folder
    };
    const std::string installed = (fs::path("bin") / TM_QT_MODULE_DIR).lexically_normal().string();
    const std::vector<Case> cases = {
        {"beside the program", "bin", false},
        {"in the library folder", installed, false},
        {"beside the program a link leads to", "bin", true},
    };
    for (const Case& place : cases) {
        CTempDir folder;
        std::string tool = CopyTool(folder, place.moduleFolder);
        if (place.link) {
            fs::create_directories(folder.FilePath("elsewhere"));
            fs::create_symlink(tool, folder.FilePath("elsewhere/talmormap-tool"));
            tool = folder.FilePath("elsewhere/talmormap-tool");
        }
        CToolResult result = RunProgram(tool, RenderArgs(folder.FilePath("picture.png")), folder.GetPath());
        EXPECT_EQ(result.exitCode, 0) << place.name << ": " << result.err;
        std::string picture = folder.ReadFile("picture.png");
        EXPECT_EQ(picture.substr(0, 4), "\x89PNG") << place.name;
        std::string direct = folder.FilePath("direct.png");
        EXPECT_EQ(RunTool(RenderArgs(direct)).exitCode, 0);
        EXPECT_EQ(picture, ReadWholeFile(direct)) << place.name;
    }
}
