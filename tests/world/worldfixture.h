// A clean world for each test: the map script and world objects emptied, MapChanged cleared, the
// event log captured, and scripts written to and read from a temporary folder.
#pragma once

#include "script/cscript.h"
#include "support/logcapture.h"
#include "support/tempdir.h"
#include "world/cworldmodel.h"

#include <gtest/gtest.h>

#include <string>

class WorldTest : public ::testing::Test
{
protected:
    WorldTest();
    ~WorldTest() override;

    // Writes the text as a script file and loads it as the map script.
    bool LoadMap(const std::string& text, const std::string& name = "in.scp");
    bool LoadWorld(const std::string& text, const std::string& name = "world.scp");
    // Saves the map script and answers the file's bytes (empty when the save failed).
    std::string SaveMap(const std::string& name = "out.scp");

    // Saves the loaded map script, reloads it and saves again: the second save must equal the first.
    void ExpectSavesReachAFixedPoint();

    // The regions of the region list from the head, by name, joined by ",".
    static std::string RegionNames();
    // Feeds one key line to a region or location.
    template <class Object> static bool Key(Object& object, const char* key, const char* args)
    {
        CScript line(key, args);
        return object.LoadKey(line);
    }

    CTempDir m_dir;
    CLogCapture m_log;
};
