// The map view's whole repaint with its overlays, for a window: the dirty part is drawn into an
// image the size of the window (where the overlays are drawn straight into the pixels) and copied
// to the window. Keeps what lasts from one repaint to the next: the overlay builder with its region
// order, the display list's storage and the image.
#pragma once

#include "render/displaylist.h"
#include "render/overlaybuilder.h"

#include <QFont>
#include <QImage>
#include <QRect>

class CClassIconList;
class CMapViewState;
class CWorldModel;
class QPainter;

class CMapViewRenderer
{
public:
    explicit CMapViewRenderer(CWorldModel& world) : m_builder(world) {}

    // Paints the dirty rectangle of the view onto the target: the map image, then every overlay
    // the Show settings switch on, labels in `font`, class icons from `icons` (none: no icons).
    void Paint(QPainter& target, CMapViewState& view, const QRect& dirty, const QFont& font,
               const CClassIconList* icons);

    // The same repaint of the whole view into an image of the view's size (the picture export).
    void PaintInto(QImage& image, CMapViewState& view, const QFont& font, const CClassIconList* icons);

private:
    COverlayBuilder m_builder;
    CDisplayList m_overlays;
    QImage m_frame;
};
