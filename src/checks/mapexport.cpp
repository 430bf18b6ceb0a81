/*
 * Turns the regions, teleporters, moongates and locations of a world into one string of CSV or
 * GeoJSON. ExportMap walks the world's lists and fills a fresh CExportRecord for each object;
 * CExportWriter appends it at once as a row or a feature, so the output keeps the order of the
 * walk. The writer's constructor puts down the opening of the text and Finish the close, so Finish
 * must come last. Records borrow pointers into the world, which has to stay unchanged during the
 * export.
 */
#include "checks/mapexport.h"

#include "checks/textfields.h"
#include "world/clocationlabel.h"
#include "world/cmoongate.h"
#include "world/cregiongroup.h"
#include "world/cregionlabel.h"
#include "world/cteleport.h"
#include "world/cworldmodel.h"

#include <cstdio>

namespace {

// What an exported record holds; fields a record type lacks stay at their empty values.
struct CExportRecord
{
    // A literal set by ExportMap. AddRow writes it, like kind, without CsvField, so neither may
    // hold a comma, quote or line end.
    const char* type = "";
    std::string name;
    std::string group;   // regions
    std::string defName; // regions
    std::string kind;    // regions: "area" or "room"
    // -1 stands for "no flags", which keeps 0 free as a real value, written as "0".
    long long flags = -1; // regions
    int regionClass = -1; // regions
    int id = -1;          // locations
    CPointMap point;
    // Borrowed, as is region: both are read only while Add formats the record.
    const CPointMap* dest = nullptr; // teleporters
    const CRegionLabel* region = nullptr;
};

// An absent value becomes an empty string, so its column stays in the row.
std::string Number(long long value, bool present)
{
    return present ? std::to_string(value) : std::string();
}

// Written as the script writes them: hexadecimal after a 0.
std::string HexFlags(long long flags)
{
    // The format below would give "00" for zero. Other values get a single leading 0: 80 becomes
    // "050".
    if (flags == 0)
        return "0";
    // The leading 0, at most 8 digits of a 32-bit value and the ending zero need 10 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "0%x", static_cast<unsigned>(flags));
    return text;
}

class CExportWriter
{
public:
    explicit CExportWriter(MapExportFormat format) : m_format(format)
    {
        if (m_format == MapExportFormat::Csv)
            m_out = "type,name,group,defname,kind,flags,class,id,x,y,z,plane,dest_x,dest_y,dest_z,dest_plane,rects\n";
        else
            m_out = "{\"type\": \"FeatureCollection\", \"features\": [";
    }

    void Add(const CExportRecord& record)
    {
        if (m_format == MapExportFormat::Csv)
            AddRow(record);
        else
            AddFeature(record);
    }

    std::string Finish()
    {
        // With no feature added the array closes on the same line as it opened; otherwise the last
        // feature still needs its line end, since AddFeature writes line ends in front.
        if (m_format == MapExportFormat::GeoJson)
            m_out += m_first ? "]}\n" : "\n]}\n";
        // Moves the text out instead of copying it, so the writer is spent after this call.
        return std::move(m_out);
    }

private:
    void AddRow(const CExportRecord& r)
    {
        // One test decides all four columns x, y, z and plane: they are filled together or empty
        // together.
        const bool placed = r.point.IsValid();
        std::string rects;
        if (r.region != nullptr) {
            for (int i = 0; i < r.region->GetRectCount(); ++i) {
                const CGRect& rect = r.region->GetRect(i);
                // Rectangles 1 2 3 4 and 5 6 7 8 give "1 2 3 4;5 6 7 8".
                rects += (i ? ";" : "") + std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
                         std::to_string(rect.right) + " " + std::to_string(rect.bottom);
            }
        }
        // The order here must match the header row in the constructor; change both together. The
        // tests on r.dest inside the arguments are needed because arguments are evaluated before
        // Number can look at its second one.
        m_out += std::string(r.type) + "," + CsvField(r.name) + "," + CsvField(r.group) + "," + CsvField(r.defName) +
                 "," + r.kind + "," + (r.flags >= 0 ? HexFlags(r.flags) : "") + "," +
                 Number(r.regionClass, r.regionClass >= 0) + "," + Number(r.id, r.id >= 0) + "," +
                 Number(r.point.x, placed) + "," + Number(r.point.y, placed) + "," + Number(r.point.z, placed) +
                 "," + Number(r.point.map, placed) + "," + Number(r.dest ? r.dest->x : 0, r.dest) + "," +
                 Number(r.dest ? r.dest->y : 0, r.dest) + "," + Number(r.dest ? r.dest->z : 0, r.dest) + "," +
                 Number(r.dest ? r.dest->map : 0, r.dest) + "," + CsvField(rects) + "\n";
    }

    static std::string Position(int x, int y) { return "[" + std::to_string(x) + ", " + std::to_string(y) + "]"; }

