/*
 * Turns layered noise and one hand-designed corner into the surface of the map, with its seas,
 * rivers, lakes, plants and animals. Shape computes an elevation for each cell and derives terrain
 * from it, then Drain traces how water runs off a coarser grid and draws the rivers, and FillLakes
 * floods the hollows that Drain found. Plant and PlaceWildlife read the finished terrain and avoid
 * built and town cells, so they belong after both Shape and any building. Elevation is a plain
 * number with the sea surface at 0, kept in m_elevation, and HeightOf converts it to map height.
 */
#include "demo/demolandscape.h"

#include "demo/demonoise.h"
#include "demo/demoparallel.h"
#include "demo/demorandom.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <queue>
#include <utility>

namespace {

// Separate seeds keep the fields unrelated, so that, for example, wet ground does not simply
// follow the mountain ranges.
const CDemoNoise kWarpX(1101);
const CDemoNoise kWarpY(2203);
const CDemoNoise kLand(3307);
const CDemoNoise kContinents(4409);
const CDemoNoise kRanges(5501);
const CDemoNoise kRidges(6607);
const CDemoNoise kMoisture(7703);
const CDemoNoise kClimate(8803);
const CDemoNoise kDetail(9901);
const CDemoNoise kGrowth(10007);
const CDemoNoise kRiverBend(11003);

// Rivers begin where this many blocks drain into one.
constexpr int kRiverSource = 300;

// Returns 0 up to edge0, 1 from edge1 on, and an S-curve between, with no kink at either end. The
// edges must differ. Between 0 and 120, a value of 30 gives about 0.16 and 60 gives 0.5.
double SmoothStep(double edge0, double edge1, double value)
{
    double t = std::clamp((value - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// The program opens over the north-west corner of the map, so the land there is laid out by hand
// instead of being left to the noise: a peninsula with a round bay for a harbour on its west
// coast, hills in the east and a river valley from them down to the bay. It joins the continent
// in the south-west; a strait parts it from the continent's north coast further east. The
// designed land takes over from the noise inside the corner and fades into it at its edges.
constexpr double kHomeEast = 1300.0, kHomeEastFade = 170.0, kHomeSouthFade = 70.0;

// The south edge of the designed corner: across the neck in the west, then along the strait.
double HomeSouth(double x)
{
    // The line stays at 690 up to x = 560, then climbs north, reaching 582 at x = 860 and stopping
    // at 420 from x = 1310 on.
    return std::clamp(690.0 - (x - 560.0) * 0.36, 420.0, 690.0);
}

// A minimum with a rounded corner: where the inputs differ by k or more it is the plain minimum,
// and where they are equal it is lower by k / 4. Two values of 100 with k = 60 give 85. k must be
// above zero.
double SmoothMin(double a, double b, double k)
{
    double h = std::max(k - std::fabs(a - b), 0.0) / k;
    return std::min(a, b) - h * h * k / 4.0;
}

// Projects the point on the line and clamps it to the segment, so beyond an end the distance to
// that end is returned. The two ends must not coincide, as the squared length is a divisor.
double DistanceToSegment(double x, double y, double ax, double ay, double bx, double by)
{
    double lx = bx - ax, ly = by - ay;
    double t = std::clamp(((x - ax) * lx + (y - ay) * ly) / (lx * lx + ly * ly), 0.0, 1.0);
    return std::hypot(x - (ax + t * lx), y - (ay + t * ly));
}

} // namespace

// The share of the designed land at a cell: 1 inside the corner, 0 from x = 1470 or from 70 cells
// south of the HomeSouth line, and a smooth mix between. Halfway through the eastern fade, at x =
// 1385, it is 0.5 in the north.
double CDemoLandscape::HomeWeight(int x, int y)
{
    return (1.0 - SmoothStep(kHomeEast, kHomeEast + kHomeEastFade, x)) *
           (1.0 - SmoothStep(HomeSouth(x), HomeSouth(x) + kHomeSouthFade, y));
}

// x and y are map cells and place the designed shapes; wx and wy are the warped noise coordinates
// that roughen them. Returns the elevation, negative under the sea, and sets ridge to the part of
// it that comes from rocky crests, which stays 0 at sea.
double CDemoLandscape::HomeElevation(double x, double y, double wx, double wy, double& ridge)
{
    ridge = 0.0;
    // Cells inland from the designed coastline (negative out at sea), frayed by the noise.
    double fray = kLand.Fractal(wx * 5.0, wy * 5.0, 6);
    // Each of these measures roughly how many cells the point lies inland of one shore. The west
    // coast, for instance, swings between x = 155 and x = 215.
    double west = x - 185.0 - 30.0 * std::sin(y / 130.0);
    double north = y - 125.0 - 30.0 * std::sin(x / 170.0 + 1.0);
    double east = 1160.0 + 0.45 * std::max(0.0, y - 230.0) - x;
    // The strait: its north shore runs from the neck to the north-east; west of it the land goes on.
    double strait = (560.0 - x) * 0.25 + (575.0 - y) + std::max(0.0, 600.0 - x) * 3.0;
    // Being inland means being inland of every shore, hence the minimum; the smooth version rounds
    // the capes where two shores meet.
    double outline = SmoothMin(SmoothMin(SmoothMin(west, north, 200.0), east, 220.0), strait, 220.0);
    // Bending the coordinates before measuring keeps the bay from being an exact circle. The
    // result is negative within the bay, so taking the minimum with it cuts the bay out of the
    // land.
    double bx = x + 55.0 * kRiverBend.Gradient(x / 140.0, y / 140.0);
    double by = y + 55.0 * kRiverBend.Gradient(y / 140.0 + 17.0, x / 140.0);
    double bay = std::hypot(bx - HOME_BAY_X, by - HOME_BAY_Y) - HOME_BAY_RADIUS;
    // Below zero this becomes the sea bottom: -100 gives an elevation of -0.06 and -240 gives
    // -0.334. Both slopes meet at -0.084, so there is no step in the bottom at -140.
    double inland =
        SmoothMin(outline, bay, 60.0) + 55.0 * fray + 60.0 * kLand.Fractal(wx * 1.8 + 5.0, wy * 1.8, 3);
    // Out at sea the bottom shelves gently as far as the middle of the bay, then falls away.
    if (inland < 0.0)
        return std::max(inland > -140.0 ? inland * 0.0006 : -0.084 + (inland + 140.0) * 0.0025, -0.9);
    // Beaches are wide where the land rises slowly.
    double gentle = 0.5 + 0.5 * kClimate.Gradient(x / 260.0, y / 260.0);
    // The ground climbs quickly at first and levels off towards 0.22. With gentle at 0.5 the scale
    // is 220 cells, so 220 cells inland the first term is about 0.14.
    double e = 0.22 * (1.0 - std::exp(-inland / (110.0 + 220.0 * gentle))) + 0.04 * fray;
    double crest = kRidges.Ridged(wx * 7.5, wy * 7.5, 5);
    // Fades the hills in over the first 120 cells from the shore, so that they do not stand as
    // cliffs in the sea.
    double rise = SmoothStep(0.0, 120.0, inland);
    // Downs along the north coast, and high hills round the head of the valley.
    double downs = DistanceToSegment(x, y, 430.0, 240.0, 900.0, 210.0);
    // A bell curve round the line: full weight on it and about 0.37 of that at 70 cells.
    double downsWeight = rise * std::exp(-std::pow(downs / 70.0, 2.0));
    double hillsWeight =
        rise * std::exp(-(std::pow((x - 950.0) / 250.0, 2.0) + std::pow((y - 250.0) / 150.0, 2.0)));
    e += downsWeight * 0.18 + hillsWeight * 0.3;
    // Rock shows on the crests.
    ridge = (0.5 * downsWeight + 0.6 * hillsWeight) * crest * crest;
    e += ridge;
    // The valley floor falls steadily from the hills to the north-east shore of the bay.
    const double valley[][2] = {{1060.0, 390.0}, {900.0, 355.0}, {790.0, 335.0},
                                {620.0, 320.0},  {480.0, 295.0}, {HOME_BAY_X + 60.0, HOME_BAY_Y - 100.0}};
    // While the loop runs, floor holds the distance along the valley to the nearest point found so
    // far and along the length already walked. The points must therefore run from the head of the
    // valley to the bay.
    double nearest = 1e9, floor = 0.0, along = 0.0;
    for (size_t i = 0; i + 1 < std::size(valley); ++i) {
        double ax = valley[i][0], ay = valley[i][1], lx = valley[i + 1][0] - ax, ly = valley[i + 1][1] - ay;
        double length = std::hypot(lx, ly);
        double t = std::clamp(((x - ax) * lx + (y - ay) * ly) / (length * length), 0.0, 1.0);
        double d = std::hypot(x - (ax + t * lx), y - (ay + t * ly));
        if (d < nearest) {
            nearest = d;
            floor = along + t * length;
        }
        along += length;
    }
    // Here floor changes from a distance to an elevation: 0.175 at the head, 0.095 half way and
    // 0.015 at the bay. The steady fall gives Drain a way down to the sea.
    floor = 0.015 + 0.16 * (1.0 - floor / along);
    double inValley = std::exp(-std::pow(nearest / 70.0, 2.0));
    // The valley only cuts into higher ground and does not fill lower ground. The ridge shrinks
    // with it, since ShapeRow would otherwise turn the valley floor to rock.
    if (e > floor) {
        e += (floor - e) * inValley;
        ridge *= 1.0 - inValley;
    }
    return e;
}

namespace {

// The two extra samples in each direction let ShapeRow read the neighbour to the right and below
// even at the last cell.
constexpr int kCoarseStep = 4;
constexpr int kCoarseW = DEMO_SURFACE_WIDTH / kCoarseStep + 2;
constexpr int kCoarseH = DEMO_HEIGHT / kCoarseStep + 2;

} // namespace

// These fields change slowly, so Shape samples them on every fourth cell and ShapeRow
// interpolates, which saves most of the noise work. The values must stay in the order of the
// members of CBroadFields.
CDemoLandscape::CBroadFields CDemoLandscape::BroadFieldsAt(double x, double y)
{
    double px = x / 1024.0;
    double py = y / 1024.0;
    return {float(kWarpX.Fractal(px * 1.3 + 3.1, py * 1.3 + 7.7, 4)),
            float(kWarpY.Fractal(px * 1.3 - 5.3, py * 1.3 + 1.9, 4)),
            float(kContinents.Fractal(px * 0.42 + 11.0, py * 0.42 - 3.0, 3)),
            float(kRanges.Fractal(px * 0.9 + 2.2, py * 0.9 + 8.8, 3)),
            float(kClimate.Fractal(px * 0.8, py * 0.8, 3)),
            float(kMoisture.Fractal(px * 1.4 + 4.0, py * 1.4 - 2.0, 6))};
}

CDemoLandscape::CDemoLandscape(CDemoWorld& world)
    : m_world(world), m_elevation(size_t(DEMO_SURFACE_WIDTH) * DEMO_HEIGHT, 0.0f)
{
}

double CDemoLandscape::HeightOf(double elevation)
{
    return elevation * 62.0 + elevation * elevation * 48.0;
}

// The order is fixed: rows interpolate the coarse samples, Drain needs the elevation of all rows,
// and FillLakes needs the levels that Drain computes. Rows can run in parallel because they only
// read the samples and each writes its own cells.
void CDemoLandscape::Shape()
{
    m_broad.resize(size_t(kCoarseW) * kCoarseH);
    RunInParallel(kCoarseH, [this](int begin, int end) {
        for (int gy = begin; gy < end; ++gy)
            for (int gx = 0; gx < kCoarseW; ++gx)
                m_broad[size_t(gy) * kCoarseW + gx] = BroadFieldsAt(gx * kCoarseStep, gy * kCoarseStep);
    });
    RunInParallel(DEMO_HEIGHT, [this](int begin, int end) {
        for (int y = begin; y < end; ++y)
            ShapeRow(y);
    });
    m_broad.clear();
    // Clearing a vector keeps its memory, so this asks for it to be released before the drainage
    // grids are made.
    m_broad.shrink_to_fit();
    Drain();
    FillLakes();
}

void CDemoLandscape::ShapeRow(int y)
{
    int gy = y / kCoarseStep;
    // Position between two coarse samples: x = 10 lies in step 2 with u = 0.5, half way to the
    // next sample.
    float v = float(y % kCoarseStep) / kCoarseStep;
    for (int x = 0; x < DEMO_SURFACE_WIDTH; ++x) {
        int gx = x / kCoarseStep;
        float u = float(x % kCoarseStep) / kCoarseStep;
        const CBroadFields& a = m_broad[size_t(gy) * kCoarseW + gx];
        const CBroadFields& b = m_broad[size_t(gy) * kCoarseW + gx + 1];
        const CBroadFields& c = m_broad[size_t(gy + 1) * kCoarseW + gx];
        const CBroadFields& d = m_broad[size_t(gy + 1) * kCoarseW + gx + 1];
        // Bilinear interpolation of one field, chosen by member pointer, between the four samples
        // around the cell.
        auto blend = [&](float CBroadFields::*field) {
            float top = a.*field + (b.*field - a.*field) * u;
            float bottom = c.*field + (d.*field - c.*field) * u;
            return double(top + (bottom - top) * v);
        };
        double px = x / 1024.0;
        double py = y / 1024.0;
        // Sampling the land at displaced coordinates bends its outlines, so that coasts and ranges
        // wind instead of looking like round noise blobs.
        double wx = px + 0.42 * blend(&CBroadFields::warpX);
        double wy = py + 0.42 * blend(&CBroadFields::warpY);
        double e =
            kLand.Fractal(wx * 1.2, wy * 1.2, 8) * 0.85 + blend(&CBroadFields::continents) * 0.75 + 0.05;
        // The open sea all round the edge of the surface.
        double edge = std::min(std::min(x, DEMO_SURFACE_WIDTH - 1 - x), std::min(y, DEMO_HEIGHT - 1 - y));
        // Lowers the land by 0.9 at the very edge and by 0.225 at 210 cells from it, with nothing
        // taken off beyond 420.
        if (edge < 420.0) {
            double t = 1.0 - edge / 420.0;
            e -= t * t * 0.9;
        }
        double ridge = 0.0;
        // Mountains are added to land only, so they cannot lift the sea bed into islands. The last
        // factor fades them out towards the coast, where e is close to 0.
        if (e > 0.0) {
            double mask = SmoothStep(-0.2, 0.3, blend(&CBroadFields::ranges));
            double r = kRidges.Ridged(wx * 2.4, wy * 2.4, 6);
            ridge = mask * r * r * 1.25 * SmoothStep(0.0, 0.14, e);
            e += ridge;
        }
        // Elevation and ridge are mixed by the same weight, so that rock keeps to the crests that
        // the mixed elevation really has. At weight 1 the noise land is replaced completely.
        double home = HomeWeight(x, y);
        if (home > 0.0) {
            double homeRidge = 0.0;
            e += (HomeElevation(x, y, wx, wy, homeRidge) - e) * home;
            ridge += (homeRidge - ridge) * home;
        }
        // Stored before the terrain is chosen and for sea cells too, because Drain starts its
        // flood from the negative values.
        m_elevation[size_t(y) * DEMO_SURFACE_WIDTH + x] = float(e);
        if (e < 0.0) {
            double depth = -e;
            // Each of the three waters has its own depth scale from 0 to 7, so the number starts
            // again at 0 at each border. An elevation of -0.02 is shallow water of depth 4, and
            // -0.1 is ordinary water, also of depth 4.
            if (depth < 0.035) {
                m_world.SetCell(x, y, TERRAIN_SHALLOW_WATER, -5);
                m_world.SetDepth(x, y, std::min(7, int(depth / 0.035 * 8.0)));
            } else if (depth < 0.15) {
                m_world.SetCell(x, y, TERRAIN_WATER, -5);
                m_world.SetDepth(x, y, std::min(7, int((depth - 0.035) / 0.115 * 8.0)));
            } else {
                m_world.SetCell(x, y, TERRAIN_DEEP_WATER, -5);
                m_world.SetDepth(x, y, std::min(7, int((depth - 0.15) / 0.35 * 8.0)));
            }
            continue;
        }
        double height = HeightOf(e);
        double detail = kDetail.Fractal(px * 9.0, py * 9.0, 3);
        double warmth =
            Latitude(x, y) / double(DEMO_HEIGHT) + 0.12 * blend(&CBroadFields::warmth) + 0.03 * detail;
        // A fine grain frays the edges between forest and meadow.
        double grain = kDetail.Gradient(px * 48.0 + 7.0, py * 48.0 - 3.0);
        double moisture = blend(&CBroadFields::moisture) + 0.22 * detail + 0.05 * grain;
        // Woods and meadows take turns more often in the designed corner.
        moisture += home * 0.3 * kMoisture.Fractal(px * 5.0 + 9.0, py * 5.0, 3);
        // In cold country the snow line drops from a height of 96 to 50, before the noise is
        // added, so hills there are white where warmer ones would still be green.
        bool cold = warmth < 0.17;
        bool hot = warmth > 0.8;
        // The first match wins, so the order matters: beaches come before everything, and snow and
        // rock come before the climate is asked. Swamp has to precede forest, since its moisture
        // would also satisfy the forest test.
        EDemoTerrain kind;
        if (e < 0.016 + 0.01 * detail)
            kind = cold ? TERRAIN_TUNDRA : TERRAIN_SAND;
        else if (height > 96.0 - (cold ? 46.0 : 0.0) + 8.0 * detail + 3.0 * grain)
            kind = TERRAIN_SNOW;
        else if (ridge > 0.2 + 0.05 * detail + 0.04 * grain || height > 66.0 + 4.0 * grain)
            kind = TERRAIN_ROCK;
        else if (cold)
            kind = moisture > 0.05 ? TERRAIN_FOREST : TERRAIN_TUNDRA;
        else if (hot)
            kind = moisture < -0.02 ? TERRAIN_DESERT : (moisture > 0.16 ? TERRAIN_JUNGLE : TERRAIN_GRASS);
        else if (moisture > 0.3 && e < 0.09)
            kind = TERRAIN_SWAMP;
        else if (moisture > 0.08)
            kind = TERRAIN_FOREST;
        else if (moisture < -0.42)
            kind = TERRAIN_DIRT;
        else
            kind = TERRAIN_GRASS;
        m_world.SetKind(x, y, kind);
        // Moisture 0 is stored as 128, the value from which PlantColumns starts to thicken the
        // trees on grass.
        m_world.SetWetness(x, y, std::clamp(int((moisture + 1.0) * 128.0), 0, 255));
        // Height is passed in sixteenths, which keeps slopes smoother than whole steps would: 20.5
        // becomes 328.
        m_world.SetFineZ(x, y, int(height * 16.0));
    }
}

// Works on a grid with one node per block of 8 by 8 cells. Water levels are found from the sea
// inland, flow is summed from the heights down, and nodes with enough flow are then drawn as
// river.
void CDemoLandscape::Drain()
{
    const int nodes = GRID_W * GRID_H;
    m_gridLevel.assign(nodes, 0.0f);
    m_gridFill.assign(nodes, 0.0f);
    m_downstream.assign(nodes, -1);
    m_drainage.assign(nodes, 0);
    for (int gy = 0; gy < GRID_H; ++gy) {
        for (int gx = 0; gx < GRID_W; ++gx)
            m_gridLevel[gy * GRID_W + gx] = Elevation(gx * 8 + 4, gy * 8 + 4);
    }
    // Flood the land from the sea upwards, lowest first: each node drains into the node that
    // reached it, and a hollow fills up to its rim, so every path leads down to the sea.
    using CEntry = std::pair<float, int>;
    std::priority_queue<CEntry, std::vector<CEntry>, std::greater<CEntry>> open;
    std::vector<uint8_t> reached(nodes, 0);
    std::vector<int> order;
    order.reserve(nodes);
    // All sea nodes start the flood and keep -1 as their downstream node. Land that no flood
    // reaches would stay out of the order and get no river.
    for (int n = 0; n < nodes; ++n) {
        if (m_gridLevel[n] < 0.0f) {
            reached[n] = 1;
            m_gridFill[n] = m_gridLevel[n];
            open.push({m_gridLevel[n], n});
        }
    }
    // The lowest level leaves the queue first, so a hollow is entered over the lowest point of its
    // rim. A node is marked when it is queued, which fixes its downstream node to the first one
    // that reached it.
    while (!open.empty()) {
        auto [level, n] = open.top();
        open.pop();
        order.push_back(n);
        int gx = n % GRID_W, gy = n / GRID_W;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = gx + dx, ny = gy + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= GRID_W || ny >= GRID_H)
                    continue;
                int next = ny * GRID_W + nx;
                if (reached[next])
                    continue;
                reached[next] = 1;
                // A hollow at 0.12 behind a rim at 0.20 fills to 0.2001. The tiny addition makes
                // the level rise along the path, so that flat ground and lakes still have a
                // direction of flow.
                m_gridFill[next] = std::max(m_gridLevel[next], level + 0.0001f);
                m_downstream[next] = n;
                open.push({m_gridFill[next], next});
            }
        }
    }
    // The order lists a node after the one it drains into. Going backwards, all that flows into a
    // node has been added before the node hands its own sum on.
    for (int i = int(order.size()) - 1; i >= 0; --i) {
        int n = order[i];
        if (m_gridLevel[n] < 0.0f)
            continue;
        // The mild north-west corner gets more rain.
        m_drainage[n] += 1 + int(3.0 * HomeWeight((n % GRID_W) * 8 + 4, (n / GRID_W) * 8 + 4));
        if (m_downstream[n] >= 0 && m_gridLevel[m_downstream[n]] >= 0.0f)
            m_drainage[m_downstream[n]] += m_drainage[n];
    }
    // Width grows with the logarithm of the flow: 1.3 cells at the source threshold of 300, 2.55
    // at 600 and 3.8 at 1200. Sea nodes and nodes without a downstream neighbour are left out, as
    // DrawRiverNode needs one.
    for (int n : order) {
        if (m_gridLevel[n] >= 0.0f && m_drainage[n] >= kRiverSource && m_downstream[n] >= 0)
            DrawRiverNode(n, 1.3 + 1.25 * std::log2(double(m_drainage[n]) / kRiverSource));
    }
}

