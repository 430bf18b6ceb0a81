// The demo command as a user runs it: the files it writes, what they hold, and its refusals.
#include "toolrun.h"

#include "clientdata/mulwriter.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads a little-endian number: the bytes 01 02 00 00 give 513. Each char goes through uint8_t
// first, because a signed char of 0x80 or more would otherwise fill the higher bits with ones. The
// caller must make sure that four bytes are there.
uint32_t U32(const std::string& bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// Little-endian like U32, with two bytes that the caller must know to be there.
uint16_t U16(const std::string& bytes, size_t at)
{
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

std::string Path(const std::string& folder, const char* name)
{
    return folder + "/" + name;
}

// The client files of a demo folder, read whole.
struct CClientData
{
    // Loads the files whole, so the accessors below are plain offset arithmetic. They read the
    // base files as stored; the patches in verdata.mul are not applied to them.
    explicit CClientData(const std::string& folder)
        : map(ReadWholeFile(Path(folder, "map0.mul"))), index(ReadWholeFile(Path(folder, "staidx0.mul"))),
          statics(ReadWholeFile(Path(folder, "statics0.mul"))),
          radar(ReadWholeFile(Path(folder, "radarcol.mul"))),
          tiles(ReadWholeFile(Path(folder, "tiledata.mul"))),
          verdata(ReadWholeFile(Path(folder, "verdata.mul")))
    {
    }

    // One static with its position as a map cell, not as the cell within a block that the file
    // stores.
    struct CStatic
    {
        uint16_t tile;
        int x, y, z;
    };

    // A block record is a 4-byte header and 64 cells of 3 bytes, row by row: a 16-bit tile id,
    // then the height. Cell 10,3 lies in block 1,0 as cell 3 * 8 + 2 = 26, so its id starts 4 + 78
    // = 82 bytes into the record. The cell must lie on the map, since nothing here checks the
    // range.
    uint16_t Terrain(int x, int y) const
    {
        return U16(map, size_t(MulBlockNumber(x / 8, y / 8)) * MUL_MAP_RECORD_SIZE + 4 +
                            ((y & 7) * 8 + (x & 7)) * 3);
    }
    // The height is the third byte of the cell and is signed, so the byte 0xFB means -5.
    int TerrainZ(int x, int y) const
    {
        return int8_t(map[size_t(MulBlockNumber(x / 8, y / 8)) * MUL_MAP_RECORD_SIZE + 4 +
                          ((y & 7) * 8 + (x & 7)) * 3 + 2]);
    }
    // The raw 7-byte records of a block, found through its 12-byte index entry, which starts with
    // offset and length. A block without statics gives an empty string, so callers can loop over
    // the result without a check of their own.
    std::string BlockStatics(int n) const
    {
        uint32_t offset = U32(index, size_t(n) * 12), length = U32(index, size_t(n) * 12 + 4);
        if (offset == MUL_NO_DATA || length == 0)
            return "";
        return statics.substr(offset, length);
    }
    // The statics standing on one cell, in stored order.
    std::vector<CStatic> StaticsAt(int x, int y) const
    {
        std::vector<CStatic> result;
        std::string records = BlockStatics(MulBlockNumber(x / 8, y / 8));
        // A record holds the tile id in bytes 0 and 1, the cell within the block in bytes 2 and 3,
        // and the signed height in byte 4. The loop condition leaves out a cut record at the end.
        for (size_t at = 0; at + 7 <= records.size(); at += 7) {
            if (uint8_t(records[at + 2]) == (x & 7) && uint8_t(records[at + 3]) == (y & 7))
                result.push_back({U16(records, at), x, y, int8_t(records[at + 4])});
        }
        return result;
    }
    // Land records are 26 bytes in groups of 32, each group behind a 4-byte header, with the name
    // 6 bytes into the record. Id 33 is in the second group: 33 * 26 + 4 + 4 + 6 = 872.
    std::string LandName(int id) const { return Name(tiles, size_t(id) * 26 + (id / 32) * 4 + 4 + 6); }
    // Item groups follow the land section in the same pattern, with records of 37 bytes and the
    // name 17 bytes in. Id 33 is found 4 + 4 + 33 * 37 + 17 = 1246 bytes after the land section.
    std::string ItemName(int id) const
    {
        return Name(tiles, MUL_LAND_SECTION_SIZE + 4 + size_t(id / 32) * 4 + size_t(id) * 37 + 17);
    }
    // The field is 20 bytes wide and padded with zeros. A name that fills it has no zero, and then
    // the 20 bytes are kept as they are.
    static std::string Name(const std::string& bytes, size_t at)
    {
        std::string name = bytes.substr(at, 20);
        return name.substr(0, name.find('\0'));
    }
    // One 16-bit colour per entry. Terrain ids index the table directly; item ids need 0x4000
    // added by the caller.
    uint16_t Radar(int index) const { return U16(radar, size_t(index) * 2); }

    std::string map, index, statics, radar, tiles, verdata;
};

// A script as sections of lines (comments and line ends removed).
struct CSection
{
    std::string name;
    std::string args;
    std::vector<std::string> lines;

    // The values of a key in script order, empty if the key is missing. The '=' must follow the
    // key directly, so "P" does not pick up a "POINT=" line. The comparison is case-sensitive.
    std::vector<std::string> Values(const std::string& key) const
    {
        std::vector<std::string> values;
        for (const std::string& line : lines) {
            if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == '=')
                values.push_back(line.substr(key.size() + 1));
        }
        return values;
    }
};

// Keeps [EOF] as a section of its own, which lets the tests check that it comes last. Lines before
// the first header belong to no section and are dropped.
std::vector<CSection> ParseScript(const std::string& text)
{
    std::vector<CSection> sections;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The comment goes first and the blanks after it, because cutting "P=1,2 // gate" leaves a
        // blank at the end that would become part of the value.
        size_t comment = line.find("//");
        if (comment != std::string::npos)
            line.erase(comment);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line.empty())
            continue;
        if (line[0] == '[') {
            std::string header = line.substr(1, line.find(']') - 1);
            // The first space ends the name, so "[AREA Old Mill]" gives AREA with the argument
            // "Old Mill".
            size_t space = header.find(' ');
            sections.push_back(
                {header.substr(0, space), space == std::string::npos ? "" : header.substr(space + 1), {}});
        } else if (!sections.empty()) {
            sections.back().lines.push_back(line);
        }
    }
    return sections;
}