    // Rectangles take precedence over the point as geometry, and a record with neither a region
    // nor a valid point gets "null". A region without rectangles gets an empty coordinates array.
    void AddFeature(const CExportRecord& r)
    {
        std::string geometry = "null";
        if (r.region != nullptr) {
            geometry = "{\"type\": \"MultiPolygon\", \"coordinates\": [";
            for (int i = 0; i < r.region->GetRectCount(); ++i) {
                const CGRect& rect = r.region->GetRect(i);
                // Each rectangle is a polygon of one ring, whose first corner is repeated at the
                // end because GeoJSON wants rings closed. The std::string is needed: two plain
                // literals can't be added.
                geometry += std::string(i ? ", " : "") + "[[" + Position(rect.left, rect.top) + ", " +
                            Position(rect.right, rect.top) + ", " + Position(rect.right, rect.bottom) + ", " +
                            Position(rect.left, rect.bottom) + ", " + Position(rect.left, rect.top) + "]]";
            }
            geometry += "]}";
        } else if (r.point.IsValid()) {
            geometry = "{\"type\": \"Point\", \"coordinates\": " + Position(r.point.x, r.point.y) + "}";
        }
        std::string properties = "\"type\": " + JsonString(r.type) + ", \"name\": " + JsonString(r.name);
        // Flags are a decimal number here, not the script's hexadecimal as in the CSV: 80 stays
        // 80.
        if (r.region != nullptr) {
            properties += ", \"kind\": " + JsonString(r.kind) + ", \"group\": " + JsonString(r.group) +
                          ", \"defname\": " + JsonString(r.defName) + ", \"flags\": " + std::to_string(r.flags) +
                          ", \"class\": " + std::to_string(r.regionClass);
        }
        if (r.id >= 0)
            properties += ", \"id\": " + std::to_string(r.id);
        // Position writes only x and y, so the height and plane travel as properties.
        if (r.point.IsValid())
            properties += ", \"z\": " + std::to_string(r.point.z) + ", \"plane\": " + std::to_string(r.point.map);
        // A region's geometry is already taken by its rectangles, so its point would be lost
        // without this property.
        if (r.region != nullptr && r.point.IsValid())
            properties += ", \"point\": " + Position(r.point.x, r.point.y);
        if (r.dest != nullptr)
            properties += ", \"destination\": [" + std::to_string(r.dest->x) + ", " + std::to_string(r.dest->y) +
                          ", " + std::to_string(r.dest->z) + "], \"destination_plane\": " +
                          std::to_string(r.dest->map);
        // The separator goes before each feature, so no comma is left after the last one.
        m_out += std::string(m_first ? "\n" : ",\n") + "{\"type\": \"Feature\", \"geometry\": " + geometry +
                 ", \"properties\": {" + properties + "}}";
        m_first = false;
    }

    MapExportFormat m_format;
    std::string m_out;
    bool m_first = true;
};

} // namespace

// Names match exactly, in lower case; on false, format keeps its old value.
bool ParseMapExportFormat(const std::string& name, MapExportFormat& format)
{
    if (name == "csv")
        format = MapExportFormat::Csv;
    else if (name == "geojson")
        format = MapExportFormat::GeoJson;
    else
        return false;
    return true;
}

std::string ExportMap(const CWorldModel& world, MapExportFormat format)
{
    CExportWriter writer(format);
    for (const CRegionLabel* region = world.GetRegionHead(); region; region = region->GetNext()) {
        CExportRecord record;
        record.type = "region";
        record.name = region->GetName();
        record.group = region->GetGroup() ? region->GetGroup()->GetName().GetPtr() : "";
        record.defName = region->GetDefName().GetPtr();
        record.kind = region->IsRoom() ? "room" : "area";
        record.flags = region->GetFlags();
        record.regionClass = region->GetClass();
        record.point = region->GetPoint();
        record.region = region;
        writer.Add(record);
    }
    // Teleporters are stored by sector, so they come out in sector order.
    for (int sector = 0; sector < SECTOR_QTY; ++sector) {
        for (const CTeleport* teleport : world.GetSector(sector).m_Teleports) {
            CExportRecord record;
            record.type = "teleporter";
            record.name = teleport->GetName().GetPtr();
            record.point = teleport->GetSource();
            record.dest = &teleport->GetDest();
            writer.Add(record);
        }
    }
    for (const CMoonGate* gate : world.m_MoonGates) {
        CExportRecord record;
        record.type = "moongate";
        record.name = gate->GetName().GetPtr();
        record.point = gate->GetPoint();
        writer.Add(record);
    }
    // The list holds the last location read first: they are written in the order read.
    for (auto* location = static_cast<const CLocationLabel*>(world.m_LocationList.GetTail()); location;
         location = location->GetPrev()) {
        CExportRecord record;
        record.type = "location";
        record.name = location->GetDescription().GetPtr();
        record.id = location->GetID();
        record.point = location->GetPoint();
        writer.Add(record);
    }
    return writer.Finish();
}
