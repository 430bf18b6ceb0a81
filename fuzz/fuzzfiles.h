// A folder of client files for the fuzz targets, made once per process and rewritten by each run.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

inline const std::string& FuzzFolder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/talmormap-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

inline void WriteFuzzFile(const char* name, const std::string& bytes)
{
    std::ofstream out(FuzzFolder() + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}
