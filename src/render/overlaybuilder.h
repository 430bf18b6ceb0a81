// The overlays of a repaint of the map view, as a display list in paint order: the sextant grid,
// moongates, the selected teleporter's link, locations, regions, the items, characters and
// teleporters of the sectors on screen, and the selection rectangle. Everything is looked up
// through the sectors the view touches, so the work grows with what is on screen, not with the
// size of the scripts.
#pragma once

#include "render/displaylist.h"
#include "render/regionorder.h"
#include "render/sectorobjects.h"

#include <functional>
#include <vector>

class CMapViewState;
class CWorldModel;

// Map columns and rows of the sextant grid: 43 + 640 k below 5120 and 88 + 512 k below 4096.
inline constexpr int GRID_FIRST_X = 43, GRID_STEP_X = 640, GRID_END_X = 5120;
inline constexpr int GRID_FIRST_Y = 88, GRID_STEP_Y = 512, GRID_END_Y = 4096;

// Runs job(0) to job(count - 1), each once, on any threads, and returns when all are done.
using CParallelJobs = std::function<void(int count, const std::function<void(int)>& job)>;

class COverlayBuilder
{
public:
    explicit COverlayBuilder(CWorldModel& world) : m_world(world), m_Regions(world), m_Objects(world) {}

    // Replaces the list by the overlays of the whole view under the Show settings and remembers the
    // selection rectangle drawn as the view's FocusRect. Nothing while the view has no map image.
    // With `parallel`, the regions and parts of the sectors on screen are looked at by its jobs at
    // the same time (a full screen shows tens of thousands of objects); the list is the same.
    void Build(CDisplayList& list, CMapViewState& view, const CParallelJobs* parallel = nullptr);
    // The same for the cells the view's origin and size in cells name, whether or not it has a map
    // image (a picture of an area is painted in parts, each with a map image of its own).
    void BuildArea(CDisplayList& list, CMapViewState& view, const CParallelJobs* parallel = nullptr);

private:
    // The sectors on screen are looked at in this many parts, each made into a list of its own.
    static constexpr int OBJECT_PARTS = 3;

    static void AddGrid(CDisplayList& list, const CMapViewState& view);
    static void AddSelectedTeleport(CDisplayList& list, const CMapViewState& view);
    // The items, characters and teleporters of the sectors m_Sectors[first, end), those on `visible`.
    void AddSectorObjects(CDisplayList& list, const CMapViewState& view, const CGRect& visible, int first,
                          int end);
    static void AddSelection(CDisplayList& list, CMapViewState& view);

    CWorldModel& m_world;
    CRegionOrder m_Regions;
    CSectorObjects m_Objects;
    std::vector<const CRegionShape*> m_Visible; // scratch
    std::vector<int> m_Sectors;                 // scratch: the sectors on screen
    CDisplayList m_Parts[OBJECT_PARTS];  // scratch: the marks of each part of the sectors
};
