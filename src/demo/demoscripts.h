// The two scripts beside the demo world's client files: the map script (regions, moongates,
// teleporters, locations and sections kept as they are) and the world script (items, characters
// and the items inside containers). Written as text with CR LF line ends.
#pragma once

#include "demo/demoworld.h"

#include <string>

class CDemoScripts
{
public:
    explicit CDemoScripts(const CDemoWorld& world) : m_world(world) {}

    // `big` adds a grid of at least 20,000 regions and 100,000 teleporters over the whole map.
    std::string MapScript(bool big) const;
    std::string WorldScript() const;

    // Writes the text beside the target first and renames it over the target when complete.
    static bool WriteTextFile(const std::string& path, const std::string& text, std::string& error);

private:
    void AppendBigGrid(std::string& out) const;

    const CDemoWorld& m_world;
};