// Splits at commas: "5,5,9" gives three numbers and an empty text gives none. A part that is no
// number counts as 0 through atoi, so callers judge the size and the ranges themselves.
std::vector<int> Numbers(const std::string& text)
{
    std::vector<int> numbers;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
        numbers.push_back(std::atoi(part.c_str()));
    return numbers;
}

// True if each line feed has a carriage return before it and the text ends with a line feed. An
// empty text fails, so a script that was not written cannot pass.
bool OnlyCrLfLineEnds(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    }
    return !text.empty() && text.back() == '\n';
}

// What the map script of a folder says about regions and teleporters, checked as the loader
// would check them: teleporter ends on the map (column and row 0 refused), no two teleporters on
// one cell, region rectangles on the map and no two regions with the same rectangles.
struct CMapScriptCensus
{
    // Takes sections from ParseScript and collects faults as text instead of failing at once, so a
    // test can make one check per list and print the first entry.
    explicit CMapScriptCensus(const std::vector<CSection>& sections)
    {
        // Keyed by column and row without the height, so two teleporters that start on one cell
        // clash even at different heights.
        std::set<std::pair<int, int>> sources;
        std::set<std::vector<int>> rectSets;
        for (const CSection& section : sections) {
            if (section.name == "AREA" || section.name == "ROOM") {
                ++regions;
                std::vector<int> rects;
                for (const std::string& text : section.Values("RECT")) {
                    std::vector<int> r = Numbers(text);
                    // Right and bottom edges are exclusive, which is why 6144 and 4096, the map's
                    // width and height, are still allowed. A rectangle without width or height is
                    // refused.
                    if (r.size() != 4 || r[0] < 0 || r[1] < 0 || r[2] > 6144 || r[3] > 4096 || r[0] >= r[2] ||
                        r[1] >= r[3])
                        badRegions.push_back(section.args + " RECT=" + text);
                    rects.insert(rects.end(), r.begin(), r.end());
                }
                if (rects.empty())
                    badRegions.push_back(section.args + " without RECT");
                // The rectangles are compared as one list in the order written. Two regions that
                // share one rectangle but differ in another are therefore no repeat.
                if (!rectSets.insert(rects).second)
                    badRegions.push_back(section.args + " repeats the rectangles of another region");
            } else if (section.name == "TELEPORTERS") {
                for (const std::string& line : section.lines) {
                    ++teleports;
                    // A line reads from=to=description, so two '=' are needed. In
                    // "10,20=30,40=Cave" they stand at 5 and 11, which gives "10,20" and "30,40"
                    // as the two ends.
                    size_t first = line.find('='), second = line.find('=', first + 1);
                    if (first == std::string::npos || second == std::string::npos) {
                        badTeleports.push_back(line);
                        continue;
                    }
                    std::vector<int> from = Numbers(line.substr(0, first));
                    std::vector<int> to = Numbers(line.substr(first + 1, second - first - 1));
                    // The height may be left out; if given, it must lie within -126 to 126.
                    auto valid = [](const std::vector<int>& p) {
                        return p.size() >= 2 && p[0] >= 1 && p[0] <= 6143 && p[1] >= 1 && p[1] <= 4095 &&
                               (p.size() < 3 || (p[2] >= -126 && p[2] <= 126));
                    };
                    // The order matters: insert runs after both ends have proved valid, so a line
                    // with a bad end does not claim its cell and make a later good line look like
                    // a repeat.
                    if (!valid(from) || !valid(to) || !sources.insert({from[0], from[1]}).second)
                        badTeleports.push_back(line);
                }
            }
        }
    }

