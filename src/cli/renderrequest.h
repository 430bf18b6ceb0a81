// What the render command is asked to draw, read from its arguments the same way by the raw image
// (drawn by the tool itself) and the PNG picture (drawn by the Qt commands' module).
#pragma once

#include "world/mapsettings.h"

#include <string>

struct CRenderRequest
{
    std::string clientDir;
    int x = 0, y = 0, width = 0, height = 0;
    std::string out;
    std::string mapScript;
    std::string worldScript;
    bool raw = false;
    bool zoomGiven = false;
    int zoom = 32;
    int clip = 127;
    CMapSettings settings;
    std::string firstOverlay; // the first overlay named by --show, if any
};

// Reads the arguments; answers 0 or the exit code of a bad argument (the message is printed). The
// size of a PNG picture is left to its painter: a raw image, one pixel per cell, always fits.
int ParseRenderArguments(int argc, char** argv, CRenderRequest& request);

// Makes the request's Show settings, zoom and clip height the program's.
void ApplyRenderSettings(const CRenderRequest& request);

// A damaged client file is drawn with the view's fallbacks (black blocks, black colours) and the
// picture is written; the tool says on standard error what was drawn so.
void ReportRenderFallbacks(int failedBlocks);