// Shifts the node up to 3.5 cells from the centre of its block, so that rivers do not follow the
// grid. The shift depends on the node alone, so neighbouring pieces compute the same point and
// meet.
void CDemoLandscape::RiverPoint(int node, double& x, double& y) const
{
    int gx = node % GRID_W, gy = node / GRID_W;
    x = gx * 8 + 4 + (CDemoRandom::CellFraction(gx, gy, 71) - 0.5) * 7.0;
    y = gy * 8 + 4 + (CDemoRandom::CellFraction(gx, gy, 72) - 0.5) * 7.0;
}

void CDemoLandscape::DrawRiverNode(int node, double width)
{
    // The river bends through the node's point, from half way to its upstream neighbour (or the
    // point itself at a source) to half way to its downstream neighbour.
    int down = m_downstream[node];
    double px, py, dx, dy;
    RiverPoint(node, px, py);
    RiverPoint(down, dx, dy);
    double ex = (px + dx) / 2.0, ey = (py + dy) / 2.0;
    int up = -1;
    int gx = node % GRID_W, gy = node / GRID_W;
    for (int oy = -1; oy <= 1 && up < 0; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
            int nx = gx + ox, ny = gy + oy;
            if ((ox || oy) && nx >= 0 && ny >= 0 && nx < GRID_W && ny < GRID_H) {
                int n = ny * GRID_W + nx;
                if (m_downstream[n] == node && m_drainage[n] >= kRiverSource &&
                    (up < 0 || m_drainage[n] > m_drainage[up]))
                    up = n;
            }
        }
    }
    double sx = px, sy = py;
    if (up >= 0) {
        double ux, uy;
        RiverPoint(up, ux, uy);
        sx = (ux + px) / 2.0;
        sy = (uy + py) / 2.0;
    }
    double previousX = sx, previousY = sy;
    // Four straight pieces approximate a quadratic curve with the node's point as its control
    // point. As the curve ends half way to the next node and heads straight for it, the next curve
    // can carry on without a corner.
    for (int step = 1; step <= 4; ++step) {
        double t = step / 4.0;
        double x = (1 - t) * (1 - t) * sx + 2 * (1 - t) * t * px + t * t * ex;
        double y = (1 - t) * (1 - t) * sy + 2 * (1 - t) * t * py + t * t * ey;
        DrawRiverSegment(previousX, previousY, x, y, width);
        previousX = x;
        previousY = y;
    }
}