    int regions = 0;
    // Counts bad lines too, so a minimum on this number says something about usable teleporters
    // only together with an empty badTeleports.
    int teleports = 0;
    std::vector<std::string> badRegions;
    std::vector<std::string> badTeleports;
};

TEST(DemoCommand, RefusesBadArgumentsWithOneLineAndExitCode2)
{
    CTempDir temp;
    // A plain file where a folder is needed makes two of the cases fail at the file system rather
    // than at the arguments.
    std::string notAFolder = temp.WriteFile("plain.txt", "x");
    struct CCase
    {
        const char* what;
        std::vector<std::string> args;
    };
    const CCase cases[] = {
        {"no folder", {"demo"}},
        {"only an option", {"demo", "--big"}},
        {"unknown option", {"demo", temp.FilePath("a"), "--small"}},
        {"two folders", {"demo", temp.FilePath("a"), temp.FilePath("b")}},
        {"folder below a plain file", {"demo", notAFolder + "/world"}},
        {"a plain file as the folder", {"demo", notAFolder}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        CToolResult result = RunTool(c.args);
        EXPECT_EQ(result.exitCode, 2);
        // One line feed means one message: neither a usage text of several lines nor a second
        // error may follow.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        // The cases with an unknown option and with two folders name "a" as a usable target, so
        // this shows that the arguments are refused before the map is written there.
        EXPECT_FALSE(temp.FileExists("a/map0.mul"));
    }
}

TEST(DemoCommand, ToolWithoutKnownCommandPrintsUsageAndExits2)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"frobnicate", "x"}}) {
        CToolResult result = RunTool(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find("demo DIR"), std::string::npos) << result.err;
    }
}

TEST(DemoWorld, ClientFilesHaveTheSizesAndLayoutOfTheirFormats)
{
    CClientData data(SharedDemoFolder());
    // The map has 768 by 512 blocks, or 393216. With 196 bytes a block that is 77070336 for the
    // map, and with 12 bytes an entry 4718592 for the index. The colour table has 32768 entries of
    // 2 bytes. The tile data has 512 land groups of 836 bytes and 512 item groups of 1188.
    EXPECT_EQ(data.map.size(), 77070336u);
    EXPECT_EQ(data.index.size(), 4718592u);
    EXPECT_EQ(data.radar.size(), 65536u);
    EXPECT_EQ(data.tiles.size(), 1036288u);
    // Index entries point inside statics0.mul, whole records, blocks one after another.
    uint64_t expectedOffset = 0;
    // Faults are counted and checked once after the loop, so a broken file gives one failure
    // instead of one for each of its blocks.
    int badEntries = 0, badCells = 0;
    for (int n = 0; n < MUL_BLOCK_COUNT; ++n) {
        uint32_t offset = U32(data.index, size_t(n) * 12), length = U32(data.index, size_t(n) * 12 + 4);
        if (offset == MUL_NO_DATA) {
            badEntries += length != 0;
            continue;
        }
        // Each entry must start where the one before it ended, which rules out gaps and overlaps.
        // An entry that has an offset must also have at least one record.
        badEntries += offset != expectedOffset || length == 0 || length % 7 != 0 ||
                      offset + length > data.statics.size();
        // Also bounded by the file size, because an entry already counted as bad may point past
        // the end.
        for (uint32_t at = offset; at + 7 <= offset + length && at + 7 <= data.statics.size(); at += 7)
            badCells += uint8_t(data.statics[at + 2]) > 7 || uint8_t(data.statics[at + 3]) > 7;
        // Goes on from the entry as found, so one misplaced block is not counted again for each
        // block after it. At the end this must equal the file size, or there are bytes that no
        // block owns.
        expectedOffset = uint64_t(offset) + length;
    }
    EXPECT_EQ(badEntries, 0);
    EXPECT_EQ(badCells, 0);
    EXPECT_EQ(expectedOffset, data.statics.size());
    // verdata.mul: a count, the entries, and data that lies inside the file.
    ASSERT_GE(data.verdata.size(), 4u);
    uint32_t count = U32(data.verdata, 0);
    // The entries must fit into the file before the loop reads them. Each takes 20 bytes, with the
    // offset at 8 and the length at 12.
    ASSERT_GE(data.verdata.size(), 4 + size_t(count) * 20);
    for (uint32_t k = 0; k < count; ++k)
        EXPECT_LE(uint64_t(U32(data.verdata, 4 + k * 20 + 8)) + U32(data.verdata, 4 + k * 20 + 12),
                  data.verdata.size());
}

