// The application-wide settings record: every part of the program reads and changes it directly.
// It is filled from the per-user store once at start-up and written back once at exit (the store
// itself is the application's business); the three change flags are never stored.
#pragma once

#include <string>

struct CMapSettings
{
    std::string WorldScp; // path of the world script last opened
    std::string MapScp;   // path or name of the map script

    bool MapChanged = false;
    bool WorldChanged = false;
    bool VerDataChanged = false;

    int Zoom = 32;   // 32 to 256: one map cell is Zoom/32 pixels wide and high
    int ClipZ = 127; // -127 to 127: terrain and statics above this height are neither drawn nor picked

    bool ShowMap = true;
    bool ShowStatics = true;
    bool ShowGrid = false;
    bool ShowStaticBlocks = false;
    bool ShowColor = true;
    bool ShowVerData = true;
    bool ShowTeleports = true;
    bool ShowRegions = true;
    bool ShowRLabel = true;
    bool ShowRIcons = true;
    bool ShowDynItems = false;
    bool ShowDynChars = false;
    bool Sextant = false;
    bool ClientLink = true;

    int SizeX = 0; // last client size of the map view in pixels (0 until the store or a resize sets it)
    int SizeY = 0;
};

extern CMapSettings g_MapSettings;
