// Walks a display list with a QPainter: the one drawing code for the overlays of the view, the PNG
// export and printing.
#pragma once

#include "foundation/cgrect.h"
#include "render/displaylist.h"

#include <QColor>

#include <cstdint>
#include <functional>

class CClassIconList;
class QPainter;

// The colour that stands for a role.
QColor GetDisplayColor(DisplayColor color);

// Draws the items in order. Lines leave out their end point, frames are one pixel wide inside their
// rectangle, texts use the painter's font, icons come from `icons` (none: icons are skipped).
void PaintDisplayList(QPainter& painter, const CDisplayList& list, const CClassIconList* icons);

// A part of the view's map image to present under the overlays: `cells` (relative to the view's
// origin) of 16-bit 5-5-5 pixels, `rowBytes` per row, a cell `scale` pixels wide and high.
struct CMapImagePart
{
    const uint16_t* pixels = nullptr;
    int rowBytes = 0;
    CGRect cells;
    int scale = 1;
};

// Where the painter allows drawing straight into the pixels: fills a part of the map image by
// calling `fill` (which answers the part) while the list is made ready on other threads (first made,
// by calling `make`, when given), then presents the part and draws the list over it within the
// painter's clip, both band by band, each band's overlays drawn while its pixels are still in the
// processor's cache. `make` must not touch what `fill` does. False (nothing filled, made or drawn)
// where the painter does not allow it.
bool PaintMapImageAndList(QPainter& painter, const std::function<CMapImagePart()>& fill,
                          const CDisplayList* list, const CClassIconList* icons,
                          const std::function<void()>* make = nullptr);
