/*
 * Runs programs for the tests through the shell and reads back what they printed. RunTool passes
 * the built tool to RunProgram, which quotes each argument, sends both output streams to files in
 * a temporary folder and returns their content with the exit code. SharedDemoFolder uses RunTool
 * to generate one demo world per build and coordinates the test processes through a lock file and
 * a final rename.
 */
#include "toolrun.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Inside single quotes the shell takes everything literally except the quote itself, which is
// written by closing, escaping and reopening: it's becomes 'it'\''s'.
std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An empty or unreadable file gives the starting value. The bytes are read as unsigned char, since
// a negative char would flip the upper bits of the hash too.
uint64_t HashFile(const std::string& path)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : ReadWholeFile(path)) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

CToolResult RunTool(const std::vector<std::string>& args)
{
    return RunProgram(TM_TOOL_PATH, args);
}

CToolResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                       const std::string& environment)
{
    CTempDir capture;
    // The environment stays unquoted, so that the shell reads it as assignments for this one
    // command. If the cd fails, && keeps the program from running in the wrong folder.
    std::string command = (folder.empty() ? "" : "cd " + Quote(folder) + " && ") + environment + " " + Quote(program);
    for (const std::string& arg : args)
        command += " " + Quote(arg);
    command += " >" + Quote(capture.FilePath("out")) + " 2>" + Quote(capture.FilePath("err"));
    CToolResult result;
    int status = std::system(command.c_str());
    // -1 means that the command didn't end by a normal exit.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = capture.ReadFile("out");
    result.err = capture.ReadFile("err");
    return result;
}

const std::string& SharedDemoFolder()
{
    static std::string folder;
    if (!folder.empty())
        return folder;
    // The name follows the tool's path and build, so that a rebuilt tool writes its world afresh
    // and the tools of other build folders keep theirs.
    namespace fs = std::filesystem;
    auto stamp = fs::last_write_time(TM_TOOL_PATH).time_since_epoch().count();
    std::string prefix = "talmormap-demo-" + std::to_string(std::hash<std::string>{}(TM_TOOL_PATH)) + "-";
    std::string name = prefix + std::to_string(fs::file_size(TM_TOOL_PATH)) + "-" + std::to_string(stamp);
    fs::path target = fs::temp_directory_path() / name;
    fs::path lock = target.string() + ".lock";
    // One test process writes the world while the others of the same build wait for it (not for
    // ever: a lock left by a killed run is ignored after a while).
    int lockFile = open(lock.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    // The process that created the lock skips this loop. The others look every 0.2 seconds, at
    // most 1200 times, which makes four minutes.
    for (int waited = 0; lockFile < 0 && !fs::exists(target / "talmorworld.scp") && waited < 1200; ++waited)
        usleep(200000);
    if (!fs::exists(target / "talmorworld.scp")) {
        std::error_code ignored;
        // Worlds of earlier builds of this tool share the prefix but not the full name. Entries
        // that begin with the current name stay, among them the lock and other processes' .part
        // folders.
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), ignored)) {
            std::string other = entry.path().filename().string();
            if (other.rfind(prefix, 0) == 0 && other.rfind(name, 0) != 0)
                fs::remove_all(entry.path(), ignored);
        }
        // The world is built under a name with the process id and then renamed, so the target
        // never appears half written.
        fs::path part = target.string() + ".part" + std::to_string(getpid());
        CToolResult result = RunTool({"demo", part.string()});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::ofstream(part / kDemoOutputName, std::ios::binary) << result.out;
        fs::rename(part, target, ignored);
        if (ignored) // another test process finished first
            fs::remove_all(part, ignored);
    }
    // Only the process that created the lock removes it.
    if (lockFile >= 0) {
        close(lockFile);
        fs::remove(lock);
    }
    folder = target.string();
    return folder;
}
