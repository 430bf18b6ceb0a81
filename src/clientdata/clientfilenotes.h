// What the user should be told about the open client files of a newer or an odd client, one line
// each, for the log and the status bar: a map that holds more columns than the world shows, a
// damaged or short map container, a map, statics index or radar colour table whose size its
// format rules out, a tiledata.mul of no known layout.
#pragma once

#include <string>
#include <vector>

// Cell columns of the open map (map0.mul or its container): whole block columns of 8 cells, 6144
// for the classic map, 7168 for a wider one; 0 when no map is open.
int GetOpenMapColumns();

// The notes about the open client files, without line feeds; empty when there is nothing to say.
std::vector<std::string> GetClientFileNotes();

// Writes each note to the event log as one line and answers them.
std::vector<std::string> LogClientFileNotes();
