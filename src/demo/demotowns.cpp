/*
 * Settles the demo world: picks town sites by sampling the landscape, builds the towns on them,
 * joins them by roads and sets fields and moongates around them. Results go straight into the
 * shared CDemoWorld as cells, statics, regions and objects. The steps cooperate through cell
 * flags: CELL_BUILT marks ground that is taken and CELL_TOWN keeps roads out of the towns, so the
 * order of the steps decides who gets a cell. Random choices come from fixed seeds or from hashes
 * of positions, so a run can be repeated exactly.
 */
#include "demo/demotowns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numeric>
#include <queue>

namespace {

// What a shop's room region, keeper and strongbox are made from. The name and defname are joined
// to those of the town, so the text here holds just the shop's own part.
struct CShop
{
    const char* name;
    int classIcon;
    const char* keeper;
    const char* defname;
};

// Shops in the order the buildings nearest a town's plaza get them.
constexpr CShop kShops[] = {
    {"Bank", 1, "banker", "bank"},
    {"Smithy", 31, "blacksmith", "smithy"},
    {"Inn", 26, "innkeeper", "inn"},
    {"Healer", 25, "healer", "healer"},
    {"Provisioner", 29, "provisioner", "provisioner"},
    {"Tavern", 34, "barkeeper", "tavern"},
    {"Bakery", 19, "baker", "bakery"},
    {"Mage Shop", 28, "mage", "mage"},
    {"Tailor", 33, "tailor", "tailor"},
    {"Stables", 32, "stablemaster", "stables"},
    {"Jeweller", 27, "jeweller", "jeweller"},
    {"Bowyer", 21, "bowyer", "bowyer"},
    {"Butcher", 22, "butcher", "butcher"},
    {"Carpenter", 23, "carpenter", "carpenter"},
    {"Alchemist", 15, "alchemist", "alchemist"},
    {"Armourer", 16, "armourer", "armourer"},
    {"Guard Post", 12, "guard captain", "guards"},
    {"Bard Hall", 20, "bard", "bards"},
};
// 18 at present. The order of the rows matters beyond distance to the plaza: BuildHouse and
// Furnish test for 0 (bank), 1 (smithy), 2 (inn) and 6 (bakery) by number.
constexpr int kShopCount = int(sizeof(kShops) / sizeof(kShops[0]));

// Entry 0 belongs to the capital. ChooseSites takes at most eight sites from its first pass, so at
// most entries 1 to 7 are left to hand out and the index stays inside the array.
constexpr const char* kTownNames[] = {"Talmor",   "Westhaven",  "Brightwater", "Northwatch",
                                      "Duskvale", "Amberfield", "Oakhollow",   "Fernwick"};
// Towns of the landmasses the best sites left without one, largest landmass first.
constexpr const char* kFrontierNames[] = {"Sunreach", "Mistral", "Cormorant", "Thornby"};
constexpr const char* kHarbourName = "Saltmere";

// Towns keep this far apart (centre to centre).
constexpr double kTownSpacing = 640.0;
// A landmass of at least this many blocks has a town of its own.
constexpr int kTownLandBlocks = 12000;
// The draws use Range(0, 19) with the 20 names counted by hand, so a name added here is not
// picked, and one removed leads past the end, unless those ranges change too.
constexpr const char* kKeeperNames[] = {"Aldric", "Brenna", "Corwin", "Dara",  "Edmund", "Fiona", "Garrick",
                                        "Helena", "Ivor",   "Jessa",  "Kael",  "Lydia",  "Marek", "Nessa",
                                        "Osric",  "Petra",  "Quinn",  "Rowan", "Sabine", "Tobin"};

// The building materials of a house. The roof is the first of three consecutive ids: sunlit slope,
// shaded slope and ridge.
struct CStyle
{
    uint16_t wall;
    uint16_t floor;
    uint16_t roof;
};

// BuildBlock picks by index: 0 to 2 at random for ordinary houses, 3 for houses far from the
// centre and 4 for the bank.
constexpr CStyle kStyles[] = {
    {ITEM_STONE_WALL, ITEM_STONE_FLOOR, ITEM_SLATE_ROOF},
    {ITEM_WOODEN_WALL, ITEM_WOODEN_FLOOR, ITEM_SHINGLE_ROOF},
    {ITEM_PLASTER_WALL, ITEM_WOODEN_FLOOR, ITEM_RED_ROOF},
    {ITEM_WOODEN_WALL, ITEM_WOODEN_FLOOR, ITEM_THATCH_ROOF},
    {ITEM_STONE_WALL, ITEM_MARBLE_FLOOR, ITEM_COPPER_ROOF},
};
// Equal to the height of the house walls in the tile data, so the roof lies on top of them.
constexpr int kRoofHeight = 20;

// Ground on which a town may have its centre. Sand passes here, but ChooseSites does not count it
// as building land when it samples the surroundings.
bool IsGroundKind(EDemoTerrain kind)
{
    return kind == TERRAIN_GRASS || kind == TERRAIN_FOREST || kind == TERRAIN_DIRT ||
           kind == TERRAIN_TUNDRA || kind == TERRAIN_DESERT || kind == TERRAIN_JUNGLE ||
           kind == TERRAIN_SAND || kind == TERRAIN_SWAMP;
}

} // namespace

// The fixed seed makes the towns the same in each run. m_random is one sequence for all of them,
// so an added or removed draw changes everything drawn after it.
CDemoTowns::CDemoTowns(CDemoWorld& world, const CDemoLandscape& landscape)
    : m_world(world), m_landscape(landscape), m_random(0x70E45)
{
}

// Sites are chosen for all towns before the first is built, because building changes the ground
// that the choice samples. Roads follow when the towns stand, as LayRoad stops at their flagged
// cells. Fields and moongates come last since they look for ground that is still free, and a road
// laid later could not pass through them.
void CDemoTowns::Build()
{
    ChooseSites();
    for (CDemoTown& town : m_towns)
        BuildTown(town);
    LayRoads();
    for (const CDemoTown& town : m_towns) {
        LayFields(town);
        PlaceMoongate(town);
    }
}

