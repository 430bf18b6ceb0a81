/*
 * Turns the finished demo world into two texts and puts a text on disk. MapScript and WorldScript
 * walk the lists of the world held by reference and append line by line to a local string, so the
 * world must outlive the object and be filled before either is called. The big variant adds a grid
 * of regions and teleporters that goes around those the world already has. WriteTextFile is
 * static, needs no world, and reports failure through its result and the error text.
 */
#include "demo/demoscripts.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace {

// GCC takes no attribute at this place on a definition, hence the separate prototype. It lets the
// compiler check the arguments, from parameter 3 on, against the format in parameter 2.
void Line(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void Line(std::string& out, const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would have had, or a negative value on an error,
    // so the count is held to 0 to 1023. A line of 1,500 characters is cut to its first 1023 and
    // still gets its line end.
    out.append(buffer, size_t(std::min(std::max(length, 0), int(sizeof buffer) - 1)));
    out += "\r\n";
}

// The rectangles of a region as one text, to tell regions with the same rectangles apart.
std::string RectsKey(const std::vector<CDemoRect>& rects)
{
    // The order of the rectangles counts: the same two rectangles listed the other way round give
    // another key. One rectangle gives a text such as "3,3,29,29;".
    std::string key;
    for (const CDemoRect& r : rects)
        key += std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom) + ";";
    return key;
}

std::string PointText(const CDemoPoint& p)
{
    // Three ints of up to 11 characters, two commas and the final zero need 36 bytes at most. A z
    // of 0 is left out: {100, 200, 0} gives "100,200" and {100, 200, 5} gives "100,200,5".
    char buffer[48];
    if (p.z != 0)
        std::snprintf(buffer, sizeof buffer, "%d,%d,%d", p.x, p.y, p.z);
    else
        std::snprintf(buffer, sizeof buffer, "%d,%d", p.x, p.y);
    return buffer;
}

void WriteRegion(std::string& out, const CDemoRegion& region)
{
    out += "\r\n";
    Line(out, "[%s %s]", region.room ? "ROOM" : "AREA", region.name.c_str());
    // Zero means no icon here, as an empty text means no DEFNAME or GROUP below; such lines are
    // left out rather than written empty.
    if (region.classIcon)
        Line(out, "CLASS=%d", region.classIcon);
    for (const CDemoRect& r : region.rects)
        Line(out, "RECT=%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
    Line(out, "P=%s", PointText(region.point).c_str());
    if (!region.defname.empty())
        Line(out, "DEFNAME=%s", region.defname.c_str());
    if (!region.group.empty())
        Line(out, "GROUP=%s", region.group.c_str());
    for (const auto& [key, value] : region.keys)
        Line(out, "%s=%s", key.c_str(), value.c_str());
}

} // namespace

std::string CDemoScripts::MapScript(bool big) const
{
    std::string out;
    Line(out, "// Map script of the TalmorMap demo world.");
    Line(out, "// Towns with their houses and shops, the dungeons in the east, the moongates,");
    Line(out, "// the teleporters between the surface and the caves, and the named places.");
    for (const CDemoRegion& region : m_world.regions)
        WriteRegion(out, region);

    out += "\r\n";
    Line(out, "[MOONGATES]");
    for (const CDemoNamedPoint& gate : m_world.moongates)
        Line(out, "%s=%s", PointText(gate.point).c_str(), gate.name.c_str());

    out += "\r\n";
    Line(out, "[TELEPORTERS]");
    Line(out, "// source=destination=name");
    for (const CDemoTeleport& teleport : m_world.teleports)
        Line(out, "%s=%s=%s", PointText(teleport.from).c_str(), PointText(teleport.to).c_str(),
             teleport.name.c_str());

    // Location numbers follow the order of the list from 1, so inserting a location renumbers
    // those after it.
    int id = 1;
    for (const CDemoNamedPoint& location : m_world.locations) {
        out += "\r\n";
        Line(out, "[LOCATION %d]", id++);
        Line(out, "POINT=%s", PointText(location.point).c_str());
        Line(out, "DESCRIPTION=%s", location.name.c_str());
        Line(out, "CATEGORY=%s", location.category.c_str());
    }

    // Sections of the server's own that the map keeps as they are.
    out += "\r\n";
    Line(out, "[SPEECH guard_talk]");
    Line(out, "ON=*hail*");
    Line(out, "    SAY Well met, traveller. Keep the peace within these walls.");
    Line(out, "ON=*help*");
    Line(out, "    SAY Shout 'guards' if thou art in danger.");
    out += "\r\n";
    Line(out, "[FUNCTION f_demo_welcome]");
    Line(out, "SRC.SYSMESSAGE Welcome to the Talmor demo world!");
    Line(out, "IF (<SRC.REGION.NAME> == Talmor)");
    Line(out, "    SRC.SYSMESSAGE The capital greets thee.");
    Line(out, "ENDIF");
    Line(out, "RETURN 1");
    out += "\r\n";
    Line(out, "[DEFNAMES demo_places]");
    // front() on an empty list is undefined, so the line is dropped when the world has no
    // moongate.
    if (!m_world.moongates.empty())
        Line(out, "first_moongate %s", PointText(m_world.moongates.front().point).c_str());
    // Fixed text: it repeats the seed CDemoTowns gives its random source but is not tied to it, so
    // a change of one needs a change of the other.
    Line(out, "demo_world_seed 0x70E45");
    out += "\r\n";
    Line(out, "[EVENTS e_town]");
    Line(out, "ON=@Enter");
    Line(out, "    SRC.SYSMESSAGE You enter a town.");

    // The grid has to go in before the [EOF] section that closes the text.
    if (big)
        AppendBigGrid(out);
    out += "\r\n";
    Line(out, "[EOF]");
    return out;
}

