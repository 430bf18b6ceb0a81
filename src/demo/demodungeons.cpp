/*
 * Builds four underground areas in the strip east of the land and ties them to the surface. Build
 * carves or lays out each area first, which also fixes its arrival point, then looks for a mouth
 * in the mountains and links the two ends with teleporters, and last scatters monsters and chests
 * over the finished floors. The shared CDemoWorld carries all results, from terrain and statics to
 * regions, teleports and objects, and later steps read the terrain that earlier ones wrote. The
 * surface and its towns must therefore exist before Build runs.
 */
#include "demo/demodungeons.h"

#include "demo/demonoise.h"
#include "demo/demoparallel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <utility>

namespace {

// Each field has its own seed, so chambers, pools and floor heights do not follow the same pattern
// as the tunnels.
const CDemoNoise kTunnels(20011);
const CDemoNoise kChambers(20021);
const CDemoNoise kPools(20023);
const CDemoNoise kFloor(20029);

constexpr int kWallHeight = 20;

// Water and lava are left out on purpose: growths, arrival points, monsters and chests are placed
// where this returns true, so adding a kind here opens it to all of them.
bool IsFloorKind(EDemoTerrain kind)
{
    return kind == TERRAIN_CAVE_FLOOR || kind == TERRAIN_DUNGEON_FLOOR || kind == TERRAIN_OBSIDIAN ||
           kind == TERRAIN_ICE || kind == TERRAIN_SNOW || kind == TERRAIN_MUD;
}

} // namespace

// World and towns are held by reference and must outlive this object. The fixed seed makes the
// draws in Populate repeat from run to run, as long as the order of the draws stays the same.
CDemoDungeons::CDemoDungeons(CDemoWorld& world, const std::vector<CDemoTown>& towns)
    : m_world(world), m_towns(towns), m_random(0xD0D6E0)
{
}

// Needs at least one town, because the town for each dungeon is picked modulo their number.
// Carving comes before the loop since Connect reads the arrival point that carving sets, and
// Populate comes last because it searches for finished floor.
void CDemoDungeons::Build()
{
    // A margin of 60 cells separates the dungeons from the surface on one side and from the map's
    // edge on the other. The rectangles below are stacked from north to south with 120 cells
    // between them, for example 960 to 1080.
    const int left = DEMO_SURFACE_WIDTH + 60, right = DEMO_WIDTH - 60;
    m_dungeons = {
        {"Shadowdeep Caves", {left, 100, right, 960}, {}, {}},
        {"Sunken Crypt", {left, 1080, right, 1940}, {}, {}},
        {"Ember Halls", {left, 2060, right, 2920}, {}, {}},
        {"Frost Grotto", {left, 3040, right, 3960}, {}, {}},
    };
    // The last argument moves each cave to another patch of the same noise, so the three do not
    // share a shape.
    CarveCave(m_dungeons[0], ECaveStyle::Shadow, 1);
    BuildCrypt(m_dungeons[1]);
    CarveCave(m_dungeons[2], ECaveStyle::Ember, 2);
    CarveCave(m_dungeons[3], ECaveStyle::Frost, 3);

    for (size_t i = 0; i < m_dungeons.size(); ++i) {
        CDemoDungeon& dungeon = m_dungeons[i];
        // Spreads the mouths over the towns: with four towns the first dungeon opens near the
        // second town and the last one near the first. When no mouth is found the teleporters are
        // left out, but the region and location below are still registered.
        const CDemoTown& town = m_towns[(i + 1) % m_towns.size()];
        if (FindEntrance(dungeon, town.centre))
            Connect(dungeon);
        CDemoRegion area;
        area.name = dungeon.name;
        area.rects.push_back(dungeon.rect);
        area.point = dungeon.entry;
        area.classIcon = 2;
        area.group = "Dungeons";
        area.defname = "d_" + CDemoWorld::DefnameText(dungeon.name);
        area.keys = {{"UNDERGROUND", "1"}, {"RECALL", "0"}, {"MARK", "0"}, {"GATE", "0"}};
        // This index and the next one refer to positions in the m_dungeons table: 2 is the Ember
        // Halls and 3 the Frost Grotto. Reordering the table would move these keys to other
        // dungeons.
        if (i == 2)
            area.keys.push_back({"MAGICDAMAGE", "1"});
        if (i == 3)
            area.keys.push_back({"NODECAY", "1"});
        // Danger rises with the table position, from 2 for the first dungeon to 5 for the fourth.
        area.keys.push_back({"TAG.DANGER", std::to_string(int(i) + 2)});
        m_world.regions.push_back(area);
        m_world.locations.push_back({dungeon.entry, dungeon.name});
    }
    // The crypt's deepest hall leads down into the lava halls by a stair.
    if (!m_cryptHalls.empty()) {
        // BuildCrypt sorts the halls by their left edge, so the last one is the hall that begins
        // furthest east.
        const CDemoRect& deepest = m_cryptHalls.back();
        CDemoPoint stair{(deepest.left + deepest.right) / 2, deepest.top + 2, 0};
        m_world.AddStatic(stair.x, stair.y, ITEM_CAVE_ENTRANCE, 0);
        // The way down arrives six cells east of the lava halls' arrival point, and the way up
        // starts three cells further on and ends two cells south of the crypt stair. Neither
        // landing cell is itself the start of the opposite teleporter, so a traveller is not sent
        // straight back.
        CDemoPoint below = m_dungeons[2].entry;
        below.x += 6;
        m_world.teleports.push_back({stair, below, "Crypt stair down"});
        m_world.teleports.push_back(
            {{below.x + 3, below.y, below.z}, {stair.x, stair.y + 2, 0}, "Crypt stair up"});
    }
    // These calls draw from the same generator one after another, so changing a count or the order
    // moves what the later calls place.
    Populate(m_dungeons[0], {{0x1C, "a giant spider"}, {0x27, "a mongbat"}, {0x01, "an ogre"}}, 40);
    Populate(m_dungeons[1], {{0x32, "a skeleton"}, {0x03, "a zombie"}, {0x18, "a lich"}}, 60);
    Populate(m_dungeons[2], {{0x0F, "a fire elemental"}, {0x3B, "a dragon"}, {0x0A, "a daemon"}}, 40);
    Populate(m_dungeons[3], {{0x35, "a frost troll"}, {0xA1, "an ice elemental"}, {0xE1, "a white wolf"}},
             40);
}