// Works in three rounds: up to eight of the best easy sites by score, then one town for each large
// landmass still empty, then the harbour town. m_sites and m_towns grow together, so an index
// means the same town in both.
void CDemoTowns::ChooseSites()
{
    CSite harbour{};
    bool hasHarbour = FindHarbour(harbour);
    // True when the site keeps its distance from the chosen ones and from the harbour. The harbour
    // town is added last but its place is reserved from the start, or another town could stand too
    // close to it.
    auto farFrom = [&](const CSite& site, const std::vector<CSite>& chosen) {
        for (const CSite& other : chosen) {
            double dx = site.x - other.x, dy = site.y - other.y;
            if (dx * dx + dy * dy < kTownSpacing * kTownSpacing)
                return false;
        }
        return !hasHarbour ||
               std::hypot(double(site.x - harbour.x), double(site.y - harbour.y)) >= kTownSpacing;
    };
    // The sampled square reaches 112 cells to each side of the site. In steps of 8 that is 29 by
    // 29, or 841 samples.
    const int half = 112;
    std::vector<CSite> candidates;
    for (int y = 320; y < DEMO_HEIGHT - 320; y += 32) {
        for (int x = 320; x < DEMO_SURFACE_WIDTH - 320; x += 32) {
            if (m_world.IsWater(x, y) || !IsGroundKind(m_world.Kind(x, y)))
                continue;
            // low and high begin at the wrong ends so that the first land sample replaces both.
            // Without any land they would mean nothing, but the land share of 0 then rejects the
            // site.
            int land = 0, samples = 0, river = 0, sea = 0, low = 127, high = -127;
            for (int sy = y - half; sy <= y + half; sy += 8) {
                for (int sx = x - half; sx <= x + half; sx += 8) {
                    ++samples;
                    // Rivers are tested before water in general, so a river cell counts as river
                    // and not as sea.
                    if (m_world.Flags(sx, sy) & CELL_RIVER) {
                        ++river;
                    } else if (m_world.IsWater(sx, sy)) {
                        ++sea;
                    } else if (IsGroundKind(m_world.Kind(sx, sy)) && m_world.Kind(sx, sy) != TERRAIN_SAND) {
                        ++land;
                        low = std::min(low, m_world.Z(sx, sy));
                        high = std::max(high, m_world.Z(sx, sy));
                    }
                }
            }
            // Towns of their own landmass may stand on rougher or narrower ground than the others.
            double landShare = double(land) / samples;
            // With 841 samples a site fails with more than 105 of river, less than 60 % building
            // land, a height range above 36 or land below height 2.
            if (landShare < 0.6 || high - low > 36 || low < 2 || river > samples / 8)
                continue;
            // A site with 90 % land, a height range of 11, some river and no sea scores 1.8 - 0.5
            // + 0.9 = 2.2. The hash adds less than 0.3 and breaks up ties between similar sites.
            double score = landShare * 2.0 - (high - low) / 22.0 + (river ? 0.9 : 0.0) + (sea ? 0.6 : 0.0) +
                           CDemoRandom::CellFraction(x, y, 0x517E) * 0.3;
            // The last value marks an easy site. The first round accepts no others; the rest stay
            // in the list for FrontierSites.
            candidates.push_back({x, y, score, river, sea, landShare >= 0.72 && high - low <= 22});
        }
    }
    // A stable sort keeps sites of equal score in scan order, so the result does not depend on the
    // library.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const CSite& a, const CSite& b) { return a.score > b.score; });
    for (const CSite& site : candidates) {
        if (site.easy && farFrom(site, m_sites))
            m_sites.push_back(site);
        if (m_sites.size() == 8)
            break;
    }
    // The best site holds the capital; the site whose main streets cross most river water is the
    // bridge town.
    int riverTown = -1, mostCrossings = 0;
    for (int i = 1; i < int(m_sites.size()); ++i) {
        // Counts river cells on both street lines up to 80 cells from the centre. The loop begins
        // at site 1, so the capital keeps its own name.
        int crossings = 0;
        for (int d = -80; d <= 80; ++d) {
            crossings += (m_world.Flags(m_sites[i].x + d, m_sites[i].y) & CELL_RIVER) ? 1 : 0;
            crossings += (m_world.Flags(m_sites[i].x, m_sites[i].y + d) & CELL_RIVER) ? 1 : 0;
        }
        if (crossings > mostCrossings) {
            mostCrossings = crossings;
            riverTown = i;
        }
    }
    int nextName = 1;
    for (int i = 0; i < int(m_sites.size()); ++i) {
        CDemoTown town;
        town.capital = i == 0;
        // nextName advances only when a name is taken from the list, so the bridge town uses none
        // up.
        town.name = i == 0 ? kTownNames[0] : (i == riverTown ? "Stonebridge" : kTownNames[nextName++]);
        // Ordinary towns get half widths of 84 to 113 and half heights of 70 to 95, hashed from
        // the index so that the sizes take nothing from m_random.
        int halfWidth = town.capital ? 150 : 84 + int(CDemoRandom::HashCell(i, 1, 0x51) % 30);
        int halfHeight = town.capital ? 120 : 70 + int(CDemoRandom::HashCell(i, 2, 0x51) % 26);
        AddTown(town, m_sites[i], halfWidth, halfHeight);
    }
    // Then the large landmasses still without a town, and the harbour town last.
    std::vector<CSite> frontier = FrontierSites(candidates, farFrom);
    // Stops when the frontier names run out, so further landmasses stay empty.
    for (size_t i = 0; i < frontier.size() && i < std::size(kFrontierNames); ++i) {
        CDemoTown town;
        town.name = kFrontierNames[i];
        m_sites.push_back(frontier[i]);
        AddTown(town, frontier[i], 96, 80);
    }
    if (hasHarbour) {
        CDemoTown town;
        town.name = kHarbourName;
        town.harbour = true;
        m_sites.push_back(harbour);
        AddTown(town, harbour, kHarbourHalfWidth, kHarbourHalfHeight);
    }
}

void CDemoTowns::AddTown(CDemoTown& town, const CSite& site, int halfWidth, int halfHeight)
{
    // The rectangle is kept 8 cells inside the surface map; right and bottom are exclusive.
    // Candidate sites lie at least 320 cells from the edges, so these limits can only matter for
    // the harbour.
    town.rect = {std::max(site.x - halfWidth, 8), std::max(site.y - halfHeight, 8),
                 std::min(site.x + halfWidth, DEMO_SURFACE_WIDTH - 8),
                 std::min(site.y + halfHeight, DEMO_HEIGHT - 8)};
    // The one height for the whole town: Flatten levels the ground to it and streets, houses and
    // docks are set on it. The clamp keeps it at 2 or more even where the centre lies lower.
    town.centre = {site.x, site.y, std::clamp(m_world.Z(site.x, site.y), 2, 60)};
    m_towns.push_back(town);
}

// Tries 13 rows, 8 cells apart, and returns false with harbour untouched when none of them fits.
bool CDemoTowns::FindHarbour(CSite& harbour) const
{
    // Along rows through the bay, the east shore and the ground behind it; the flattest wins.
    const int bayX = int(CDemoLandscape::HOME_BAY_X), bayY = int(CDemoLandscape::HOME_BAY_Y);
    double bestScore = -1e9;
    for (int y = bayY - 48; y <= bayY + 48; y += 8) {
        int shore = -1;
        // Walks east for up to 300 cells to the first dry cell that also has dry ground 24 cells
        // further on, which passes over narrow spits and islets.
        for (int x = bayX; x < bayX + 300 && shore < 0; ++x) {
            if (!m_world.IsWater(x, y) && !m_world.IsWater(x + 24, y))
                shore = x;
        }
        // The cell 24 to the west must be water, or the piers would have nothing to reach into.
        // The test for no shore comes first so that -1 is not used as a coordinate.
        if (shore < 0 || !m_world.IsWater(shore - 24, y))
            continue;
        // Puts the west edge of the town kHarbourReach cells out in the water: cx -
        // kHarbourHalfWidth equals shore - kHarbourReach.
        int cx = shore + kHarbourHalfWidth - kHarbourReach;
        int low = 127, high = -127, land = 0, samples = 0;
        for (int sy = y - kHarbourHalfHeight; sy <= y + kHarbourHalfHeight; sy += 8) {
            for (int sx = shore; sx <= cx + kHarbourHalfWidth; sx += 8) {
                ++samples;
                if (m_world.IsWater(sx, sy))
                    continue;
                ++land;
                low = std::min(low, m_world.Z(sx, sy));
                high = std::max(high, m_world.Z(sx, sy));
            }
        }
        // The share of land less a thirtieth of the height range: 90 % land with a range of 6
        // gives 0.9 - 0.2 = 0.7. Rows whose town centre would be water are dropped whatever their
        // score.
        double score = double(land) / samples - (high - low) / 30.0;
        if (m_world.IsWater(cx, y) || score <= bestScore)
            continue;
        bestScore = score;
        harbour = {cx, y, score, 0, 1, true};
    }
    return bestScore > -1e9;
}

