// The natural landscape of the demo world's surface: continents and islands from warped noise,
// mountain ranges, climate belts (tundra in the north, desert and jungle in the south), rivers and
// lakes from a drainage model, and the plants and rocks that grow on it. The north-west corner,
// where the program's first view opens, is shaped by design: a peninsula with a harbour bay.
#pragma once

#include "demo/demoworld.h"

#include <vector>

class CDemoLandscape
{
public:
    explicit CDemoLandscape(CDemoWorld& world);

    // Terrain kinds and heights of the surface, then rivers and lakes.
    void Shape();
    // Trees, bushes, flowers and rocks on every cell not taken by streets, fields or buildings.
    void Plant();
    // Animals of the wilds, for the world script.
    void PlaceWildlife();

    // Height above the sea of a surface cell (negative under water), as shaped.
    float Elevation(int x, int y) const { return m_elevation[size_t(y) * DEMO_SURFACE_WIDTH + x]; }
    // Terrain height for an elevation.
    static double HeightOf(double elevation);

    // The round bay of the north-west corner, where the harbour town stands.
    static constexpr double HOME_BAY_X = 290.0;
    static constexpr double HOME_BAY_Y = 400.0;
    static constexpr double HOME_BAY_RADIUS = 125.0;
    // How far north a cell lies for its climate: the designed north-west corner is as mild as the
    // lands further south.
    static double Latitude(int x, int y) { return y + 900.0 * HomeWeight(x, y); }

    // Drainage grid: one node per map block of the surface.
    static constexpr int GRID_W = DEMO_SURFACE_WIDTH / 8;
    static constexpr int GRID_H = DEMO_HEIGHT / 8;
    // Water flowing through a block (in blocks drained), 0 at sea.
    int Drainage(int gx, int gy) const { return m_drainage[gy * GRID_W + gx]; }

private:
    // How much the designed north-west corner replaces the noise at a cell, 0 to 1.
    static double HomeWeight(int x, int y);
    // Elevation of the designed corner at a cell (wx, wy: the cell's warped noise coordinates), and
    // the part of it that rock crests add.
    static double HomeElevation(double x, double y, double wx, double wy, double& ridge);
    void ShapeRow(int y);
    void Drain();
    void RiverPoint(int node, double& x, double& y) const;
    void DrawRiverNode(int node, double width);
    void DrawRiverSegment(double ax, double ay, double bx, double by, double width);
    void FillLakes();
    void PlantColumns(int firstBlock, int endBlock);

    CDemoWorld& m_world;
    // The broad fields of the landscape change slowly, so they are computed on a coarse lattice
    // and blended between its points; only the fine detail is computed for every cell.
    struct CBroadFields
    {
        float warpX, warpY, continents, ranges, warmth, moisture;
    };
    static CBroadFields BroadFieldsAt(double x, double y);
    std::vector<CBroadFields> m_broad; // while shaping only
    std::vector<float> m_elevation;
    std::vector<float> m_gridLevel; // elevation at each block's centre
    std::vector<float> m_gridFill;  // the level water fills it to (above the elevation in a lake)
    std::vector<int> m_downstream;  // next node towards the sea, -1 at sea
    std::vector<int> m_drainage;
};