TEST(DemoWorld, EveryTileInUseHasANameAndAColour)
{
    CClientData data(SharedDemoFolder());
    // Ids are 16 bits wide, so 65536 flags cover whatever the files hold. Marking first and
    // looking up names later costs one lookup per id instead of one for each of some 25 million
    // cells.
    std::vector<bool> terrainSeen(65536), itemSeen(65536);
    for (int n = 0; n < MUL_BLOCK_COUNT; ++n) {
        for (int cell = 0; cell < 64; ++cell)
            terrainSeen[U16(data.map, size_t(n) * MUL_MAP_RECORD_SIZE + 4 + cell * 3)] = true;
    }
    for (size_t at = 0; at + 7 <= data.statics.size(); at += 7)
        itemSeen[U16(data.statics, at)] = true;
    std::set<int> terrain, items;
    for (int id = 0; id < 65536; ++id) {
        if (terrainSeen[id])
            terrain.insert(id);
        if (itemSeen[id])
            items.insert(id);
    }
    EXPECT_GT(terrain.size(), 100u);
    EXPECT_GT(items.size(), 60u);
    for (int id : terrain) {
        SCOPED_TRACE("terrain " + std::to_string(id));
        EXPECT_FALSE(data.LandName(id).empty());
        // Void is the one terrain that may have colour 0, the black of entry 0.
        if (data.LandName(id) != "void")
            EXPECT_NE(data.Radar(id), 0);
    }
    for (int id : items) {
        SCOPED_TRACE("item " + std::to_string(id));
        EXPECT_FALSE(data.ItemName(id).empty());
        EXPECT_NE(data.Radar(0x4000 + id), 0);
    }
    // Nothing seen is drawn with entry 0, which must be black.
    EXPECT_EQ(data.Radar(0), 0);
}