// Labels the landmasses by flood fill, strikes out those with a town and gives the others, largest
// first, their best candidate that is far enough from the chosen sites. A landmass without such a
// candidate gets none.
std::vector<CDemoTowns::CSite>
CDemoTowns::FrontierSites(const std::vector<CSite>& candidates,
                          const std::function<bool(const CSite&, const std::vector<CSite>&)>& farFrom) const
{
    // Landmasses on the block grid: blocks joined side by side whose centres are not sea.
    const int w = CDemoLandscape::GRID_W, h = CDemoLandscape::GRID_H;
    // The label of each block, -1 while it has none; sea blocks keep -1.
    std::vector<int> mass(size_t(w) * h, -1);
    std::vector<int> sizes;
    // Judges a block by its centre cell. River cells count as land, or a river would split one
    // landmass into two.
    auto land = [&](int node) {
        int x = (node % w) * 8 + 4, y = (node / w) * 8 + 4;
        return !m_world.IsWater(x, y) || (m_world.Flags(x, y) & CELL_RIVER);
    };
    for (int start = 0; start < w * h; ++start) {
        if (mass[start] >= 0 || !land(start))
            continue;
        int label = int(sizes.size());
        // An own stack instead of recursion, since a landmass can have many thousands of blocks.
        std::vector<int> stack{start};
        mass[start] = label;
        int size = 0;
        while (!stack.empty()) {
            int node = stack.back();
            stack.pop_back();
            ++size;
            int gx = node % w, gy = node / w;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int nx = gx + dx, ny = gy + dy;
                int next = ny * w + nx;
                if (nx >= 0 && ny >= 0 && nx < w && ny < h && mass[next] < 0 && land(next)) {
                    // Labelled when pushed, not when popped, so that a block cannot enter the
                    // stack twice and be counted twice.
                    mass[next] = label;
                    stack.push_back(next);
                }
            }
        }
        sizes.push_back(size);
    }
    auto massOf = [&](const CSite& site) { return mass[(site.y / 8) * w + site.x / 8]; };
    std::vector<bool> settled(sizes.size(), false);
    for (const CSite& site : m_sites)
        settled[massOf(site)] = true;
    std::vector<int> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return sizes[a] > sizes[b]; });
    // chosen starts with the existing towns and takes in the new ones, so frontier towns keep
    // their distance from each other as well.
    std::vector<CSite> chosen = m_sites, result;
    for (int label : order) {
        // Sizes fall from here on, so the first landmass below the limit ends the search.
        if (sizes[label] < kTownLandBlocks)
            break;
        if (settled[label])
            continue;
        // The candidates arrive sorted by score, so the first that fits is the best one on this
        // landmass.
        for (const CSite& site : candidates) {
            if (massOf(site) == label && farFrom(site, chosen)) {
                chosen.push_back(site);
                result.push_back(site);
                break;
            }
        }
    }
    return result;
}

// Levels the town's rectangle and lets the ground run back to its natural height over 28 cells
// around it. Water cells keep their height. Has to come before streets and houses, which are set
// at the town's height.
void CDemoTowns::Flatten(const CDemoTown& town)
{
    const int blend = 28;
    const CDemoRect& r = town.rect;
    for (int y = std::max(r.top - blend, 0); y < std::min(r.bottom + blend, DEMO_HEIGHT); ++y) {
        for (int x = std::max(r.left - blend, 0); x < std::min(r.right + blend, DEMO_SURFACE_WIDTH); ++x) {
            if (m_world.IsWater(x, y))
                continue;
            // Distance to the rectangle along each axis, 0 inside it. right - 1 is the last
            // column, as right is exclusive.
            int dx = std::max({0, r.left - x, x - (r.right - 1)});
            int dy = std::max({0, r.top - y, y - (r.bottom - 1)});
            double distance = std::sqrt(double(dx * dx + dy * dy));
            double t = std::clamp(1.0 - distance / blend, 0.0, 1.0);
            // Smoothstep, flat at both ends so that no crease shows. At 14 cells t is 0.5 and the
            // weight 0.5; at 7 cells t is 0.75 and the weight 0.84.
            double weight = t * t * (3.0 - 2.0 * t);
            int fine = m_world.FineZ(x, y);
            // Fine heights are sixteenths of a height unit, hence the 16. A cell at 240 near a
            // town of height 10 goes to 200 at weight 0.5.
            m_world.SetFineZ(x, y, int(fine + (town.centre.z * 16 - fine) * weight));
            if (r.Contains(x, y)) {
                // LayRoad skips cells with this flag. It is set inside the rectangle alone, so
                // roads may cross the sloping ground around it.
                m_world.AddFlags(x, y, CELL_TOWN);
                // Wild ground inside the town becomes grass; desert and tundra stay, so a town
                // there keeps the look of its land.
                EDemoTerrain kind = m_world.Kind(x, y);
                if (kind == TERRAIN_FOREST || kind == TERRAIN_JUNGLE || kind == TERRAIN_SWAMP ||
                    kind == TERRAIN_ROCK || kind == TERRAIN_SNOW || kind == TERRAIN_DIRT ||
                    kind == TERRAIN_SAND)
                    m_world.SetKind(x, y, TERRAIN_GRASS);
            }
        }
    }
}

// The order matters because later steps skip cells marked CELL_BUILT: streets take their cells
// first, the quay fills in beside the piers, houses avoid both, and the wall takes what is left of
// the edge, which leaves gaps where the streets run out.
void CDemoTowns::BuildTown(CDemoTown& town)
{
    Flatten(town);
    const CDemoRect& r = town.rect;
    // Street lines: the two main streets cross at the centre, side streets follow at varying steps.
    std::vector<std::pair<int, int>> columns{{town.centre.x, 5}}, rows{{town.centre.y, 5}};
    for (int side = -1; side <= 1; side += 2) {
        // The first side street lies 26 to 34 cells from the main street and the others 24 to 34
        // apart, newly drawn for each. Those within 6 cells of the town's edge are not laid.
        for (int x = town.centre.x + side * (26 + m_random.Range(0, 8)); x > r.left + 6 && x < r.right - 6;
             x += side * (24 + m_random.Range(0, 10)))
            columns.push_back({x, 3});
        for (int y = town.centre.y + side * (24 + m_random.Range(0, 8)); y > r.top + 6 && y < r.bottom - 6;
             y += side * (22 + m_random.Range(0, 10)))
            rows.push_back({y, 3});
    }
    // Both directions were collected from the centre outwards; the block edges below need them
    // from low to high.
    std::sort(columns.begin(), columns.end());
    std::sort(rows.begin(), rows.end());
    // In a harbour town all streets may become piers. Elsewhere main streets get up to 16 cells of
    // dock and side streets none.
    for (auto [x, width] : columns)
        LayStreet(town, true, x, width, town.harbour ? kHarbourReach : (width > 3 ? 16 : 0));
    for (auto [y, width] : rows)
        LayStreet(town, false, y, width, town.harbour ? kHarbourReach : (width > 3 ? 16 : 0));
    if (town.harbour)
        BuildQuay(town);
    // The plaza is 31 by 31 cells in the capital and 21 by 21 in other towns, with the centre in
    // the middle.
    int plazaHalf = town.capital ? 15 : 10;
    CDemoRect plaza{town.centre.x - plazaHalf, town.centre.y - plazaHalf, town.centre.x + plazaHalf + 1,
                    town.centre.y + plazaHalf + 1};
    BuildPlaza(town, plaza);
    // Blocks between the streets (and between the outermost streets and the town's edge).
    std::vector<int> xs{r.left}, ys{r.top};
    for (auto [x, width] : columns) {
        // A street of width 5 at x covers x - 2 to x + 2. The block before it ends at x - 3,
        // exclusive, and the next begins at x + 4, so one free cell stays on each side.
        xs.push_back(x - width / 2 - 1);
        xs.push_back(x + width / 2 + 2);
    }
    for (auto [y, width] : rows) {
        ys.push_back(y - width / 2 - 1);
        ys.push_back(y + width / 2 + 2);
    }
    xs.push_back(r.right);
    ys.push_back(r.bottom);
    int shopIndex = 0;
    // Blocks nearest the plaza first, so that they get the shops.
    std::vector<CDemoRect> blocks;
    // Steps of 2 take the pairs that are blocks and pass over the streets between them. Strips
    // under 8 cells are too narrow for a lot with a house.
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
        for (size_t j = 0; j + 1 < ys.size(); j += 2) {
            if (xs[i + 1] - xs[i] >= 8 && ys[j + 1] - ys[j] >= 8)
                blocks.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1]});
        }
    }
    // Squared distance from the block's middle to the centre, enough for sorting.
    auto distance = [&](const CDemoRect& b) {
        int dx = (b.left + b.right) / 2 - town.centre.x, dy = (b.top + b.bottom) / 2 - town.centre.y;
        return dx * dx + dy * dy;
    };
    std::stable_sort(blocks.begin(), blocks.end(),
                     [&](const CDemoRect& a, const CDemoRect& b) { return distance(a) < distance(b); });
    // shopIndex is handed on by reference, so the count of shops runs on from block to block.
    for (const CDemoRect& block : blocks)
        BuildBlock(town, block, plaza, shopIndex);
    if (town.capital)
        BuildWall(town);

    // The area covers the whole rectangle. The houses add room regions of their own inside it,
    // grouped under the town's name.
    CDemoRegion area;
    area.name = town.name;
    area.rects.push_back(town.rect);
    area.point = town.centre;
    area.classIcon = town.capital ? 39 : 48;
    area.group = "Towns";
    area.defname = "a_" + CDemoWorld::DefnameText(town.name);
    area.keys.push_back({"GUARDED", "1"});
    area.keys.push_back({"NOBUILD", "1"});
    area.keys.push_back({"TAG.GUARDOWNER", "the guards of " + town.name});
    area.keys.push_back({"EVENTS", town.capital ? "e_town,e_capital" : "e_town"});
    area.keys.push_back({"RESOURCES", "r_default_town"});
    m_world.regions.push_back(area);
    m_world.locations.push_back({town.centre, town.name + " town centre", "Towns"});
}