// Works in cells local to the rectangle, indexed y * w + x, and adds r.left and r.top when it
// touches the world. Noise decides which cells are open, a flood fill keeps one hollow, and
// floors, walls, growths and the arrival point are then derived from that hollow in turn.
void CDemoDungeons::CarveCave(CDemoDungeon& dungeon, ECaveStyle style, uint32_t seed)
{
    const CDemoRect& r = dungeon.rect;
    int w = r.Width(), h = r.Height();
    // One byte per cell rather than packed bits, because several workers write to it at once and
    // neighbouring bits would share a byte.
    std::vector<uint8_t> open(size_t(w) * h, 0);
    // Shifts the sampling point in the noise; seed 2 gives offsets of 74 and 106.
    double ox = seed * 37.0, oy = seed * 53.0;
    RunInParallel(h, [&](int begin, int end) {
        // The outer eight cells stay closed whatever the noise says, which leaves room inside the
        // rectangle for the three-cell rock wall added later.
        for (int y = std::max(begin, 8); y < std::min(end, h - 8); ++y) {
            for (int x = 8; x < w - 8; ++x) {
                double px = (r.left + x) / 150.0 + ox, py = (r.top + y) / 150.0 + oy;
                double chamber = kChambers.Fractal(px * 0.7, py * 0.7, 3);
                double tunnel = kTunnels.Ridged(px, py, 3);
                // Close towards the edge so that the cave stays inside its rectangle.
                double edge = std::min({x, y, w - 1 - x, h - 1 - y}) / 60.0;
                // A lower threshold opens more ground. Sixty cells or more from the edge it is
                // 0.6, and a chamber value of 0.5 brings it down to 0.51; with no chamber, 30
                // cells from the edge, it is 0.75.
                double threshold = 0.6 - 0.18 * std::max(0.0, chamber) + 0.3 * std::max(0.0, 1.0 - edge);
                open[size_t(y) * w + x] = tunnel > threshold ? 1 : 0;
            }
        }
    });
    // Keep the largest connected hollow, so that every part of the cave can be walked to.
    std::vector<int> component(size_t(w) * h, -1);
    int best = -1, bestSize = 0;
    for (int start = 0; start < w * h; ++start) {
        if (!open[start] || component[start] >= 0)
            continue;
        // The index of a hollow's first cell serves as its id, so ids are unique without a
        // counter. Cells are marked when queued, not when taken out, which keeps a cell from
        // entering the queue twice.
        int id = start, size = 0;
        std::deque<int> queue{start};
        component[start] = id;
        while (!queue.empty()) {
            int cell = queue.front();
            queue.pop_front();
            ++size;
            int cx = cell % w, cy = cell / w;
            // Only straight steps connect cells; two hollows that touch at a corner count as
            // separate.
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (auto& step : steps) {
                int nx = cx + step[0], ny = cy + step[1];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                int next = ny * w + nx;
                if (open[next] && component[next] < 0) {
                    component[next] = id;
                    queue.push_back(next);
                }
            }
        }
        // On a tie the hollow found first in row order stays.
        if (size > bestSize) {
            bestSize = size;
            best = id;
        }
    }
    EDemoTerrain floor = style == ECaveStyle::Ember
                             ? TERRAIN_OBSIDIAN
                             : (style == ECaveStyle::Frost ? TERRAIN_ICE : TERRAIN_CAVE_FLOOR);
    RunInParallel(h, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            for (int x = 0; x < w; ++x) {
                // The smaller hollows are skipped here and so remain void, although they were open
                // in the first pass.
                if (component[size_t(y) * w + x] != best)
                    continue;
                int mx = r.left + x, my = r.top + y;
                double px = mx / 40.0, py = my / 40.0;
                double pool = kPools.Fractal(px * 0.5 + seed, py * 0.5, 3);
                // The cast cuts towards zero, so noise strictly between -0.25 and 0.25 gives level
                // ground at 0.
                int z = int(kFloor.Fractal(px, py, 3) * 4.0);
                EDemoTerrain kind = floor;
                if (style == ECaveStyle::Shadow && pool < -0.42) {
                    m_world.SetCell(mx, my, pool < -0.5 ? TERRAIN_WATER : TERRAIN_SHALLOW_WATER, -5);
                    // Depth grows with the distance below the shore value: a pool value of -0.6
                    // gives int(0.18 * 30), which is 5. The clamp holds it within 0 to 7.
                    m_world.SetDepth(mx, my, std::clamp(int((-0.42 - pool) * 30.0), 0, 7));
                    continue;
                }
                // Lava is tested first and so wins where it overlaps a patch of cave floor. It
                // still belongs to the hollow, which means that no rock is raised on it.
                if (style == ECaveStyle::Ember && kTunnels.Ridged(px * 0.4 + 9.0, py * 0.4, 2) > 0.86)
                    kind = TERRAIN_LAVA;
                else if (style == ECaveStyle::Ember && pool > 0.2)
                    kind = TERRAIN_CAVE_FLOOR;
                else if (style == ECaveStyle::Frost && pool > 0.15)
                    kind = TERRAIN_SNOW;
                else if (style == ECaveStyle::Shadow && pool > 0.35)
                    kind = TERRAIN_MUD;
                m_world.SetCell(mx, my, kind, z);
            }
        }
    });
    // Rock walls rise around the hollow, higher further from it; the rest stays void. The distance
    // to the hollow (in king's moves) comes from one pass each way over the rectangle.
    std::vector<int> distance(size_t(w) * h, 99);
    for (int i = 0; i < w * h; ++i)
        if (component[i] == best)
            distance[i] = 0;
    // The first pass runs down and right and looks at the left and the three upper neighbours; the
    // second runs back and looks at the opposite four. Each cell depends on results just written
    // in the same pass, so these loops cannot be split among workers as the ones above are.
    for (int pass = 0; pass < 2; ++pass) {
        int step = pass == 0 ? 1 : -1;
        for (int y = pass == 0 ? 0 : h - 1; y >= 0 && y < h; y += step) {
            for (int x = pass == 0 ? 0 : w - 1; x >= 0 && x < w; x += step) {
                int& d = distance[size_t(y) * w + x];
                for (auto [dx, dy] : {std::pair{-step, 0}, {-step, -step}, {0, -step}, {step, -step}}) {
                    int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h)
                        d = std::min(d, distance[size_t(ny) * w + nx] + 1);
                }
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Rock heights are 10, 16 and 22 at distances 1, 2 and 3. Testing for void leaves
            // cells that already have terrain alone.
            int d = distance[size_t(y) * w + x];
            if (d >= 1 && d <= 3 && m_world.Kind(r.left + x, r.top + y) == TERRAIN_VOID)
                m_world.SetCell(r.left + x, r.top + y, TERRAIN_CAVE_ROCK, 4 + d * 6);
        }
    }
    // Growths and finds on the floor.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int mx = r.left + x, my = r.top + y;
            if (!IsFloorKind(m_world.Kind(mx, my)))
                continue;
            // The roll comes from the cell's coordinates and a constant instead of m_random, so
            // changes here do not shift the draws for monsters.
            double roll = CDemoRandom::CellFraction(mx, my, 0xCA7E);
            int z = m_world.Z(mx, my);
            uint16_t item = 0;
            // The thresholds are cumulative: in this style a roll of 0.01 gives a stalagmite, 0.02
            // mushrooms, 0.031 bones, and 0.05 leaves the cell bare.
            if (style == ECaveStyle::Shadow)
                item = roll < 0.015 ? ITEM_STALAGMITE
                                    : (roll < 0.03 ? ITEM_MUSHROOMS : (roll < 0.032 ? ITEM_BONES : 0));
            else if (style == ECaveStyle::Ember)
                item = roll < 0.012 ? ITEM_RUBBLE : (roll < 0.016 ? ITEM_BONES : 0);
            else
                item = roll < 0.012 ? ITEM_CRYSTAL : (roll < 0.02 ? ITEM_STALAGMITE : 0);
            if (item)
                m_world.AddStatic(mx, my, item, z);
        }
    }
    // The way in lies in the west of the cave.
    int bestDistance = 1 << 30;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Floor is also required three cells to the east, because Connect sets arrivals down
            // on that side of the chosen cell.
            if (component[size_t(y) * w + x] != best || !IsFloorKind(m_world.Kind(r.left + x, r.top + y)) ||
                !IsFloorKind(m_world.Kind(r.left + x + 3, r.top + y)))
                continue;
            // Squared distance to a target 40 cells from the west edge at mid-height. In a cave
            // 860 cells high the target is (40, 430), so the cell (50, 430) scores 100.
            int d = (x - 40) * (x - 40) + (y - h / 2) * (y - h / 2);
            if (d < bestDistance) {
                bestDistance = d;
                dungeon.entry = {r.left + x, r.top + y, m_world.Z(r.left + x, r.top + y)};
            }
        }
    }
}

