// A picture of an area of the map, as the view shows it: the terrain and every overlay the Show
// settings switch on, the area's first cell at the picture's first pixel whatever the zoom. The
// companion's render command and the program's picture export both paint through here. The
// terrain is made band by band, so that only the picture itself is held whole.
#pragma once

#include "foundation/cgrect.h"

#include <QSize>

#include <cstdint>
#include <functional>

class CClassIconList;
class COverlayBuilder;
class QFont;
class QImage;

// Pictures larger than this are refused: 256 MiB of 32-bit pixels.
inline constexpr int64_t MAP_PICTURE_MAX_PIXELS = int64_t(1) << 26;
inline constexpr int MAP_PICTURE_MAX_SIDE = 32767;

// The size in pixels of the picture of `cells` at the zoom (a cell is zoom / 32 pixels).
QSize GetMapPictureSize(const CGRect& cells, int zoom);
// Whether that picture is within the limits above.
bool IsMapPictureAllowed(const CGRect& cells, int zoom);

// Told the band count and each band done; answers false to stop.
using CMapPictureProgress = std::function<bool(int done, int total)>;

// Paints the picture of `cells` (on the map, not empty) at the zoom into `picture`, which has its
// size and a 32-bit format. The Show settings of the program choose the layers; labels are written
// in `font`, icons taken from `icons`. False when the progress stopped it or a band's map image
// could not be had (the picture is then incomplete).
bool PaintMapPicture(QImage& picture, const CGRect& cells, int zoom, COverlayBuilder& builder, const QFont& font,
                     const CClassIconList* icons, const CMapPictureProgress& progress = {});