// Lays each lane from the centre outwards in both directions, so that a street reaching the sea is
// cut off at its far end and not at the town's side. The centre cell is visited twice, which does
// no harm as LayStreetCell leaves finished cells alone.
void CDemoTowns::LayStreet(const CDemoTown& town, bool vertical, int position, int width, int dock)
{
    const CDemoRect& r = town.rect;
    int centre = vertical ? town.centre.y : town.centre.x;
    int first = vertical ? r.top : r.left;
    int end = vertical ? r.bottom : r.right;
    for (int across = -(width / 2); across <= width / 2; ++across) {
        for (int direction = -1; direction <= 1; direction += 2) {
            // Cells of water since the last land in this lane. LayStreetCell sets it to -1 to end
            // the lane.
            int sinceLand = 0;
            for (int along = centre; along >= first && along < end; along += direction) {
                int x = vertical ? position + across : along;
                int y = vertical ? along : position + across;
                if (!CDemoWorld::OnMap(x, y))
                    break;
                LayStreetCell(x, y, town.centre.z, dock, sinceLand);
                if (sinceLand < 0)
                    break;
            }
        }
    }
}

// Decides for one cell between paving, bridge, dock and the end of the street. sinceLand carries
// the state from cell to cell of a lane.
void CDemoTowns::LayStreetCell(int x, int y, int z, int dock, int& sinceLand)
{
    if (!m_world.IsWater(x, y)) {
        sinceLand = 0;
        // A cell paved by a crossing street is not set again.
        if (m_world.Kind(x, y) != TERRAIN_STREET) {
            m_world.SetCell(x, y, TERRAIN_STREET, z);
            m_world.AddFlags(x, y, CELL_BUILT | CELL_TOWN);
        }
        return;
    }
    // Counted before the test for planks, so that cells built by another street still add to the
    // length of the pier.
    ++sinceLand;
    if (m_world.Flags(x, y) & CELL_BUILT)
        return;
    // Rivers are bridged whatever their width. On other water the dock length decides: with 16 the
    // 17th cell ends the street, with 0 the first one does.
    if (m_world.Flags(x, y) & CELL_RIVER) {
        m_world.AddStatic(x, y, ITEM_STONE_BRIDGE, z);
    } else if (sinceLand <= dock) {
        m_world.AddStatic(x, y, ITEM_DOCK, z);
    } else {
        sinceLand = -1; // open sea: the street ends
        return;
    }
    m_world.AddFlags(x, y, CELL_BUILT);
}

// Marks water cells that touch dry ground on one of four sides, leaving out rivers and cells
// already planked by the streets.
void CDemoTowns::BuildQuay(const CDemoTown& town)
{
    // Planks along the water's edge from one end of the town to the other, the piers reach out from them.
    const CDemoRect& r = town.rect;
    std::vector<std::pair<int, int>> quay;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (!m_world.IsWater(x, y) || (m_world.Flags(x, y) & (CELL_RIVER | CELL_BUILT)))
                continue;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                if (!m_world.IsWater(x + dx, y + dy)) {
                    quay.push_back({x, y});
                    break;
                }
            }
        }
    }
    for (auto [x, y] : quay) {
        m_world.AddStatic(x, y, ITEM_DOCK, town.centre.z);
        m_world.AddFlags(x, y, CELL_BUILT);
    }
}

void CDemoTowns::BuildPlaza(const CDemoTown& town, const CDemoRect& plaza)
{
    int z = town.centre.z;
    for (int y = plaza.top; y < plaza.bottom; ++y) {
        for (int x = plaza.left; x < plaza.right; ++x) {
            if (m_world.IsWater(x, y))
                continue;
            bool border = x == plaza.left || y == plaza.top || x == plaza.right - 1 || y == plaza.bottom - 1;
            // A street border around a marble floor. SetCell also sets the height, and the flags
            // keep houses and gardens off the plaza.
            m_world.SetCell(x, y, border ? TERRAIN_STREET : TERRAIN_MARBLE, z);
            m_world.AddFlags(x, y, CELL_BUILT | CELL_TOWN);
        }
    }
    int cx = town.centre.x, cy = town.centre.y;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            // Cuts the four corners off a 5 by 5 square: 9 fountain cells in the middle and 12
            // pillars around them.
            if (std::abs(dx) + std::abs(dy) <= 3)
                m_world.AddStatic(cx + dx, cy + dy,
                                  std::abs(dx) == 2 || std::abs(dy) == 2 ? ITEM_PILLAR : ITEM_FOUNTAIN, z);
        }
    }
    if (town.capital)
        m_world.AddStatic(cx, cy, ITEM_STATUE, z + 2);
    // Market stalls along the north and south sides, lamp posts at the corners.
    const uint16_t stalls[] = {ITEM_RED_STALL, ITEM_BLUE_STALL, ITEM_YELLOW_STALL};
    int stall = 0;
    // Stalls are 2 by 2 cells and start 4 apart, which leaves 2 cells to walk through. A plaza 31
    // wide gets 6 to a row and one 21 wide gets 4; the colour changes with each stall.
    for (int x = plaza.left + 3; x + 2 < plaza.right - 2; x += 4) {
        for (int row : {plaza.top + 2, plaza.bottom - 4}) {
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx)
                    m_world.AddStatic(x + dx, row + dy, stalls[stall % 3], z);
            }
            ++stall;
        }
    }
    for (int x : {plaza.left + 1, plaza.right - 2})
        for (int y : {plaza.top + 1, plaza.bottom - 2})
            m_world.AddStatic(x, y, ITEM_LAMP_POST, z);
    // Guards keep watch on the plaza, townsfolk stroll about it.
    for (int i = 0; i < (town.capital ? 6 : 3); ++i) {
        CDemoObject person;
        person.character = true;
        person.objectId = i % 3 == 2 ? 0x191 : 0x190;
        person.serial = m_world.NextSerial(false);
        person.name = i % 3 == 0 ? std::string("Guard ") + kKeeperNames[m_random.Range(0, 19)]
                                 : std::string(kKeeperNames[m_random.Range(0, 19)]);
        // Values in braces are worked out from left to right, so x is drawn before y with any
        // compiler. As plain function arguments their order, and with it the result, could differ.
        person.point = {plaza.left + 3 + m_random.Range(0, plaza.Width() - 6),
                        plaza.top + 5 + m_random.Range(0, 4), z};
        person.colour = i % 3 == 0 ? 0x3E9 : 0;
        m_world.objects.push_back(person);
    }
}

// Stops at the first cell that is off the surface map, wet or taken. OnMap is asked first so that
// the cell look-ups behind it get valid coordinates. The slope of the ground is not considered.
bool CDemoTowns::IsFreeGround(const CDemoRect& rect) const
{
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (!CDemoWorld::OnMap(x, y) || x >= DEMO_SURFACE_WIDTH || m_world.IsWater(x, y) ||
                (m_world.Flags(x, y) & CELL_BUILT))
                return false;
        }
    }
    return true;
}