// Places the halls by trial, joins them, walls them in and furnishes them. It also sets the
// arrival point and leaves the halls in m_cryptHalls for the stair in Build.
void CDemoDungeons::BuildCrypt(CDemoDungeon& dungeon)
{
    const CDemoRect& r = dungeon.rect;
    // A generator of its own keeps the layout independent of the draws made through m_random.
    CDemoRandom random(0xC4797);
    std::vector<CDemoRect> halls;
    // The attempt limit ends the search when space runs out, so there may be fewer than 34 halls.
    for (int attempt = 0; attempt < 600 && halls.size() < 34; ++attempt) {
        int w = random.Range(12, 40), h = random.Range(10, 30);
        int x = random.Range(r.left + 10, r.right - 10 - w), y = random.Range(r.top + 10, r.bottom - 10 - h);
        CDemoRect hall{x, y, x + w, y + h};
        bool clear = true;
        for (const CDemoRect& other : halls) {
            // The other hall is treated as eight cells larger on each side. If it ends at x = 100,
            // a new hall beside it may begin at 108 but not at 107.
            if (hall.left < other.right + 8 && hall.right > other.left - 8 && hall.top < other.bottom + 8 &&
                hall.bottom > other.top - 8)
                clear = false;
        }
        if (clear)
            halls.push_back(hall);
    }
    // Halls from west to east; each joins the nearest hall before it by an L-shaped corridor.
    std::stable_sort(halls.begin(), halls.end(),
                     [](const CDemoRect& a, const CDemoRect& b) { return a.left < b.left; });
    auto floorAt = [&](int x, int y) { m_world.SetCell(x, y, TERRAIN_DUNGEON_FLOOR, 0); };
    // Since each hall after the first is joined to one that came before it, the whole crypt is
    // connected.
    for (size_t i = 0; i < halls.size(); ++i) {
        const CDemoRect& hall = halls[i];
        for (int y = hall.top; y < hall.bottom; ++y)
            for (int x = hall.left; x < hall.right; ++x)
                floorAt(x, y);
        if (i == 0)
            continue;
        size_t nearest = 0;
        int nearestDistance = 1 << 30;
        int cx = (hall.left + hall.right) / 2, cy = (hall.top + hall.bottom) / 2;
        for (size_t j = 0; j < i; ++j) {
            int ox = (halls[j].left + halls[j].right) / 2, oy = (halls[j].top + halls[j].bottom) / 2;
            int d = (ox - cx) * (ox - cx) + (oy - cy) * (oy - cy);
            if (d < nearestDistance) {
                nearestDistance = d;
                nearest = j;
            }
        }
        int ox = (halls[nearest].left + halls[nearest].right) / 2,
            oy = (halls[nearest].top + halls[nearest].bottom) / 2;
        // The first leg runs along the older hall's centre row, the second along the new hall's
        // centre column, both three cells wide. From a new centre (100, 50) to an older one (60,
        // 80) the corner lies at (100, 80).
        for (int x = std::min(cx, ox); x <= std::max(cx, ox); ++x)
            for (int d = -1; d <= 1; ++d)
                floorAt(x, oy + d);
        for (int y = std::min(cy, oy); y <= std::max(cy, oy); ++y)
            for (int d = -1; d <= 1; ++d)
                floorAt(cx + d, y);
    }
    // Has to wait until the last corridor is cut; otherwise walls would be left standing across
    // cells that become floor later.
    Enclose(r, ITEM_DUNGEON_WALL, 0);
    // Furnishings: pillars in the large halls, tombs in rows, bones, and an altar at the far end.
    for (size_t i = 0; i < halls.size(); ++i) {
        const CDemoRect& hall = halls[i];
        bool large = hall.Width() >= 24 && hall.Height() >= 16;
        for (int y = hall.top + 2; y < hall.bottom - 2; ++y) {
            for (int x = hall.left + 2; x < hall.right - 2; ++x) {
                // Pillars stand at offsets 2, 7, 12 and so on from the hall's corner. In every
                // third small hall tombs take offsets 2, 6, 10 across and 2, 5, 8 down, and bones
                // may fall on about one in a hundred of the cells left over.
                if (large && (x - hall.left) % 5 == 2 && (y - hall.top) % 5 == 2)
                    m_world.AddStatic(x, y, ITEM_PILLAR, 0);
                else if (!large && i % 3 == 1 && (x - hall.left) % 4 == 2 && (y - hall.top) % 3 == 2)
                    m_world.AddStatic(x, y, ITEM_SARCOPHAGUS, 0);
                else if (CDemoRandom::CellFraction(x, y, 0xB0E5) < 0.01)
                    m_world.AddStatic(x, y, ITEM_BONES, 0);
            }
        }
        if (i % 4 == 0)
            for (int x = hall.left + 1; x < hall.right - 1; ++x)
                m_world.AddStatic(x, (hall.top + hall.bottom) / 2, ITEM_CARPET, 0);
    }
    if (!halls.empty()) {
        const CDemoRect& last = halls.back();
        m_world.AddStatic((last.left + last.right) / 2, (last.top + last.bottom) / 2, ITEM_ALTAR, 0);
        // The arrival point is just inside the west side of the westernmost hall, while the altar
        // marks the last hall, so a visitor crosses the crypt to reach it.
        dungeon.entry = {halls.front().left + 2, (halls.front().top + halls.front().bottom) / 2, 0};
    }
    // The limit of 12 must match the number of names, which are indexed by the hall's position.
    for (size_t i = 0; i < halls.size() && i < 12; ++i) {
        CDemoRegion room;
        room.room = true;
        const char* names[] = {"Hall of Echoes", "Ossuary",       "Bone Gallery",   "Weeping Chamber",
                               "Hall of Kings",  "Drowned Vault", "Chapel of Dust", "Catacomb",
                               "Warden's Hall",  "Crypt Gate",    "Silent Nave",    "Sanctum"};
        room.name = std::string("Crypt ") + names[i];
        room.rects.push_back(halls[i]);
        room.point = {(halls[i].left + halls[i].right) / 2, (halls[i].top + halls[i].bottom) / 2, 0};
        room.classIcon = i == 11 ? 36 : 40;
        room.group = "Sunken Crypt";
        m_world.regions.push_back(room);
    }
    m_cryptHalls = halls;
}

