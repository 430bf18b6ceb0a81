// What several commands read from their arguments, checked the same way, and the client folder
// they open.
#pragma once

#include <string>

// A whole decimal number between low and high.
bool ParseNumber(const std::string& text, int low, int high, int& value);

// "X,Y,W,H" of an area that lies on the map (W and H at least 1).
bool ParseArea(const std::string& text, int& x, int& y, int& width, int& height);

// Makes "1252", "1250" or "852" the code page that script text is written out in (the JSON and
// GeoJSON reports are UTF-8). False for any other value.
bool ParseCodePage(const std::string& text);

// Opens the files a map needs from the client folder `dir`, and its version patches (a broken
// verdata.mul is read without patches, as the program does). Answers 0, or the exit code after
// the command's failure line.
int OpenClientFolder(const char* command, const std::string& dir);