void CDemoLandscape::DrawRiverSegment(double ax, double ay, double bx, double by, double width)
{
    // Caps the width so that the largest rivers do not grow without limit.
    width = std::min(width, 9.0);
    double half = width / 2.0;
    // The margin round the segment leaves room for the sandy bank and for the wobble applied to
    // the coordinates.
    int reach = int(half + 4.0);
    int x0 = int(std::min(ax, bx)) - reach, x1 = int(std::max(ax, bx)) + reach;
    int y0 = int(std::min(ay, by)) - reach, y1 = int(std::max(ay, by)) + reach;
    double lx = bx - ax, ly = by - ay;
    // The lower bound avoids a division by zero when both ends fall on the same point.
    double length2 = std::max(lx * lx + ly * ly, 1e-9);
    for (int y = std::max(y0, 0); y <= std::min(y1, DEMO_HEIGHT - 1); ++y) {
        for (int x = std::max(x0, 0); x <= std::min(x1, DEMO_SURFACE_WIDTH - 1); ++x) {
            // A gentle wobble of the banks, so that they are not drawn with a ruler.
            double wx = x + 1.2 * kRiverBend.Gradient(x / 6.0, y / 6.0);
            double wy = y + 1.2 * kRiverBend.Gradient(y / 6.0 + 40.0, x / 6.0);
            double t = std::clamp(((wx - ax) * lx + (wy - ay) * ly) / length2, 0.0, 1.0);
            double dx = wx - (ax + t * lx), dy = wy - (ay + t * ly);
            double distance = std::sqrt(dx * dx + dy * dy);
            // Water without the river flag is sea at this stage, because lakes are filled later.
            // Leaving it alone keeps the mouth from raising or recolouring the sea.
            if (m_world.IsWater(x, y) && !(m_world.Flags(x, y) & CELL_RIVER))
                continue; // the sea
            if (distance <= half) {
                // Only rivers wider than 5 have a deep channel, which stops 1.5 cells short of the
                // bank. At width 6 it reaches 1.5 cells from the middle, where the depth is 6;
                // 0.75 cells out it is 4.
                bool deep = width > 5.0 && distance < half - 1.5;
                int depth = std::clamp(int((1.0 - distance / half) * (deep ? 6.0 : 4.0)), 0, 7);
                if (m_world.Flags(x, y) & CELL_RIVER) {
                    // Where two reaches meet keep the deeper water.
                    if (m_world.Kind(x, y) == TERRAIN_WATER && !deep)
                        continue;
                    if (m_world.Kind(x, y) == (deep ? TERRAIN_WATER : TERRAIN_SHALLOW_WATER) &&
                        m_world.Depth(x, y) >= depth)
                        continue;
                    // Only the kind changes here. The bed was lowered when the cell first became
                    // river, and going through the branch below again would sink it by another 2
                    // wherever segments overlap.
                    m_world.SetKind(x, y, deep ? TERRAIN_WATER : TERRAIN_SHALLOW_WATER);
                } else {
                    m_world.SetCell(x, y, deep ? TERRAIN_WATER : TERRAIN_SHALLOW_WATER, m_world.Z(x, y) - 2);
                }
                m_world.SetDepth(x, y, depth);
                m_world.AddFlags(x, y, CELL_RIVER);
            } else if (distance <= half + 1.3 && width > 3.0 && !m_world.IsWater(x, y)) {
                // Rivers wider than 3 get a narrow bank of sand, or of mud in swamp and jungle.
                // Rock, snow and tundra keep their own ground right up to the water.
                EDemoTerrain kind = m_world.Kind(x, y);
                if (kind == TERRAIN_GRASS || kind == TERRAIN_FOREST || kind == TERRAIN_DIRT ||
                    kind == TERRAIN_DESERT)
                    m_world.SetKind(x, y, TERRAIN_SAND);
                else if (kind == TERRAIN_SWAMP || kind == TERRAIN_JUNGLE)
                    m_world.SetKind(x, y, TERRAIN_MUD);
            }
        }
    }
}