TEST(DemoWorld, HasSeasLandMountainsForestsTownsAndDungeons)
{
    CClientData data(SharedDemoFolder());
    // Counted by terrain id first (the names are looked up once per id).
    std::vector<int> cellsById(65536), eastById(65536), highestById(65536, -128);
    // Samples every second column and row, a quarter of the cells. The limits for terrain below
    // are therefore in sampled cells: more than 500 here stands for roughly 2000 on the map.
    for (int y = 0; y < 4096; y += 2) {
        for (int x = 0; x < 6144; x += 2) {
            uint16_t id = data.Terrain(x, y);
            ++cellsById[id];
            if (x >= 5120)
                ++eastById[id];
            highestById[id] = std::max(highestById[id], data.TerrainZ(x, y));
        }
    }
    std::map<std::string, int> cellsByName, eastNames;
    int highestMountain = -128;
    for (int id = 0; id < 65536; ++id) {
        // Skipping unused ids also keeps the name lookup away from ids beyond the land table.
        if (!cellsById[id])
            continue;
        std::string name = data.LandName(id);
        // Several ids can share one name, so the counts are added up by name.
        cellsByName[name] += cellsById[id];
        eastNames[name] += eastById[id];
        if (name == "mountain" || name == "snow")
            highestMountain = std::max(highestMountain, highestById[id]);
    }
    for (const char* name :
         {"deep water", "water", "shallow water", "sand", "grass", "forest floor", "mountain", "cobblestones",
          "dirt road", "cave floor", "dungeon floor", "void"}) {
        SCOPED_TRACE(name);
        // A name that was never seen is created here with the count 0 and fails the check.
        EXPECT_GT(cellsByName[name], 500);
    }
    EXPECT_GE(highestMountain, 90);
    // The east is the underworld: no sea and no grass there.
    EXPECT_EQ(eastNames["deep water"] + eastNames["grass"], 0);
    EXPECT_GT(eastNames["void"], 0);

    std::vector<int> staticsById(65536);
    // Unlike the terrain, the statics are counted in full.
    for (size_t at = 0; at + 7 <= data.statics.size(); at += 7)
        ++staticsById[U16(data.statics, at)];
    std::map<std::string, int> staticsByName;
    for (int id = 0; id < 65536; ++id)
        if (staticsById[id])
            staticsByName[data.ItemName(id)] += staticsById[id];
    EXPECT_GT(staticsByName["oak tree"] + staticsByName["pine tree"] + staticsByName["birch tree"], 100000);
    for (const char* name : {"stone wall", "wooden wall", "red roof tiles", "wooden bridge", "stone bridge",
                             "dungeon wall", "fountain", "moongate"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(staticsByName[name], 0);
    }
}

TEST(DemoWorld, ShopsShowTheirRoomsWhenTheRoofIsClippedAway)
{
    std::string folder = SharedDemoFolder();
    CClientData data(folder);
    std::vector<CSection> sections = ParseScript(ReadWholeFile(Path(folder, "talmormap.scp")));
    int shops = 0;
    // Tells what a viewer would see on a cell when things above the clip height are hidden. Both
    // the shop checks below use it, once without and once with the roof clipped.
    auto visible = [&](int x, int y, int clip) {
        // The highest static at or below the clip, as the map is drawn; "" for the terrain.
        std::string name;
        // Terrain above the clip is hidden like a static, and the search then starts below the
        // lowest useful height.
        int height = data.TerrainZ(x, y) <= clip ? data.TerrainZ(x, y) : -127;
        for (const CClientData::CStatic& s : data.StaticsAt(x, y)) {
            // With >= a static at the height of the terrain covers it, and of two statics at one
            // height the later one in the file wins.
            if (s.z >= height && s.z <= clip) {
                height = s.z;
                name = data.ItemName(s.tile);
            }
        }
        return name;
    };
    for (const CSection& section : sections) {
        // A shop is recognised by its TAG.VENDOR line; other rooms are passed over.
        if (section.name != "ROOM" || section.Values("TAG.VENDOR").empty())
            continue;
        SCOPED_TRACE(section.args);
        ++shops;
        std::vector<int> r = Numbers(section.Values("RECT").at(0));
        // The terrain at the first corner stands for the floor of the whole room, and the clip for
        // the inside view is 10 above it.
        int floor = data.TerrainZ(r[0], r[1]);
        int walls = 0, openings = 0;
        for (int y = r[1]; y < r[3]; ++y) {
            for (int x = r[0]; x < r[2]; ++x) {
                // 127 is the greatest height a signed byte can hold, so nothing is clipped and the
                // roof must be on top.
                std::string top = visible(x, y, 127);
                EXPECT_NE(top.find("roof"), std::string::npos) << top << " at " << x << "," << y;
                std::string below = visible(x, y, floor + 10);
                EXPECT_EQ(below.find("roof"), std::string::npos) << below << " at " << x << "," << y;
                EXPECT_FALSE(below.empty()) << "bare ground at " << x << "," << y;
                bool edge = x == r[0] || y == r[1] || x == r[2] - 1 || y == r[3] - 1;
                if (edge && below.find("wall") != std::string::npos)
                    ++walls;
                if (edge && (below == "wooden door" || below == "window"))
                    ++openings;
            }
        }
        // More than about half of the border must be wall. A room of 10 by 8 has 32 border cells
        // and needs at least 19 walls, which leaves space for doors and windows.
        EXPECT_GT(walls, (r[2] - r[0]) + (r[3] - r[1]));
        EXPECT_GT(openings, 0);
    }
    EXPECT_GE(shops, 30);
}

TEST(DemoWorld, FirstWindowShowsAHarbourTownOnAWoodedHillyCoast)
{
    // The program opens at cell 0,0 with one cell a pixel: about this much of the map shows first.
    const int width = 1100, height = 550;
    std::string folder = SharedDemoFolder();
    CClientData data(folder);
    std::map<std::string, int> terrain, statics;
    int highest = -128, inlandWater = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::string name = data.LandName(data.Terrain(x, y));
            ++terrain[name];
            highest = std::max(highest, data.TerrainZ(x, y));
            // The sea lies at -5; rivers and lakes lie above it.
            inlandWater += name.find("water") != std::string::npos && data.TerrainZ(x, y) > -5;
        }
    }
    // Walks whole blocks, 138 by 69 of them, so statics up to 1103,551 are counted, slightly
    // beyond the window.
    for (int bx = 0; bx * 8 < width; ++bx) {
        for (int by = 0; by * 8 < height; ++by) {
            std::string records = data.BlockStatics(MulBlockNumber(bx, by));
            for (size_t at = 0; at + 7 <= records.size(); at += 7)
                ++statics[data.ItemName(U16(records, at))];
        }
    }
    int land = terrain["grass"] + terrain["forest floor"] + terrain["sand"];
    int sea = terrain["deep water"] + terrain["water"] + terrain["shallow water"];
    // The window has 605000 cells, so land must cover more than 151250 of them and sea more than
    // 75625.
    EXPECT_GT(land, width * height / 4);
    EXPECT_GT(sea, width * height / 8);
    EXPECT_GT(terrain["forest floor"], 10000);
    EXPECT_GT(terrain["cobblestones"], 1000);
    EXPECT_GT(terrain["dirt road"], 100);
    EXPECT_GT(inlandWater, 1000);
    EXPECT_GE(highest, 50);
    EXPECT_GT(statics["dock planks"], 200);
    EXPECT_GT(statics["stone bridge"] + statics["wooden bridge"], 0);
    EXPECT_GT(statics["oak tree"] + statics["birch tree"] + statics["pine tree"], 5000);
    EXPECT_GT(statics["red roof tiles"] + statics["slate roof"] + statics["thatch roof"], 0);
    // And the town there is in the map script.
    int towns = 0;
    for (const CSection& section : ParseScript(ReadWholeFile(Path(folder, "talmormap.scp")))) {
        if (section.name != "AREA" || section.Values("GROUP") != std::vector<std::string>{"Towns"})
            continue;
        std::vector<int> r = Numbers(section.Values("RECT").at(0));
        // The rectangle's right and bottom edges are exclusive, so a town that ends exactly at the
        // window's edge still counts as inside.
        towns += r[2] <= width && r[3] <= height;
    }
    EXPECT_EQ(towns, 1);
}