// Diagonal neighbours count too, so corners are closed. The test reads one cell beyond the
// rectangle and accepts dungeon floor alone, so cave floors get no walls from it.
void CDemoDungeons::Enclose(const CDemoRect& r, uint16_t wall, int z)
{
    // A wall on every void cell beside a floor; every seventh wall cell facing a hall holds a torch.
    int counter = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (m_world.Kind(x, y) != TERRAIN_VOID)
                continue;
            bool beside = false;
            for (int dy = -1; dy <= 1 && !beside; ++dy)
                for (int dx = -1; dx <= 1 && !beside; ++dx)
                    beside = m_world.Kind(x + dx, y + dy) == TERRAIN_DUNGEON_FLOOR;
            if (!beside)
                continue;
            m_world.AddStatic(x, y, wall, z);
            if (++counter % 7 == 0)
                m_world.AddStatic(x, y, ITEM_TORCH, z + 1);
        }
    }
}

// Searches every second surface cell and keeps the nearest match that is at least 200 cells from
// the town. When nothing fits it returns false and leaves the dungeon's entrance as it was.
bool CDemoDungeons::FindEntrance(CDemoDungeon& dungeon, const CDemoPoint& near)
{
    // A mountain cell with open ground just south of it, not far from the town.
    int bestDistance = 1 << 30;
    bool found = false;
    for (int y = 200; y < DEMO_HEIGHT - 200; y += 2) {
        for (int x = 200; x < DEMO_SURFACE_WIDTH - 200; x += 2) {
            if (m_world.Kind(x, y) != TERRAIN_ROCK || m_world.Z(x, y) > 70)
                continue;
            int d = (x - near.x) * (x - near.x) + (y - near.y) * (y - near.y);
            // The cheap distance test comes before the neighbourhood checks, so these run only for
            // cells that could improve the result.
            if (d >= bestDistance || d < 200 * 200)
                continue;
            bool fits = true;
            // Five rock cells in a row give room for the three-cell mouth that Connect builds. The
            // ground two to four rows south must be dry and outside a town, as people leaving the
            // dungeon land on the third row.
            for (int dx = -2; dx <= 2 && fits; ++dx) {
                fits = m_world.Kind(x + dx, y) == TERRAIN_ROCK && !m_world.HasStatic(x + dx, y);
                for (int dy = 2; dy <= 4 && fits; ++dy)
                    fits = !m_world.IsWater(x + dx, y + dy) && !(m_world.Flags(x + dx, y + dy) & CELL_TOWN);
            }
            // Mouths must differ by at least ten cells in x or in y. Because Build handles the
            // dungeons in order, a later one gives way to those placed earlier.
            for (const CDemoDungeon& other : m_dungeons)
                if (&other != &dungeon && std::abs(other.entrance.x - x) < 10 &&
                    std::abs(other.entrance.y - y) < 10)
                    fits = false;
            if (fits) {
                bestDistance = d;
                dungeon.entrance = {x, y, m_world.Z(x, y)};
                found = true;
            }
        }
    }
    return found;
}