// Uses the two grids left by Drain, which the workers only read. The surface comes from the
// blended fill level and the shore from the full-resolution elevation, so shores are finer than
// the 8-cell grid.
void CDemoLandscape::FillLakes()
{
    // A cell lies in a lake when it is below the level its hollow fills to.
    RunInParallel(DEMO_HEIGHT, [this](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            for (int x = 0; x < DEMO_SURFACE_WIDTH; ++x) {
                // Nodes sit at the centres of their blocks, so x = 4 maps to node 0 and x = 12 to
                // node 1. The upper clamp stays just short of the last node, which leaves a
                // neighbour to blend with.
                double fx = std::clamp((x - 4) / 8.0, 0.0, GRID_W - 1.001);
                double fy = std::clamp((y - 4) / 8.0, 0.0, GRID_H - 1.001);
                int gx = int(fx), gy = int(fy);
                double u = fx - gx, v = fy - gy;
                auto at = [&](const std::vector<float>& grid, int ix, int iy) {
                    return double(grid[std::min(iy, GRID_H - 1) * GRID_W + std::min(ix, GRID_W - 1)]);
                };
                auto blend = [&](const std::vector<float>& grid) {
                    double top = at(grid, gx, gy) + (at(grid, gx + 1, gy) - at(grid, gx, gy)) * u;
                    double bottom =
                        at(grid, gx, gy + 1) + (at(grid, gx + 1, gy + 1) - at(grid, gx, gy + 1)) * u;
                    return top + (bottom - top) * v;
                };
                double fill = blend(m_gridFill);
                double lake = fill - blend(m_gridLevel);
                double e = Elevation(x, y);
                // Skips the sea, ground that the fill level barely exceeds, and cells that stick
                // out of the water. The 0.004 matters because Drain raises even flat ground
                // slightly to give it a slope.
                if (e < 0.0 || lake < 0.004 || e > fill - 0.002)
                    continue;
                double depth = fill - e;
                // The height comes from the fill level and not from the ground, so the surface
                // stays level while the bottom varies.
                int z = int(HeightOf(fill));
                if (depth < 0.02) {
                    m_world.SetCell(x, y, TERRAIN_SHALLOW_WATER, z);
                    m_world.SetDepth(x, y, std::min(7, int(depth / 0.02 * 8.0)));
                } else {
                    m_world.SetCell(x, y, TERRAIN_WATER, z);
                    m_world.SetDepth(x, y, std::min(7, int((depth - 0.02) / 0.08 * 8.0)));
                }
                // Lakes carry the same flag as rivers, which sets them apart from the sea.
                m_world.AddFlags(x, y, CELL_RIVER);
            }
        }
    });
}

