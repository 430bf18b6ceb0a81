// The export command as a user runs it: every record as a CSV row, the same records as a GeoJSON
// feature collection another program can read, and the refusals that leave the target alone.
#include "toolrun.h"

#include "support/tempdir.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes this script to a temporary folder, runs the export command on it and compares the file
// that comes out. The script gives six records: an area, a room, a teleporter, a moongate and two
// locations. The CSV rows follow that order, and the GeoJSON test reaches its features by the same
// positions, so a record added in the middle shifts the indexes as well as the expected rows. The
// area's name holds a comma, quotes and the raw byte 0xE9, which brings in CSV quoting and the
// code page.
const char* const kScript = "[AREA Caf\xe9, \"Inn\"]\nGROUP=Towns\nRECT=100,100,200,200\nRECT=300,100,310,120\n"
                            "P=150,150,5\nFLAGS=04001\nCLASS=3\nDEFNAME=a_inn\n"
                            "[ROOM Cellar]\nRECT=120,120,130,130\nMAPPLANE=1\n"
                            "[TELEPORTERS]\n10,20,0=30,40,5,1=door\n"
                            "[MOONGATES]\n500,600,0=Moonglow\n"
                            "[LOCATION 7]\nPOINT=700,800,10\nDESCRIPTION=Bank\n[LOCATION 8]\nPOINT=701,801,0\nDESCRIPTION=Mint\n";

} // namespace

