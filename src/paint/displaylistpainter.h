// Walks a display list with a QPainter: the one drawing code for the overlays of the view, the PNG
// export and printing.
#pragma once

#include "render/displaylist.h"

#include <QColor>

class CClassIconList;
class QPainter;

// The colour that stands for a role.
QColor GetDisplayColor(DisplayColor color);

// Draws the items in order. Lines leave out their end point, frames are one pixel wide inside their
// rectangle, texts use the painter's font, icons come from `icons` (none: icons are skipped).
void PaintDisplayList(QPainter& painter, const CDisplayList& list, const CClassIconList* icons);