void CDemoLandscape::Plant()
{
    // Work is dealt out in columns of whole 8-cell blocks rather than in rows, so two workers do
    // not add statics to the same block.
    RunInParallel(GRID_W, [this](int begin, int end) { PlantColumns(begin, end); });
}

void CDemoLandscape::PlantColumns(int firstBlock, int endBlock)
{
    for (int x = firstBlock * 8; x < endBlock * 8; ++x) {
        for (int y = 0; y < DEMO_HEIGHT; ++y) {
            // Streets, buildings and water stay bare, which is why those must be in place before
            // planting.
            if (m_world.Flags(x, y) & (CELL_BUILT | CELL_TOWN) || m_world.IsWater(x, y))
                continue;
            // One roll decides whether something grows and the other which sort. With a single
            // roll the sort would depend on the density, as only low values lead to a plant at
            // all.
            double r = CDemoRandom::CellFraction(x, y, 0x7EE5);
            double pick = CDemoRandom::CellFraction(x, y, 0x7EE6);
            // Varies slowly over the map and shifts the thresholds below, so that the plants form
            // thickets and clearings instead of an even scatter.
            double growth = kGrowth.Fractal(x / 160.0, y / 160.0, 3);
            int z = m_world.Z(x, y);
            uint16_t item = 0;
            switch (m_world.Kind(x, y)) {
            case TERRAIN_FOREST:
                // With growth at 0.5 a cell holds a tree with a chance of 0.24, and the rolls from
                // there up to 0.29 give undergrowth. Conifers take over in the north and above
                // height 40.
                if (r < 0.17 + 0.14 * growth) {
                    if (Latitude(x, y) < 700 || z > 40)
                        item = Latitude(x, y) < 500 ? ITEM_SNOWY_PINE : ITEM_PINE_TREE;
                    else
                        item = pick < 0.6 ? ITEM_OAK_TREE : (pick < 0.85 ? ITEM_BIRCH_TREE : ITEM_PINE_TREE);
                } else if (r < 0.24 + 0.1 * growth) {
                    item = pick < 0.5 ? ITEM_FERN : ITEM_BUSH;
                }
                break;
            // On grass the chance of a tree is 0.004 plus the shares for growth and wetness: a
            // wetness of 148 adds 20 * 0.0015, or 0.03. Flowers need a growth below -0.25, so
            // meadows in bloom lie away from the thickets.
            case TERRAIN_GRASS:
                // Woodland thickens towards the forest's edge.
                if (r <
                    0.004 + 0.03 * std::max(0.0, growth) + std::max(0, m_world.Wetness(x, y) - 128) * 0.0015)
                    item = pick < 0.7 ? ITEM_OAK_TREE : ITEM_BIRCH_TREE;
                else if (r < 0.016 + 0.02 * std::max(0.0, growth))
                    item = ITEM_BUSH;
                else if (growth < -0.25 && r < 0.09)
                    item = pick < 0.5 ? ITEM_RED_FLOWERS : ITEM_YELLOW_FLOWERS;
                else if (z > 25 && r < 0.11 && pick < 0.05)
                    item = ITEM_BOULDER;
                break;
            case TERRAIN_JUNGLE:
                if (r < 0.3 + 0.1 * growth)
                    item = pick < 0.7 ? ITEM_JUNGLE_TREE : ITEM_PALM_TREE;
                else if (r < 0.42)
                    item = ITEM_FERN;
                break;
            case TERRAIN_SWAMP:
                if (r < 0.06)
                    item = pick < 0.85 ? ITEM_SWAMP_TREE : ITEM_DEAD_TREE;
                else if (r < 0.18)
                    item = ITEM_REEDS;
                break;
            case TERRAIN_TUNDRA:
                // Trees on the tundra stand in clumps: 14 in a hundred cells where growth is above
                // 0.15, and fewer than 2 in a hundred elsewhere.
                if (r < (growth > 0.15 ? 0.14 : 0.015))
                    item = ITEM_SNOWY_PINE;
                else if (r < 0.022)
                    item = ITEM_BOULDER;
                break;
            case TERRAIN_SNOW:
                if (r < 0.004)
                    item = z < 100 ? ITEM_SNOWY_PINE : ITEM_BOULDER;
                break;
            case TERRAIN_ROCK:
                if (r < 0.02)
                    item = ITEM_BOULDER;
                else if (z < 70 && r < 0.035)
                    item = ITEM_PINE_TREE;
                break;
            case TERRAIN_DESERT:
                if (r < 0.004)
                    item = ITEM_CACTUS;
                else if (r < 0.006)
                    item = pick < 0.8 ? ITEM_BOULDER : ITEM_DEAD_TREE;
                break;
            case TERRAIN_SAND:
                // The palm test comes first and covers the smaller rolls too, so on southern
                // beaches the boulder branch is not reached.
                if (r < 0.006 && y > 2600)
                    item = ITEM_PALM_TREE;
                else if (r < 0.002)
                    item = ITEM_BOULDER;
                break;
            case TERRAIN_DIRT:
                if (r < 0.01)
                    item = ITEM_BUSH;
                else if (r < 0.013)
                    item = ITEM_DEAD_TREE;
                break;
            case TERRAIN_MUD:
                if (r < 0.08)
                    item = ITEM_REEDS;
                break;
            default:
                break;
            }
            // Zero stands for an empty cell, which is the result for kinds without a case above.
            if (item)
                m_world.AddStatic(x, y, item, z);
        }
    }
}