// Expects both the entrance and the arrival point to be set already.
void CDemoDungeons::Connect(const CDemoDungeon& dungeon)
{
    const CDemoPoint& e = dungeon.entrance;
    const CDemoPoint& in = dungeon.entry;
    for (int dx = -1; dx <= 1; ++dx) {
        m_world.AddStatic(e.x + dx, e.y, ITEM_CAVE_ENTRANCE, m_world.Z(e.x + dx, e.y));
        // Three lanes run side by side each way. Arrivals land two cells east of the exit cells,
        // and leavers three cells south of the mouth, so that neither lands on a teleporter of
        // this pair.
        m_world.teleports.push_back({{e.x + dx, e.y, m_world.Z(e.x + dx, e.y)},
                                     {in.x + 2, in.y + dx, in.z},
                                     dungeon.name + " entrance"});
        m_world.teleports.push_back({{in.x, in.y + dx, in.z},
                                     {e.x + dx, e.y + 3, m_world.Z(e.x + dx, e.y + 3)},
                                     dungeon.name + " exit"});
    }
    m_world.AddStatic(e.x + 2, e.y + 2, ITEM_SIGN, m_world.Z(e.x + 2, e.y + 2));
    m_world.AddStatic(e.x - 2, e.y + 1, ITEM_TORCH, m_world.Z(e.x - 2, e.y + 1));
    CDemoRegion room;
    room.room = true;
    room.name = dungeon.name + " Entrance";
    room.rects.push_back({e.x - 4, e.y - 3, e.x + 5, e.y + 5});
    room.point = {e.x, e.y + 3, m_world.Z(e.x, e.y + 3)};
    room.classIcon = 2;
    room.group = "Dungeons";
    room.keys = {{"GUARDED", "0"}};
    m_world.regions.push_back(room);
    m_world.locations.push_back({room.point, dungeon.name + " cave mouth"});
}

