// Presenting the view's map image on a drawing surface: the 16-bit 5-5-5 pixels are shown as they
// are, one pixel per cell at zoom 32 and enlarged without smoothing above it.
#pragma once

#include "foundation/cgrect.h"

#include <QImage>
#include <cstdint>

class QPainter;

// A view of a filled part of the map image (no copy): w x h pixels, rowBytes per row.
QImage WrapMapImage(const uint16_t* pixels, int width, int height, int rowBytes);

// Draws the filled part `cells` (in cells, relative to the view origin) of the image at the zoom:
// from pixel (left * zoom / 32, top * zoom / 32), (width * zoom / 32) x (height * zoom / 32) pixels,
// every value rounded towards zero.
void PresentMapImage(QPainter& painter, const uint16_t* pixels, const CGRect& cells, int rowBytes, int zoom);