// Cuts each row into lots and gives a lot a house with a yard, or a garden alone. Houses, and the
// shops among them, grow rarer towards the edge of the town.
void CDemoTowns::BuildBlock(CDemoTown& town, const CDemoRect& block, const CDemoRect& plaza, int& shopIndex)
{
    // Houses stand in a row along the street on the north side of the block, and a second row
    // along the south side when the block is deep enough; yards lie behind them.
    int depth = block.Height();
    std::vector<std::pair<CDemoRect, int>> rows; // row, door side (0 north, 2 south)
    // From a depth of 18 each of the two rows has at least 9 cells, enough for the smallest house
    // and its margins.
    if (depth >= 18) {
        rows.push_back({{block.left, block.top, block.right, block.top + depth / 2}, 0});
        rows.push_back({{block.left, block.top + depth / 2, block.right, block.bottom}, 2});
    } else {
        // A single row turns its doors towards the centre: a block north of it gets south doors.
        rows.push_back({block, (block.top + block.bottom) / 2 < town.centre.y ? 2 : 0});
    }
    double halfWidth = town.rect.Width() / 2.0, halfHeight = town.rect.Height() / 2.0;
    for (auto [row, doorSide] : rows) {
        int x = row.left;
        while (x + 7 <= row.right) {
            // Lots are 9 to 15 wide. If less than 7 would remain, the last lot takes the rest: in
            // a row of 20 a draw of 14 leaves 6, so the lot becomes 20 wide.
            int width = std::min(9 + m_random.Range(0, 6), row.right - x);
            if (row.right - (x + width) < 7)
                width = row.right - x;
            CDemoRect lot{x, row.top, x + width, row.bottom};
            // Advanced before the tests below, because their continue would otherwise repeat the
            // same lot for ever.
            x += width;
            int houseDepth = std::min(lot.Height() - 1, 7 + m_random.Range(0, 5));
            CDemoRect house =
                doorSide == 0
                    ? CDemoRect{lot.left + 1, lot.top + 1, lot.right - 1, lot.top + 1 + houseDepth}
                    : CDemoRect{lot.left + 1, lot.bottom - 1 - houseDepth, lot.right - 1, lot.bottom - 1};
            if (house.Width() < 6 || house.Height() < 6)
                continue;
            // The plaza is widened by one cell so that no house stands right against it.
            bool touchesPlaza = house.left < plaza.right + 1 && house.right > plaza.left - 1 &&
                                house.top < plaza.bottom + 1 && house.bottom > plaza.top - 1;
            double rx = std::fabs((house.left + house.right) / 2.0 - town.centre.x) / halfWidth;
            double ry = std::fabs((house.top + house.bottom) / 2.0 - town.centre.y) / halfHeight;
            // 0 at the centre and 1 at the edge of the town, taken from the axis on which the
            // house lies further out.
            double edge = std::max(rx, ry);
            // 95 % for houses in the inner part, then falling: 65 % at 0.75 and 27.5 % at the very
            // edge.
            double chance = edge < 0.55 ? 0.95 : 0.95 - (edge - 0.55) * 1.5;
            // The draw comes last and is made just for lots that could hold a house; moving it
            // would change all later draws.
            if (touchesPlaza || !IsFreeGround(house) || m_random.Fraction() > chance) {
                CDemoRect yard{lot.left + 1, lot.top + 1, lot.right - 1, lot.bottom - 1};
                if (!touchesPlaza)
                    PlantGarden(yard, town.centre.z);
                continue;
            }
            // The index advances only while shops remain, so the first houses built become shops:
            // up to 18 in the capital and 10 elsewhere. -1 marks a dwelling.
            int shop = shopIndex < (town.capital ? kShopCount : 10) ? shopIndex++ : -1;
            // The bank has a style of its own and houses beyond 0.75 get thatch; neither takes a
            // draw.
            int style = shop == 0 ? 4 : (edge > 0.75 ? 3 : m_random.Range(0, 2));
            BuildHouse(town, house, doorSide, shop, style);
            // The ground behind the house, away from its door, with one cell left free along the
            // back wall.
            CDemoRect yard = doorSide == 0
                                 ? CDemoRect{lot.left + 1, house.bottom + 1, lot.right - 1, lot.bottom - 1}
                                 : CDemoRect{lot.left + 1, lot.top + 1, lot.right - 1, house.top - 1};
            if (yard.Height() >= 2)
                PlantGarden(yard, town.centre.z);
        }
    }
}

void CDemoTowns::PlantGarden(const CDemoRect& yard, int z)
{
    for (int y = yard.top; y < yard.bottom; ++y) {
        for (int x = yard.left; x < yard.right; ++x) {
            if (!CDemoWorld::OnMap(x, y) || m_world.IsWater(x, y) || (m_world.Flags(x, y) & CELL_BUILT))
                continue;
            // Hashed from the cell, so planting uses no draws. Of the cells 4 % get a tree, 4 % a
            // bush and 3 % flowers, half of them red.
            double r = CDemoRandom::CellFraction(x, y, 0x6A2D);
            if (r < 0.04)
                m_world.AddStatic(x, y, ITEM_OAK_TREE, m_world.Z(x, y));
            else if (r < 0.08)
                m_world.AddStatic(x, y, ITEM_BUSH, m_world.Z(x, y));
            else if (r < 0.11)
                m_world.AddStatic(x, y, r < 0.095 ? ITEM_RED_FLOWERS : ITEM_YELLOW_FLOWERS, m_world.Z(x, y));
            // Set for bare cells too, so the whole yard counts as taken.
            m_world.AddFlags(x, y, CELL_BUILT);
        }
    }
    (void)z;
}

// Sets floor, walls, furniture and roof, then records the house as a room region. shop is an index
// into kShops or -1 for a dwelling, and style an index into kStyles.
void CDemoTowns::BuildHouse(CDemoTown& town, const CDemoRect& f, int doorSide, int shop, int style)
{
    const CStyle& s = kStyles[style];
    int z = town.centre.z;
    int doorX = (f.left + f.right) / 2;
    int doorY = doorSide == 0 ? f.top : f.bottom - 1;
    // Houses of 11 cells or more get a wall across the inside; -1 means a single room.
    int partition = f.Width() >= 11 ? f.left + f.Width() / 2 : -1;
    for (int y = f.top; y < f.bottom; ++y) {
        for (int x = f.left; x < f.right; ++x) {
            m_world.SetZ(x, y, z);
            m_world.AddFlags(x, y, CELL_BUILT);
            bool edgeX = x == f.left || x == f.right - 1;
            bool edgeY = y == f.top || y == f.bottom - 1;
            // The door is tested before the walls, since it stands in one of them.
            if (x == doorX && y == doorY) {
                m_world.AddStatic(x, y, ITEM_WOODEN_DOOR, z);
            } else if (edgeX || edgeY) {
                bool corner = edgeX && edgeY;
                // Every third wall cell is a window, corners excepted: a front 9 cells wide has
                // windows at 2 and 5, unless the door is there.
                bool window =
                    !corner && ((edgeY && (x - f.left) % 3 == 2) || (edgeX && (y - f.top) % 3 == 2));
                // The partition test after this leaves out the middle row, and that gap, floored
                // like the rest, joins the two rooms.
                m_world.AddStatic(x, y, window ? uint16_t(ITEM_WINDOW) : s.wall, z);
            } else if (x == partition && y != (f.top + f.bottom) / 2) {
                m_world.AddStatic(x, y, s.wall, z);
            } else {
                m_world.AddStatic(x, y, s.floor, z);
            }
        }
    }
    // Seeded from the position of the house, so changes to the furniture do not shift the town's
    // own sequence of draws.
    CDemoRandom random(CDemoRandom::Mix(uint64_t(f.left) << 20 ^ uint64_t(f.top)));
    if (partition > 0) {
        // The west room is the shop; the room behind the partition is furnished as living
        // quarters.
        Furnish({f.left + 1, f.top + 1, partition, f.bottom - 1}, z, shop, random);
        Furnish({partition + 1, f.top + 1, f.right - 1, f.bottom - 1}, z, -1, random);
    } else {
        Furnish({f.left + 1, f.top + 1, f.right - 1, f.bottom - 1}, z, shop, random);
    }
    AddRoof(f, z + kRoofHeight, s.roof);
    // A sign by the door of every shop.
    if (shop >= 0)
        m_world.AddStatic(doorX + 1, doorSide == 0 ? f.top - 1 : f.bottom, ITEM_SIGN, z);

    // Counted before the name is made, and shops count too: with 10 shops the first dwelling is
    // House 11.
    ++town.buildings;
    CDemoRegion room;
    room.room = true;
    room.rects.push_back(f);
    room.point = {(f.left + f.right) / 2, (f.top + f.bottom) / 2, z};
    room.group = town.name;
    if (shop >= 0) {
        room.name = town.name + " " + kShops[shop].name;
        room.classIcon = kShops[shop].classIcon;
        room.defname = "r_" + CDemoWorld::DefnameText(town.name) + "_" + kShops[shop].defname;
        if (shop == 0)
            room.keys.push_back({"SAFE", "1"});
        if (shop == 2)
            room.keys.push_back({"FLAGS", "0400"}); // instant logout at the inn
        room.keys.push_back({"TAG.VENDOR", kShops[shop].keeper});
        // Objects are added to the world here, with draws from m_random, so shops and dwellings
        // differ in how far they move the sequence.
        AddShopKeeper(town, f, shop, z);
    } else {
        char name[64];
        std::snprintf(name, sizeof name, "%s House %d", town.name.c_str(), town.buildings);
        room.name = name;
        room.classIcon = 8;
    }
    m_world.regions.push_back(room);
}

