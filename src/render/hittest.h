// What lies under the mouse in the map view: the object, region point or icon, or region rectangle
// edge or corner that a press would take hold of, and the cursor that says so. Decided without a
// window, over the view's state and the world model.
#pragma once

#include "foundation/cgrect.h"
#include "foundation/cpointmap.h"
#include "foundation/direction.h"

class CGObList;
class CMapViewState;
class CObjBaseTemplate;
class CRegionBase;
class CTeleport;
class CWorldModel;

// The cursor a hit asks for. The four sizing cursors follow the edge or corner hit.
enum class ViewCursor
{
    None,          // nothing hit: the arrow
    Object,        // an object, a region point or a region icon: the program's object cursor
    SizeVertical,  // North and South edges
    SizeHorizontal, // East and West edges
    SizeDiagonalUp, // North East and South West corners: lower left to upper right
    SizeDiagonalDown, // South East and North West corners: upper left to lower right
};

// The sizing cursor of an edge or corner direction; Object for DIR_HERE.
ViewCursor GetSizingCursor(DIR_TYPE dir);

// Where pixel (px, py) lies against a pixel rectangle: the edge (DIR_N, DIR_E, DIR_S, DIR_W) or
// corner (DIR_NE, DIR_SE, DIR_SW, DIR_NW) band it is in, or DIR_HERE. The bands lie inside the
// rectangle, from an edge to 3 pixels in; a corner zone runs 28 pixels along an edge, and never
// past half of it. The left and right bands are tested before the top and bottom ones.
DIR_TYPE ClassifyEdge(const CGRect& pixels, int px, int py);

// A region found under the mouse: through its point or icon (rect -1, dir DIR_HERE) or through an
// edge or corner of rectangle `rect`.
struct CRegionHit
{
    CRegionBase* region = nullptr;
    int rect = 0;
    DIR_TYPE dir = DIR_HERE;
};

// The first region of m's sector, in the sector's order, whose icon (when ShowRIcons is on) or one
// of whose rectangles' edge bands lies under pixel (px, py) at map point m. m must be valid.
CRegionHit FindRegionHit(const CMapViewState& view, const CWorldModel& world, int px, int py, const CPointMap& m);

// The first world object of a sector's list (items or characters) standing on m's cell, or null.
CObjBaseTemplate* FindObjectAt(const CGObList& list, const CPointMap& m);

// The teleporter whose source is at m, else the view's selected teleporter when its destination has
// m's x and y; null when neither. m must be valid.
CTeleport* FindTeleportAt(const CMapViewState& view, const CWorldModel& world, const CPointMap& m);

// The hit test of pixel (px, py) at map point m, under the Show settings: items, characters,
// teleporters, moongates, locations, then regions. Sets the view's HitObject (none when nothing is
// hit), and for a region HitRect and HitDir.
ViewCursor HitTest(CMapViewState& view, const CWorldModel& world, int px, int py, const CPointMap& m);
