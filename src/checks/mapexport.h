// The records of a map script for the tools shards already use: every region with its rectangles,
// every teleporter, moongate and location, as CSV rows or as a GeoJSON feature collection. GeoJSON
// coordinates are map cells (x east, y south), so that a web map with a plain pixel coordinate
// system shows them over tiles of the map.
#pragma once

#include <string>

class CWorldModel;

enum class MapExportFormat
{
    Csv,
    GeoJson,
};

// False for a name that is neither "csv" nor "geojson".
bool ParseMapExportFormat(const std::string& name, MapExportFormat& format);

// The whole export, every line ending in "\n". CSV: a header row, then a row a record
// ("region", "teleporter", "moongate", "location"), a region's rectangles in one field as
// "LEFT TOP RIGHT BOTTOM" joined by ";". GeoJSON: a region is a MultiPolygon of its rectangles'
// cell edges, the others are Points (a teleporter at its source, with its destination among the
// properties).
std::string ExportMap(const CWorldModel& world, MapExportFormat format);
