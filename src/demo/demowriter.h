// The demo world as a whole: shaped, built and written into a folder as the client files the
// program reads and the two scripts. The companion's demo command is a front for it.
#pragma once

#include "demo/demodungeons.h"
#include "demo/demotowns.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

struct CDemoOptions
{
    bool bBig = false; // a map script of a large grid of regions and teleporters besides the world's own
    bool bUop = false; // the map as map0LegacyMUL.uop instead of map0.mul
};

// What was built, for the summary the demo command prints.
struct CDemoSummary
{
    std::vector<CDemoTown> towns;
    std::vector<CDemoBridge> bridges;
    std::vector<CDemoDungeon> dungeons;
    CDemoPoint pond;   // the patched pond
    CDemoPoint circle; // the patched stone circle
    size_t regions = 0;
    size_t teleports = 0;
    size_t objects = 0;
    bool bRemovedMap = false; // an earlier map0.mul, which would hide the container, was removed
};

// Builds the world and writes it into `folder`, which exists and takes new files. False with
// `error` saying what failed when a file cannot be written (or an earlier map0.mul removed).
bool WriteDemoWorld(const std::filesystem::path& folder, const CDemoOptions& options, CDemoSummary& summary,
                    std::string& error);