void CDemoScripts::AppendBigGrid(std::string& out) const
{
    // Regions on a grid of 32-cell squares, none with the rectangles of another; every seventh
    // has a second rectangle. Teleporters on a grid of their own, on cells no other teleporter uses.
    std::set<std::string> taken;
    // Starts with the rectangles of the world's own regions. The plots differ from one another by
    // position, so only one of these can make the grid skip a plot.
    for (const CDemoRegion& region : m_world.regions)
        taken.insert(RectsKey(region.rects));
    // Sources are compared by x and y alone; teleporters at different heights of one cell count as
    // the same.
    std::set<std::pair<int, int>> sources;
    for (const CDemoTeleport& teleport : m_world.teleports)
        sources.insert({teleport.from.x, teleport.from.y});

    for (int gy = 0; gy < DEMO_HEIGHT / 32; ++gy) {
        for (int gx = 0; gx < DEMO_WIDTH / 32; ++gx) {
            CDemoRegion plot;
            plot.room = (gx + gy) % 2 == 0;
            plot.name = "Plot " + std::to_string(gx) + "." + std::to_string(gy);
            // Plot 1.0 covers {35, 3, 61, 29}. With right and bottom exclusive it is 26 cells wide
            // and leaves 6 free cells before the next plot.
            plot.rects.push_back({gx * 32 + 3, gy * 32 + 3, gx * 32 + 29, gy * 32 + 29});
            if ((gx * 131 + gy) % 7 == 0)
                plot.rects.push_back({gx * 32 + 29, gy * 32 + 10, gx * 32 + 31, gy * 32 + 20});
            if (!taken.insert(RectsKey(plot.rects)).second)
                continue;
            plot.point = {gx * 32 + 16, gy * 32 + 16, 0};
            plot.classIcon = (gx + gy) % 52;
            plot.group = "Plots row " + std::to_string(gy);
            if (gx % 5 == 0)
                plot.defname = "plot_" + std::to_string(gx) + "_" + std::to_string(gy);
            if (gx % 3 == 0)
                plot.keys.push_back({"TAG.OWNER", "owner " + std::to_string(gx * 1000 + gy)});
            if (gy % 4 == 0)
                plot.keys.push_back({"GUARDED", "1"});
            WriteRegion(out, plot);
        }
    }
    out += "\r\n";
    Line(out, "[TELEPORTERS]");
    for (int j = 0; 3 + j * 10 < DEMO_HEIGHT; ++j) {
        for (int i = 0; 2 + i * 24 < DEMO_WIDTH; ++i) {
            // For i = 1, j = 2 the source is 26,23 and the target 38,28 at height 3. Near the east
            // and south edges the target is held on the last cell of the map.
            int x = 2 + i * 24, y = 3 + j * 10;
            if (sources.count({x, y}))
                continue;
            Line(out, "%d,%d=%d,%d,%d=Grid %d.%d", x, y, std::min(x + 12, DEMO_WIDTH - 1),
                 std::min(y + 5, DEMO_HEIGHT - 1), (i + j) % 40, i, j);
        }
    }
}

std::string CDemoScripts::WorldScript() const
{
    std::string out;
    Line(out, "// World script of the TalmorMap demo world: shopkeepers and their strongboxes,");
    Line(out, "// town guards, wild animals and the monsters and treasure of the dungeons.");
    // The order of the list is kept, so a container added before its contents, as AddShopKeeper
    // does, is also written before them. Numbers are hexadecimal with a leading 0 and no x: 0xE43
    // becomes 0e43.
    for (const CDemoObject& object : m_world.objects) {
        out += "\r\n";
        Line(out, "[%s 0%x]", object.character ? "WORLDCHAR" : "WORLDITEM", unsigned(object.objectId));
        Line(out, "SERIAL=0%x", unsigned(object.serial));
        if (!object.name.empty())
            Line(out, "NAME=%s", object.name.c_str());
        if (object.colour)
            Line(out, "COLOR=0%x", unsigned(object.colour));
        if (object.container)
            Line(out, "CONT=0%x", unsigned(object.container));
        Line(out, "P=%s", PointText(object.point).c_str());
    }
    out += "\r\n";
    Line(out, "[EOF]");
    return out;
}

bool CDemoScripts::WriteTextFile(const std::string& path, const std::string& text, std::string& error)
{
    std::string temporary = path + ".tmp";
    // Binary mode keeps the CR LF pairs as they are on systems that translate line ends.
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = "cannot create " + temporary + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered data may fail to reach the disk only now.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        error = "cannot write " + temporary + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    // With an error_code the rename reports failure without throwing. The old target then stays
    // and the temporary file is removed.
    std::error_code failure;
    std::filesystem::rename(temporary, path, failure);
    if (failure) {
        error = "cannot rename " + temporary + " to " + path + ": " + failure.message();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