// Draws cells until one is floor, which suits caves that fill their rectangle unevenly. After 2000
// misses it settles for the centre at height 0, without checking the terrain there.
CDemoPoint CDemoDungeons::RandomFloor(const CDemoRect& rect, CDemoRandom& random) const
{
    for (int attempt = 0; attempt < 2000; ++attempt) {
        int x = random.Range(rect.left, rect.right - 1), y = random.Range(rect.top, rect.bottom - 1);
        if (IsFloorKind(m_world.Kind(x, y)) && m_world.Kind(x, y) != TERRAIN_LAVA)
            return {x, y, m_world.Z(x, y)};
    }
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, 0};
}

// The list must not be empty when count is above zero, since it is indexed modulo its size. Kinds
// are dealt out in turn: 40 monsters of three kinds become 14, 13 and 13.
void CDemoDungeons::Populate(const CDemoDungeon& dungeon,
                             const std::vector<std::pair<int, const char*>>& monsters, int count)
{
    for (int i = 0; i < count; ++i) {
        const auto& [id, name] = monsters[size_t(i) % monsters.size()];
        CDemoObject monster;
        monster.character = true;
        monster.objectId = id;
        monster.serial = m_world.NextSerial(false);
        monster.name = name;
        monster.point = RandomFloor(dungeon.rect, m_random);
        m_world.objects.push_back(monster);
    }
    // Treasure chests with their hoards.
    for (int i = 0; i < 6; ++i) {
        CDemoObject chest;
        chest.objectId = 0xE40;
        chest.serial = m_world.NextSerial(true);
        chest.name = "a treasure chest";
        chest.point = RandomFloor(dungeon.rect, m_random);
        m_world.objects.push_back(chest);
        const std::pair<int, const char*> hoard[] = {{0xEED, "gold coins"},
                                                     {0xF10, "emerald"},
                                                     {0x1F4C, "recall scroll"},
                                                     {0xF26, "diamond"},
                                                     {0x13B9, "viking sword"}};
        // Each chest takes three neighbouring entries from the table, wrapping at its end. Chest 0
        // gets coins, an emerald and a scroll; chest 4 gets a sword, coins and an emerald.
        for (int k = 0; k < 3; ++k) {
            CDemoObject item;
            item.objectId = hoard[(i + k) % 5].first;
            item.name = hoard[(i + k) % 5].second;
            item.serial = m_world.NextSerial(true);
            // The chest's serial ties the item to it, so the chest needs its serial before its
            // contents are made. The three items are spaced 15 apart in x, at 20, 35 and 50.
            item.container = chest.serial;
            item.point = {20 + k * 15, 40, 0};
            m_world.objects.push_back(item);
        }
    }
}