TEST(DemoWorld, PrintedTownsHaveTheirAreaMoongateAndLocationInTheMapScript)
{
    std::string folder = SharedDemoFolder();
    std::vector<CSection> sections = ParseScript(ReadWholeFile(Path(folder, "talmormap.scp")));
    // Collected from the script first and then compared with the towns the tool printed, so that
    // the two accounts of the same world are checked against each other.
    std::map<std::string, std::string> areaPoints, locationPoints, locationCategories;
    std::set<std::string> moongateRooms, moongates;
    for (const CSection& section : sections) {
        if (section.name == "AREA" && section.Values("GROUP") == std::vector<std::string>{"Towns"})
            areaPoints[section.args] = section.Values("P").at(0);
        else if (section.name == "ROOM" && section.Values("GROUP") == std::vector<std::string>{"Moongates"})
            moongateRooms.insert(section.args);
        else if (section.name == "LOCATION")
            for (const std::string& description : section.Values("DESCRIPTION")) {
                locationPoints[description] = section.Values("POINT").at(0);
                locationCategories[description] = section.Values("CATEGORY").at(0);
            }
        else if (section.name == "MOONGATES")
            for (const std::string& line : section.lines)
                moongates.insert(line.substr(line.find('=') + 1));
    }
    // "  town NAME at X,Y,Z (N buildings)"
    std::istringstream printed(ReadWholeFile(Path(folder, kDemoOutputName)));
    std::set<std::string> names;
    std::string line;
    while (std::getline(printed, line)) {
        // rfind with position 0 tests for the prefix without searching the rest of the line.
        if (line.rfind("  town ", 0) != 0)
            continue;
        size_t at = line.find(" at "), open = line.find(" (");
        ASSERT_NE(at, std::string::npos) << line;
        // In "  town Ash at 10,20,0 (5 buildings)" the name starts at 7 and " at " stands at 10,
        // which gives "Ash". The point starts at 14 and ends before " (" at 21.
        std::string name = line.substr(7, at - 7), point = line.substr(at + 4, open - at - 4);
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "two towns of one name";
        // A town missing from the script gives an empty string here and fails, since the printed
        // point has text.
        EXPECT_EQ(areaPoints[name], point);
        EXPECT_EQ(locationPoints[name + " town centre"], point);
        EXPECT_EQ(locationCategories[name + " town centre"], "Towns");
        EXPECT_TRUE(moongateRooms.count(name + " Moongate"));
        EXPECT_TRUE(moongates.count(name + " Moongate"));
    }
    EXPECT_GE(names.size(), 10u);
    // The loop shows that printed towns are in the script; equal sizes show that the script has no
    // town area that was not printed.
    EXPECT_EQ(areaPoints.size(), names.size());
    int townLocations = 0;
    for (const auto& [description, category] : locationCategories)
        townLocations += category == "Towns";
    EXPECT_EQ(townLocations, int(names.size())) << "only town centres are filed under Towns";
}