// Draws random cells and puts an animal where the terrain is a listed home outside towns and
// buildings. It needs finished terrain, and its own fixed seed makes the same herd appear for the
// same map.
void CDemoLandscape::PlaceWildlife()
{
    struct CAnimal
    {
        EDemoTerrain home;
        int id;
        const char* name;
    };
    const CAnimal animals[] = {
        {TERRAIN_FOREST, 0xED, "a hind"},      {TERRAIN_FOREST, 0xE1, "a grey wolf"},
        {TERRAIN_GRASS, 0xD8, "a cow"},        {TERRAIN_GRASS, 0xCF, "a sheep"},
        {TERRAIN_GRASS, 0xCC, "a horse"},      {TERRAIN_TUNDRA, 0xD5, "a polar bear"},
        {TERRAIN_DESERT, 0x34, "a snake"},     {TERRAIN_JUNGLE, 0x1D, "a gorilla"},
        {TERRAIN_SWAMP, 0xCA, "an alligator"}, {TERRAIN_ROCK, 0xD1, "a mountain goat"}};
    CDemoRandom random(0xA11A1);
    int placed = 0;
    // Cells that suit no animal, such as water, still use up an attempt. The limit therefore ends
    // the search even on a map with little land, with fewer than 400 animals placed.
    for (int attempt = 0; attempt < 20000 && placed < 400; ++attempt) {
        int x = random.Range(16, DEMO_SURFACE_WIDTH - 17), y = random.Range(16, DEMO_HEIGHT - 17);
        for (const CAnimal& animal : animals) {
            if (m_world.Kind(x, y) != animal.home || (m_world.Flags(x, y) & (CELL_BUILT | CELL_TOWN)))
                continue;
            CDemoObject creature;
            creature.character = true;
            creature.objectId = animal.id;
            creature.serial = m_world.NextSerial(false);
            creature.name = animal.name;
            creature.point = {x, y, m_world.Z(x, y)};
            m_world.objects.push_back(creature);
            ++placed;
            // Ends the search through the table, so that one drawn cell holds at most one animal
            // from this attempt.
            break;
        }
    }
}
