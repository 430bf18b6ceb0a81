// A folder for the scripts a fuzz target writes and reads back, removed at exit; in memory where
// the system offers it, since every save flushes its file to disk.
#pragma once

#include "world/cscriptcomposer.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

struct CScriptFolder
{
    // `name` tells the folders of the targets apart.
    explicit CScriptFolder(const char* name)
    {
        std::string pattern = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") + name + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path = pattern;
    }
    ~CScriptFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

inline std::string ReadScriptFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Saves compose on the calling thread. The composing threads live on from one input to the next,
// and libFuzzer's leak check between two inputs does not look into their own storage (the scratch
// texts they keep, and what the C library keeps for their thread_local objects): it reports that
// as leaked. The tests compare the threads' composing with this one.
inline void ComposeSavesOnThisThread()
{
    CScriptComposer::CSplit split = CScriptComposer::GetSplit();
    split.threads = 1;
    CScriptComposer::SetSplit(split);
}