TEST(DemoWorld, VersionPatchesChangeMapTerrainStaticsAndTileNames)
{
    CClientData data(SharedDemoFolder());
    uint32_t count = U32(data.verdata, 0);
    std::set<uint32_t> kinds;
    for (uint32_t k = 0; k < count; ++k) {
        // An entry names the file it patches, the block within it, and the offset and length of
        // the new data in verdata.mul itself.
        uint32_t file = U32(data.verdata, 4 + k * 20), block = U32(data.verdata, 4 + k * 20 + 4);
        std::string patch =
            data.verdata.substr(U32(data.verdata, 4 + k * 20 + 8), U32(data.verdata, 4 + k * 20 + 12));
        SCOPED_TRACE("file " + std::to_string(file) + " block " + std::to_string(block));
        kinds.insert(file);
        if (file == MUL_FILE_MAP) {
            ASSERT_EQ(patch.size(), size_t(MUL_MAP_RECORD_SIZE));
            // A patch equal to the base data would change nothing, and a reader that ignored
            // verdata.mul would go unnoticed.
            EXPECT_NE(patch, data.map.substr(size_t(block) * MUL_MAP_RECORD_SIZE, MUL_MAP_RECORD_SIZE));
        } else if (file == MUL_FILE_STATICS) {
            EXPECT_EQ(patch.size() % 7, 0u);
            EXPECT_GT(patch.size(), 0u);
            // An unpatched block without statics reads as empty, so a patch that adds the first
            // statics to a block also counts as a change.
            EXPECT_NE(patch, data.BlockStatics(int(block)));
        } else if (file == MUL_FILE_TILEDATA) {
            // Tile data blocks count the 512 land groups first, so item group 0 is block 512 and
            // block 520 is item group 8.
            ASSERT_GE(block, 512u) << "an item group";
            ASSERT_EQ(patch.size(), size_t(MUL_ITEM_GROUP_SIZE));
            EXPECT_NE(patch,
                      data.tiles.substr(MUL_LAND_SECTION_SIZE + size_t(block - 512) * MUL_ITEM_GROUP_SIZE,
                                        MUL_ITEM_GROUP_SIZE));
        }
    }
    EXPECT_TRUE(kinds.count(MUL_FILE_MAP) && kinds.count(MUL_FILE_STATICS) && kinds.count(MUL_FILE_TILEDATA));
}