void CDemoTowns::Furnish(const CDemoRect& room, int z, int shop, CDemoRandom& random)
{
    if (room.Width() < 2 || room.Height() < 2)
        return;
    // Drops pieces that fall outside the room, so the layouts below need no checks of their own in
    // small rooms.
    auto put = [&](int x, int y, uint16_t item) {
        if (room.Contains(x, y))
            m_world.AddStatic(x, y, item, z);
    };
    // Against the back wall (the one away from the door row) and in the corners.
    int backY = room.bottom - 1;
    // The numbers are rows of kShops. Other shops share one layout with shelves and a counter, and
    // negative values mean a home.
    switch (shop) {
    case 0: // bank: counter and vaults
        for (int x = room.left; x < room.right; ++x)
            put(x, room.top + room.Height() / 2, ITEM_COUNTER);
        put(room.left, backY, ITEM_CHEST);
        put(room.right - 1, backY, ITEM_CHEST);
        break;
    case 1: // smithy
        put(room.left, room.top, ITEM_FORGE);
        put(room.left + 1, room.top, ITEM_FORGE);
        put(room.left + 2, room.top + 1, ITEM_ANVIL);
        put(room.right - 1, backY, ITEM_BARREL);
        break;
    case 6: // bakery
        put(room.left, room.top, ITEM_OVEN);
        put(room.left + 1, room.top, ITEM_OVEN);
        put(room.right - 1, room.top, ITEM_TABLE);
        break;
    default:
        if (shop >= 0) {
            for (int x = room.left; x < room.right; ++x)
                put(x, backY, ITEM_SHELF);
            for (int x = room.left + 1; x < room.right - 1; ++x)
                put(x, room.top + 1, ITEM_COUNTER);
        } else {
            put(room.left, room.top, ITEM_BED);
            put(room.left, room.top + 1, ITEM_BED);
            put(room.right - 1, room.top, ITEM_CHEST);
            int tx = room.left + room.Width() / 2, ty = room.top + room.Height() / 2;
            put(tx, ty, ITEM_TABLE);
            put(tx - 1, ty, ITEM_CHAIR);
            put(tx + 1, ty, ITEM_CHAIR);
            if (random.Chance(0.5))
                put(room.right - 1, backY, ITEM_BARREL);
            if (random.Chance(0.4))
                put(room.left, backY, ITEM_CRATE);
        }
        break;
    }
}

void CDemoTowns::AddRoof(const CDemoRect& f, int z, uint16_t roof)
{
    // The ridge runs along the longer side; the slope facing the north or west catches the light.
    bool ridgeAlongX = f.Width() >= f.Height();
    for (int y = f.top; y < f.bottom; ++y) {
        for (int x = f.left; x < f.right; ++x) {
            // Twice the distance from the middle line, which stays whole for even sizes. A depth
            // of 8 gives -7 to 7 in steps of 2 and a ridge two cells wide; a depth of 7 gives -6
            // to 6 and a ridge of one.
            int offset =
                ridgeAlongX ? 2 * (y - f.top) - (f.Height() - 1) : 2 * (x - f.left) - (f.Width() - 1);
            uint16_t item = std::abs(offset) <= 1 ? roof + 2 : (offset < 0 ? roof : roof + 1);
            m_world.AddStatic(x, y, item, z);
        }
    }
}

void CDemoTowns::BuildWall(const CDemoTown& town)
{
    const CDemoRect& r = town.rect;
    // Leaves out water and built cells, so the streets stay open as gates. The corners are reached
    // twice and the flag stops a second wall there. Each piece stands at the height of its own
    // cell.
    auto wallAt = [&](int x, int y) {
        if (!CDemoWorld::OnMap(x, y) || m_world.IsWater(x, y) || (m_world.Flags(x, y) & CELL_BUILT))
            return;
        m_world.AddStatic(x, y, ITEM_TOWN_WALL, m_world.Z(x, y));
        m_world.AddFlags(x, y, CELL_BUILT);
    };
    for (int x = r.left; x < r.right; ++x) {
        wallAt(x, r.top);
        wallAt(x, r.bottom - 1);
    }
    for (int y = r.top; y < r.bottom; ++y) {
        wallAt(r.left, y);
        wallAt(r.right - 1, y);
    }
}

void CDemoTowns::AddShopKeeper(const CDemoTown& town, const CDemoRect& room, int shop, int z)
{
    CDemoObject keeper;
    keeper.character = true;
    keeper.objectId = 0x190 + int(m_random.Next() % 2);
    // false asks for the serial of a character; items below pass true.
    keeper.serial = m_world.NextSerial(false);
    keeper.name = std::string(kKeeperNames[m_random.Range(0, 19)]) + " the " + kShops[shop].keeper;
    keeper.point = {(room.left + room.right) / 2, (room.top + room.bottom) / 2, z};
    m_world.objects.push_back(keeper);

    CDemoObject chest;
    chest.objectId = 0xE43;
    chest.serial = m_world.NextSerial(true);
    chest.name = town.name + " " + kShops[shop].name + " strongbox";
    // The rectangle is that of the whole house with its walls, so this is the floor cell in the
    // south-west corner.
    chest.point = {room.left + 1, room.bottom - 2, z};
    m_world.objects.push_back(chest);
    struct CGoods
    {
        int id;
        const char* name;
        int colour;
    };
    static const CGoods goods[] = {{0xEED, "gold coins", 0},       {0xF0F, "star sapphire", 0},
                                   {0x1BF2, "iron ingots", 0x961}, {0x103B, "loaf of bread", 0},
                                   {0xF0E, "empty bottle", 0},     {0xF7A, "black pearl", 0},
                                   {0x1766, "cut cloth", 0x21},    {0xF3F, "arrows", 0}};
    // Two to four kinds of goods.
    int count = 2 + m_random.Range(0, 2);
    for (int i = 0; i < count; ++i) {
        // Steps of 3 through 8 entries do not repeat within four items: shop 0 takes 0, 3, 6 and
        // 1.
        const CGoods& g = goods[(shop + i * 3) % 8];
        CDemoObject item;
        item.objectId = g.id;
        item.serial = m_world.NextSerial(true);
        // Ties the goods to the strongbox, which therefore needs its serial first.
        item.container = chest.serial;
        item.name = g.name;
        item.colour = g.colour;
        // Spreads the goods from 1,1 by 10 and 5 per item, not on the map but relative to the
        // small numbers used for contents.
        item.point = {1 + i * 10, 1 + i * 5, 0};
        m_world.objects.push_back(item);
    }
}

