// The status line text while the mouse moves over the map: the selection, the point under the
// mouse and what lies there (region, region point, item, character, location, teleporter,
// moongate), each part under the Show setting that shows it.
#pragma once

#include "foundation/cpointmap.h"

class CMapViewState;
class CWorldModel;

// Buffers given to MakeStatusText hold this many bytes; the text is cut to one byte less.
inline constexpr int STATUS_TEXT_SIZE = 512;

// The text for the mouse at pixel (px, py) over map point m (the end of the selection during a
// drag), written into `buffer` and answered.
const char* MakeStatusText(char* buffer, const CMapViewState& view, const CWorldModel& world, int px, int py,
                           const CPointMap& m);