TEST(DemoWorld, MapScriptHoldsEveryKindOfSection)
{
    std::string text = ReadWholeFile(Path(SharedDemoFolder(), "talmormap.scp"));
    EXPECT_TRUE(OnlyCrLfLineEnds(text));
    std::vector<CSection> sections = ParseScript(text);
    std::map<std::string, int> counts;
    for (const CSection& section : sections)
        ++counts[section.name];
    for (const char* name : {"AREA", "ROOM", "MOONGATES", "TELEPORTERS", "LOCATION", "SPEECH", "FUNCTION"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(counts[name], 0);
    }
    ASSERT_FALSE(sections.empty());
    // ParseScript keeps sections behind an [EOF], so this also fails if something follows the end
    // mark.
    EXPECT_EQ(sections.back().name, "EOF");
    int grouped = 0, withClass = 0, withDefname = 0, withTags = 0, flagged = 0;
    for (const CSection& section : sections) {
        // Counts sections that have the key, however often it occurs in them; the loop below
        // counts lines instead, so a section with three tags adds three.
        grouped += !section.Values("GROUP").empty();
        withClass += !section.Values("CLASS").empty();
        withDefname += !section.Values("DEFNAME").empty();
        for (const std::string& line : section.lines) {
            withTags += line.rfind("TAG.", 0) == 0;
            flagged += line.rfind("FLAGS=", 0) == 0 || line.rfind("GUARDED=", 0) == 0 ||
                       line.rfind("UNDERGROUND=", 0) == 0;
        }
    }
    EXPECT_GT(grouped, 100);
    EXPECT_GT(withClass, 100);
    EXPECT_GT(withDefname, 20);
    EXPECT_GT(withTags, 20);
    EXPECT_GT(flagged, 5);
    CMapScriptCensus census(sections);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(census.badRegions.empty()) << census.badRegions.front();
    EXPECT_TRUE(census.badTeleports.empty()) << census.badTeleports.front();
    EXPECT_GE(census.teleports, 8);
}

TEST(DemoWorld, WorldScriptHasItemsCharactersAndItemsInContainers)
{
    std::string text = ReadWholeFile(Path(SharedDemoFolder(), "talmorworld.scp"));
    EXPECT_TRUE(OnlyCrLfLineEnds(text));
    std::vector<CSection> sections = ParseScript(text);
    ASSERT_FALSE(sections.empty());
    EXPECT_EQ(sections.back().name, "EOF");
    std::set<std::string> serials;
    // Gathered now and checked after the loop, because an item may come before its container in
    // the script.
    std::vector<std::string> containers;
    int items = 0, characters = 0;
    for (const CSection& section : sections) {
        if (section.name == "EOF")
            continue;
        ASSERT_TRUE(section.name == "WORLDITEM" || section.name == "WORLDCHAR") << section.name;
        (section.name == "WORLDITEM" ? items : characters)++;
        ASSERT_EQ(section.Values("SERIAL").size(), 1u);
        // Items and characters share one set, so a serial may not be used by one of each either.
        EXPECT_TRUE(serials.insert(section.Values("SERIAL")[0]).second) << "serial used twice";
        for (const std::string& cont : section.Values("CONT"))
            containers.push_back(cont);
        // Only keys the world loader takes, so that loading logs nothing.
        for (const std::string& line : section.lines) {
            // A line without '=' is taken whole as its key and fails the check below.
            std::string key = line.substr(0, line.find('='));
            EXPECT_TRUE(key == "SERIAL" || key == "NAME" || key == "COLOR" || key == "CONT" || key == "P")
                << line;
        }
    }
    EXPECT_GT(items, 50);
    EXPECT_GT(characters, 50);
    EXPECT_GT(containers.size(), 20u);
    // Serials are compared as text, so CONT must spell the number exactly as the container's
    // SERIAL line does.
    for (const std::string& cont : containers)
        EXPECT_TRUE(serials.count(cont)) << "container " << cont << " is not in the script";
}

// Guards against output that depends on the time, on random seeds or on the target folder. Other
// tests rely on this too, since they compare a fresh run with the shared folder.
TEST(DemoWorld, TwoRunsWriteTheSameBytes)
{
    CTempDir second;
    CToolResult result = RunTool({"demo", second.GetPath()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* name : {"map0.mul", "staidx0.mul", "statics0.mul", "radarcol.mul", "tiledata.mul",
                             "verdata.mul", "talmormap.scp", "talmorworld.scp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(HashFile(Path(SharedDemoFolder(), name)), HashFile(second.FilePath(name)));
    }
}

TEST(DemoWorld, BigMapScriptHoldsManyRegionsAndTeleportersThatAllLink)
{
    CTempDir big;
    CToolResult result = RunTool({"demo", "--big", big.GetPath()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string text = ReadWholeFile(big.FilePath("talmormap.scp"));
    EXPECT_TRUE(OnlyCrLfLineEnds(text));
    CMapScriptCensus census(ParseScript(text));
    // More than 20000 regions without a repeated set of rectangles and 100000 teleporters on cells
    // of their own: the census checks below give these minimums their meaning.
    EXPECT_GE(census.regions, 20000);
    EXPECT_GE(census.teleports, 100000);
    EXPECT_TRUE(census.badRegions.empty()) << census.badRegions.front();
    EXPECT_TRUE(census.badTeleports.empty()) << census.badTeleports.front();
    // The option changes the map script only.
    EXPECT_EQ(HashFile(big.FilePath("map0.mul")), HashFile(Path(SharedDemoFolder(), "map0.mul")));
    // The map and the world script stand for the files that must stay as they are without the
    // option.
    EXPECT_EQ(HashFile(big.FilePath("talmorworld.scp")),
              HashFile(Path(SharedDemoFolder(), "talmorworld.scp")));
}

} // namespace