// Tries 20 places on each side and takes the first free one. If none is free the town has no
// moongate, and neither region nor point is added.
void CDemoTowns::PlaceMoongate(const CDemoTown& town)
{
    // Just outside the town on open, dry ground, looked for on the four sides in turn.
    const CDemoRect& r = town.rect;
    int tries[4][2] = {{r.right + 18, town.centre.y - 20},
                       {r.left - 18, town.centre.y + 20},
                       {town.centre.x + 24, r.bottom + 18},
                       {town.centre.x - 24, r.top - 18}};
    for (auto& spot : tries) {
        for (int shift = 0; shift < 160; shift += 8) {
            // Swings north and south with growing steps: 0, +8, -16, +24, -32 and so on up to 152.
            int cx = spot[0], cy = spot[1] + ((shift / 8) % 2 ? shift : -shift);
            // 7 by 7 cells with the gate in the middle.
            CDemoRect pad{cx - 3, cy - 3, cx + 4, cy + 4};
            if (!IsFreeGround(pad) || cx >= DEMO_SURFACE_WIDTH - 8)
                continue;
            int z = m_world.Z(cx, cy);
            for (int y = pad.top; y < pad.bottom; ++y) {
                for (int x = pad.left; x < pad.right; ++x) {
                    // The pad is levelled to the height of its middle cell, and its cells are
                    // marked so that the fields of later towns avoid it.
                    m_world.SetCell(x, y, TERRAIN_MARBLE, z);
                    m_world.AddFlags(x, y, CELL_BUILT);
                    bool corner =
                        (x == pad.left || x == pad.right - 1) && (y == pad.top || y == pad.bottom - 1);
                    if (corner)
                        m_world.AddStatic(x, y, ITEM_STANDING_STONE, z);
                }
            }
            m_world.AddStatic(cx, cy, ITEM_MOONGATE, z + 1);
            CDemoPoint point{cx, cy, z};
            m_world.moongates.push_back({point, town.name + " Moongate"});
            CDemoRegion room;
            room.room = true;
            room.name = town.name + " Moongate";
            room.rects.push_back(pad);
            room.point = point;
            room.classIcon = 9;
            room.group = "Moongates";
            room.keys.push_back({"GATE", "1"});
            room.keys.push_back({"RECALLIN", "0"});
            m_world.regions.push_back(room);
            return;
        }
    }
}

// Throws rectangles at random around the town and keeps those on free, arable ground, until 22
// fields, or 40 for the capital, are laid or 400 throws are used up.
void CDemoTowns::LayFields(const CDemoTown& town)
{
    const uint16_t crops[] = {ITEM_WHEAT, ITEM_CORN, ITEM_CABBAGE, ITEM_PUMPKINS, ITEM_VINES};
    const CDemoRect& r = town.rect;
    // A sequence of its own from the town's position, so the fields of one town do not depend on
    // how many throws another needed.
    CDemoRandom random(CDemoRandom::Mix(uint64_t(town.centre.x) * 7919 + uint64_t(town.centre.y)));
    int fields = 0;
    for (int attempt = 0; attempt < 400 && fields < (town.capital ? 40 : 22); ++attempt) {
        int w = random.Range(16, 40), h = random.Range(12, 30);
        int x = random.Range(r.left - 120, r.right + 120 - w);
        int y = random.Range(r.top - 110, r.bottom + 110 - h);
        CDemoRect field{x, y, x + w, y + h};
        // Rejects fields closer than 4 cells to the town's rectangle.
        if (field.left < r.right + 4 && field.right > r.left - 4 && field.top < r.bottom + 4 &&
            field.bottom > r.top - 4)
            continue;
        if (field.left < 8 || field.top < 8 || field.right > DEMO_SURFACE_WIDTH - 8 ||
            field.bottom > DEMO_HEIGHT - 8)
            continue;
        // Two more cells must be free on each side, which leaves a path between a field and its
        // neighbours or a road.
        CDemoRect margin{field.left - 2, field.top - 2, field.right + 2, field.bottom + 2};
        if (!IsFreeGround(margin))
            continue;
        bool arable = true;
        // Every third cell is looked at, so a small patch of other ground can end up inside a
        // field.
        for (int fy = field.top; fy < field.bottom && arable; fy += 3) {
            for (int fx = field.left; fx < field.right && arable; fx += 3) {
                EDemoTerrain kind = m_world.Kind(fx, fy);
                arable = kind == TERRAIN_GRASS || kind == TERRAIN_DIRT || kind == TERRAIN_FOREST ||
                         kind == TERRAIN_TUNDRA || kind == TERRAIN_DESERT;
            }
        }
        if (!arable)
            continue;
        uint16_t crop = crops[random.Range(0, 4)];
        bool fenced = random.Chance(0.35);
        bool rowsAlongX = random.Chance(0.5);
        for (int fy = field.top; fy < field.bottom; ++fy) {
            for (int fx = field.left; fx < field.right; ++fx) {
                m_world.SetKind(fx, fy, TERRAIN_FARMLAND);
                m_world.AddFlags(fx, fy, CELL_BUILT);
                int z = m_world.Z(fx, fy);
                // The outer ring gets a fence or stays bare; crops fill every second row or column
                // inside it.
                bool edge =
                    fx == field.left || fy == field.top || fx == field.right - 1 || fy == field.bottom - 1;
                if (fenced && edge)
                    m_world.AddStatic(fx, fy, ITEM_FENCE, z);
                else if (!edge && ((rowsAlongX ? fy : fx) % 2 == 0))
                    m_world.AddStatic(fx, fy, crop, z);
            }
        }
        if (random.Chance(0.3))
            m_world.AddStatic(field.left + 2, field.top + 2, ITEM_HAY_BALE,
                              m_world.Z(field.left + 2, field.top + 2));
        ++fields;
    }
}

// A* over blocks of 8 by 8 cells with steps in eight directions. route receives block numbers from
// start to goal and is left as it was when the result is false.
bool CDemoTowns::FindRoute(int from, int to, std::vector<int>& route) const
{
    const int w = CDemoLandscape::GRID_W, h = CDemoLandscape::GRID_H;
    // Price of entering a block, judged by its centre cell; negative means closed. A river block
    // costs as much as 14 of grass, so roads go a long way round before they cross one. Rivers are
    // tested first because the water test would close them.
    auto cost = [&](int node) {
        int x = (node % w) * 8 + 4, y = (node / w) * 8 + 4;
        if (m_world.Flags(x, y) & CELL_RIVER)
            return 14.0;
        if (m_world.IsWater(x, y))
            return -1.0;
        switch (m_world.Kind(x, y)) {
        case TERRAIN_ROCK:
            return 7.0;
        case TERRAIN_SNOW:
            return 9.0;
        case TERRAIN_SWAMP:
            return 3.0;
        case TERRAIN_FOREST:
        case TERRAIN_JUNGLE:
            return 1.5;
        case TERRAIN_ROAD:
            return 0.4; // join roads already laid
        default:
            return 1.0;
        }
    };
    std::vector<double> best(size_t(w) * h, 1e30);
    std::vector<int> previous(size_t(w) * h, -1);
    using CEntry = std::pair<double, int>;
    std::priority_queue<CEntry, std::vector<CEntry>, std::greater<CEntry>> open;
    // Straight distance times 0.4, the lowest price of a block, so the estimate stays below the
    // true cost apart from rounding. A cheaper kind of ground would need a lower factor here, or
    // routes would no longer be the best.
    auto heuristic = [&](int node) {
        double dx = node % w - to % w, dy = node / w - to / w;
        return std::sqrt(dx * dx + dy * dy) * 0.4;
    };
    best[from] = 0.0;
    open.push({heuristic(from), from});
    while (!open.empty()) {
        auto [f, node] = open.top();
        open.pop();
        if (node == to)
            break;
        // An improved block is pushed again and its old entry stays in the queue; this drops the
        // outdated one. The small margin absorbs rounding.
        if (f - heuristic(node) > best[node] + 1e-9)
            continue;
        int gx = node % w, gy = node / w;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = gx + dx, ny = gy + dy;
                // The outermost ring of blocks is closed, so roads keep off the edge of the map.
                if ((!dx && !dy) || nx < 1 || ny < 1 || nx >= w - 1 || ny >= h - 1)
                    continue;
                int next = ny * w + nx;
                double c = cost(next);
                if (c < 0.0)
                    continue;
                // Difference in elevation between the two block centres. With the factor 220 a
                // step of 0.01 adds 2.2, more than two blocks of grass, so roads follow the
                // valleys.
                double climb = std::fabs(double(m_landscape.Elevation(nx * 8 + 4, ny * 8 + 4)) -
                                         double(m_landscape.Elevation(gx * 8 + 4, gy * 8 + 4)));
                double step = (dx && dy ? 1.4142 : 1.0) * (c + climb * 220.0);
                if (best[node] + step < best[next]) {
                    best[next] = best[node] + step;
                    previous[next] = node;
                    open.push({best[next] + heuristic(next), next});
                }
            }
        }
    }
    // The goal has no predecessor if it was not reached, and also if it is the start itself; both
    // give no route.
    if (previous[to] < 0)
        return false;
    route.clear();
    // Follows the predecessors back to the start, whose -1 ends the loop, hence the reversal after
    // it.
    for (int node = to; node >= 0; node = previous[node])
        route.push_back(node);
    std::reverse(route.begin(), route.end());
    return true;
}

