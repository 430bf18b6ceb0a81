// A folder of client files for the fuzz targets, made once per process, rewritten by each run and
// removed at exit.
#pragma once

#include "clientdata/clientfiles.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

inline const std::string& FuzzFolder()
{
    static char s_pattern[] = "/tmp/talmormap-fuzz-XXXXXX";
    static const std::string folder = [] {
        const char* made = mkdtemp(s_pattern);
        if (made == nullptr)
            std::abort();
        // The pattern outlives the folder's name string, which exit destroys first.
        std::atexit([] {
            g_ClientFiles.CloseClientFiles();
            std::error_code ignored;
            std::filesystem::remove_all(s_pattern, ignored);
        });
        return std::string(made);
    }();
    return folder;
}

// Writes `bytes` at `offset` of a new file that is `size` bytes long when that is more (the rest a
// hole, so a whole world's file costs nothing).
inline void WriteFuzzFile(const char* name, const std::string& bytes, uint64_t offset = 0, uint64_t size = 0)
{
    const std::string path = FuzzFolder() + "/" + name;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.seekp(std::streamoff(offset));
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    if (size > offset + bytes.size()) {
        std::error_code ignored;
        std::filesystem::resize_file(path, size, ignored);
    }
}
