// Runs the built talmormap-tool as a process, and shares one generated demo world between the
// tests of a build: it is written once into the temporary folder and reused while the tool is
// unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CToolResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The tool with the given arguments; its output is captured.
CToolResult RunTool(const std::vector<std::string>& args);
// The same for another program (a copy of the tool, a link to it), started in `folder` when one is
// given, with `environment` ("NAME=value ...", shell-quoted) added to its environment.
CToolResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::string& folder = "", const std::string& environment = "");

// The folder of the demo world written by `talmormap-tool demo` (a failure fails the test). What
// the tool printed lies beside the world's files, in kDemoOutputName.
const std::string& SharedDemoFolder();
constexpr const char* kDemoOutputName = "demo-output.txt";

// Whole content of a file ("" when it cannot be read).
std::string ReadWholeFile(const std::string& path);
// FNV-1a hash of a file's bytes.
uint64_t HashFile(const std::string& path);