// Kruskal's method: takes pairs of towns by distance and skips those already connected. Short
// roads come first, and FindRoute makes later ones run along them because road blocks are cheap.
void CDemoTowns::LayRoads()
{
    // Join the towns like a spanning tree, nearest pairs first, plus one extra link for a loop.
    struct CPair
    {
        double distance;
        int a, b;
    };
    std::vector<CPair> pairs;
    for (int a = 0; a < int(m_towns.size()); ++a) {
        for (int b = a + 1; b < int(m_towns.size()); ++b) {
            double dx = m_towns[a].centre.x - m_towns[b].centre.x,
                   dy = m_towns[a].centre.y - m_towns[b].centre.y;
            pairs.push_back({std::sqrt(dx * dx + dy * dy), a, b});
        }
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const CPair& p, const CPair& q) { return p.distance < q.distance; });
    // Union-find: towns with the same root are connected.
    std::vector<int> set(m_towns.size());
    std::iota(set.begin(), set.end(), 0);
    auto find = [&](int i) {
        // Path halving: each look-up also shortens the chain it walks.
        while (set[i] != i)
            i = set[i] = set[set[i]];
        return i;
    };
    int extra = 1;
    const int w = CDemoLandscape::GRID_W;
    for (const CPair& pair : pairs) {
        bool joined = find(pair.a) == find(pair.b);
        // Towns more than 2600 cells apart get no direct road. One pair that is already connected
        // is let through to close a loop.
        if (pair.distance > 2600.0 || (joined && extra == 0))
            continue;
        std::vector<int> route;
        const CDemoTown& a = m_towns[pair.a];
        const CDemoTown& b = m_towns[pair.b];
        // Turns the centres into block numbers. Without a route the two stay separate, so a later
        // pair can still connect them another way.
        if (!FindRoute((a.centre.y / 8) * w + a.centre.x / 8, (b.centre.y / 8) * w + b.centre.x / 8, route))
            continue;
        // Spent after the route was found, so a failed search does not cost the extra link.
        if (joined)
            --extra;
        set[find(pair.a)] = find(pair.b);
        LayRoad(route, a.name + " - " + b.name);
    }
}

// Turns the blocks into a smooth line, walks it cell by cell and lays a strip three cells wide,
// with a bridge wherever it meets a river. Bridges are collected in m_bridges with their two ends.
void CDemoTowns::LayRoad(const std::vector<int>& route, const std::string& roadName)
{
    const int w = CDemoLandscape::GRID_W;
    std::vector<std::pair<double, double>> points;
    for (int node : route) {
        int gx = node % w, gy = node / w;
        // Moves each point up to 2 cells off the block's centre so that the road does not look
        // ruled. The shift is hashed from the block, so two roads through one block use the same
        // point.
        points.push_back({gx * 8 + 4 + (CDemoRandom::CellFraction(gx, gy, 0x20AD) - 0.5) * 4.0,
                          gy * 8 + 4 + (CDemoRandom::CellFraction(gx, gy, 0x20AE) - 0.5) * 4.0});
    }
    // Corner cutting rounds the bends.
    for (int pass = 0; pass < 3; ++pass) {
        // Each pass replaces a stretch by its points at one and three quarters and keeps both
        // ends. That doubles the number of points: 10 become 80 after three passes.
        std::vector<std::pair<double, double>> smooth{points.front()};
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            auto [ax, ay] = points[i];
            auto [bx, by] = points[i + 1];
            smooth.push_back({ax * 0.75 + bx * 0.25, ay * 0.75 + by * 0.25});
            smooth.push_back({ax * 0.25 + bx * 0.75, ay * 0.25 + by * 0.75});
        }
        smooth.push_back(points.back());
        points.swap(smooth);
    }
    // Height of the last dry cell on the line. On water it does not change, so the deck keeps the
    // level of the bank it started from.
    int landZ = 0;
    bool onBridge = false;
    CDemoPoint bridgeStart;
    int lastX = -1, lastY = -1;
    std::vector<std::pair<int, int>> deck;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        auto [ax, ay] = points[i];
        auto [bx, by] = points[i + 1];
        // Two samples for each cell of length, so that the line skips no cells; repeated ones are
        // dropped below.
        int steps = std::max(1, int(std::ceil(std::hypot(bx - ax, by - ay) * 2.0)));
        for (int s = 0; s < steps; ++s) {
            double px = ax + (bx - ax) * s / steps, py = ay + (by - ay) * s / steps;
            int cx = int(std::floor(px)), cy = int(std::floor(py));
            if (cx == lastX && cy == lastY)
                continue;
            lastX = cx;
            lastY = cy;
            bool water = m_world.IsWater(cx, cy);
            if (!water) {
                landZ = m_world.Z(cx, cy);
                if (onBridge) {
                    onBridge = false;
                    // Roads that share a stretch share its bridges.
                    bool known = false;
                    // A bridge starting within 8 cells, counted as x plus y distance, of a
                    // recorded one is taken for the same.
                    for (const CDemoBridge& bridge : m_bridges)
                        known = known || (std::abs(bridge.from.x - bridgeStart.x) +
                                              std::abs(bridge.from.y - bridgeStart.y) <
                                          8);
                    if (!known)
                        m_bridges.push_back({bridgeStart, {cx, cy, landZ}, "Bridge on the road " + roadName});
                }
            } else if (!onBridge && (m_world.Flags(cx, cy) & CELL_RIVER)) {
                // The start is the first river cell on the line; the end will be the first dry
                // cell after it.
                onBridge = true;
                bridgeStart = {cx, cy, landZ};
            }
            // A 3 by 3 brush around the line. Town cells are left out, as their streets are
            // already laid.
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int x = cx + dx, y = cy + dy;
                    if (!CDemoWorld::OnMap(x, y) || (m_world.Flags(x, y) & CELL_TOWN))
                        continue;
                    if (m_world.IsWater(x, y)) {
                        // True for river cells without anything on them. Marking them built keeps
                        // overlapping brush strokes from stacking planks.
                        if ((m_world.Flags(x, y) & (CELL_RIVER | CELL_BUILT)) == CELL_RIVER) {
                            m_world.AddStatic(x, y, ITEM_WOODEN_BRIDGE, landZ);
                            m_world.AddFlags(x, y, CELL_BUILT);
                            deck.push_back({x, y});
                        }
                    } else if (!(m_world.Flags(x, y) & CELL_BUILT) || m_world.Kind(x, y) == TERRAIN_ROAD) {
                        // Only the kind of ground changes, so the road follows the terrain. Built
                        // cells are left alone unless they are road already.
                        m_world.SetKind(x, y, TERRAIN_ROAD);
                        m_world.AddFlags(x, y, CELL_BUILT);
                    }
                }
            }
        }
    }
    // Railings along the open water beside the deck.
    for (auto [x, y] : deck) {
        int z = 0;
        // Finds the deck's height again from the statics of its block, where x and y are positions
        // 0 to 7 inside the block. If a cell holds several statics the last one counts.
        for (const CMulStatic& record : m_world.BlockStatics(MulBlockNumber(x / 8, y / 8))) {
            if (record.x == (x & 7) && record.y == (y & 7))
                z = record.z;
        }
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            int nx = x + dx, ny = y + dy;
            if (CDemoWorld::OnMap(nx, ny) && m_world.IsWater(nx, ny) &&
                !(m_world.Flags(nx, ny) & CELL_BUILT)) {
                // Stands on the water cell next to the deck, at the deck's height, and leaves the
                // deck itself clear. The flag stops a second railing from a neighbouring deck
                // cell.
                m_world.AddStatic(nx, ny, ITEM_BRIDGE_RAILING, z);
                m_world.AddFlags(nx, ny, CELL_BUILT);
            }
        }
    }
}