TEST(ExportCommand, WritesEveryRecordAsCsv)
{
    CTempDir dir;
    std::string map = dir.WriteFile("map.scp", kScript);
    CToolResult result = RunTool({"export", map, "--format", "csv", "--out", dir.FilePath("out.csv")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    // The name is quoted because of its comma and quotes, with the inner quotes doubled, and 0xE9
    // passes through as the script's own byte. The room has no P line, so its point is the middle
    // of its rectangle: (120 + 130) / 2 = 125 on both axes. Rectangles share the last column,
    // separated by semicolons, and fields that a record type lacks stay empty to keep the 17
    // columns aligned.
    EXPECT_EQ(dir.ReadFile("out.csv"),
              "type,name,group,defname,kind,flags,class,id,x,y,z,plane,dest_x,dest_y,dest_z,dest_plane,rects\n"
              "region,\"Caf\xe9, \"\"Inn\"\"\",Towns,a_inn,area,04001,3,,150,150,5,0,,,,,"
              "100 100 200 200;300 100 310 120\n"
              "region,Cellar,,,room,0,0,,125,125,0,1,,,,,120 120 130 130\n"
              "teleporter,door,,,,,,,10,20,0,0,30,40,5,1,\n"
              "moongate,Moonglow,,,,,,,500,600,0,0,,,,,\n"
              "location,Bank,,,,,,7,700,800,10,0,,,,,\n"
              "location,Mint,,,,,,8,701,801,0,0,,,,,\n");
}

TEST(ExportCommand, WritesGeoJsonInMapCellCoordinates)
{
    CTempDir dir;
    std::string map = dir.WriteFile("map.scp", kScript);
    CToolResult result = RunTool({"export", map, "--format", "geojson", "--out", dir.FilePath("out.geojson")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string text = dir.ReadFile("out.geojson");
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    // JSON text must be UTF-8, so a raw 0xE9 byte copied from the script would already fail here.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << text;
    EXPECT_EQ(document.object()["type"].toString(), "FeatureCollection");
    QJsonArray features = document.object()["features"].toArray();
    ASSERT_EQ(features.size(), 6);

    QJsonObject inn = features[0].toObject();
    QJsonObject properties = inn["properties"].toObject();
    // With no --code-page option, byte 0xE9 becomes U+00E9, which is C3 A9 in UTF-8.
    EXPECT_EQ(properties["name"].toString().toStdString(), "Caf\xc3\xa9, \"Inn\"");
    EXPECT_EQ(properties["group"].toString(), "Towns");
    EXPECT_EQ(properties["defname"].toString(), "a_inn");
    // FLAGS is read as hexadecimal despite its leading zero: 04001 is 0x4001, or 16385, and not
    // the octal 2049. The CSV keeps the digits as text, while GeoJSON gives a number.
    EXPECT_EQ(properties["flags"].toInt(), 0x4001);
    EXPECT_EQ(properties["class"].toInt(), 3);
    QJsonObject geometry = inn["geometry"].toObject();
    EXPECT_EQ(geometry["type"].toString(), "MultiPolygon");
    // Each RECT becomes a polygon of its own with one ring, closed by repeating the first corner.
    // The corners are the script's numbers unchanged, so 200 stays 200 and is not widened by a
    // cell. Printing the parsed array in compact form keeps spacing in the file out of the
    // comparison.
    EXPECT_EQ(QJsonDocument(geometry["coordinates"].toArray()).toJson(QJsonDocument::Compact).toStdString(),
              "[[[[100,100],[200,100],[200,200],[100,200],[100,100]]],"
              "[[[300,100],[310,100],[310,120],[300,120],[300,100]]]]");

    QJsonObject door = features[2].toObject();
    EXPECT_EQ(door["properties"].toObject()["type"].toString(), "teleporter");
    // QJsonObject keeps its keys sorted, so "coordinates" comes before "type" here whatever their
    // order in the file.
    EXPECT_EQ(QJsonDocument(door["geometry"].toObject()).toJson(QJsonDocument::Compact).toStdString(),
              "{\"coordinates\":[10,20],\"type\":\"Point\"}");
    EXPECT_EQ(QJsonDocument(door["properties"].toObject()["destination"].toArray())
                  .toJson(QJsonDocument::Compact)
                  .toStdString(),
              "[30,40,5]");
    // The plane after the destination's z is a property of its own, so the destination array stays
    // at x, y, z.
    EXPECT_EQ(door["properties"].toObject()["destination_plane"].toInt(), 1);
    EXPECT_EQ(features[3].toObject()["properties"].toObject()["name"].toString(), "Moonglow");
    EXPECT_EQ(features[4].toObject()["properties"].toObject()["id"].toInt(), 7);

    // An empty script is an empty collection, still valid.
    std::string empty = dir.WriteFile("empty.scp", "");
    ASSERT_EQ(RunTool({"export", empty, "--format", "geojson", "--out", dir.FilePath("empty.geojson")}).exitCode, 0);
    EXPECT_EQ(dir.ReadFile("empty.geojson"), "{\"type\": \"FeatureCollection\", \"features\": []}\n");
}

TEST(ExportCommand, GeoJsonReadsTheScriptInItsCodePage)
{
    CTempDir dir;
    std::string map = dir.WriteFile("map.scp", kScript);
    CToolResult result =
        RunTool({"export", map, "--format", "geojson", "--code-page", "852", "--out", dir.FilePath("out.geojson")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The parse error isn't asked for: text that fails to parse gives a null document, whose name
    // reads as empty and fails the check below.
    QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(dir.ReadFile("out.geojson")));
    QJsonObject inn = document.object()["features"].toArray()[0].toObject()["properties"].toObject();
    EXPECT_EQ(inn["name"].toString().toStdString(), "Caf\xc3\x9a, \"Inn\"") << "0xE9 is U with acute in 852";
}

TEST(ExportCommand, RefusalsLeaveTheTargetAsItWas)
{
    CTempDir dir;
    std::string map = dir.WriteFile("map.scp", kScript);
    std::string out = dir.WriteFile("out.csv", "old");
    // Code 2 stands for arguments refused as such: missing, unknown, repeated or empty. Code 1
    // stands for well-formed arguments whose files fail: a script that is absent, an output folder
    // that doesn't exist, or a folder given as the output file.
    const std::vector<std::pair<std::vector<std::string>, int>> cases = {
        {{"export"}, 2},
        {{"export", map, "--out", out}, 2},
        {{"export", map, "--format", "csv"}, 2},
        {{"export", map, "--format", "kml", "--out", out}, 2},
        {{"export", map, "--format", "csv", "--out", ""}, 2},
        {{"export", map, map, "--format", "csv", "--out", out}, 2},
        {{"export", map, "--format", "csv", "--out", out, "--all"}, 2},
        {{"export", map, "--format", "csv", "--out", out, "--code-page", "437"}, 2},
        {{"export", dir.FilePath("absent.scp"), "--format", "csv", "--out", out}, 1},
        {{"export", map, "--format", "csv", "--out", dir.FilePath("no/such/folder/out.csv")}, 1},
        {{"export", map, "--format", "csv", "--out", dir.GetPath()}, 1},
    };
    for (const auto& [args, code] : cases) {
        CToolResult result = RunTool(args);
        EXPECT_EQ(result.exitCode, code) << args.back();
        EXPECT_NE(result.err.find("export: "), std::string::npos) << args.back() << ": " << result.err;
        // All cases share this one file, so it is read after each run; once a case overwrites it,
        // the later ones fail too, and the first failure names the culprit.
        EXPECT_EQ(dir.ReadFile("out.csv"), "old") << args.back();
    }
}
