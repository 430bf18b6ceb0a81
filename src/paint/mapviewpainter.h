// The whole repaint of the map view onto any drawing surface (the window, an off-screen image for
// the export, a printer): the map image of the dirty part, filled and presented, then the overlays.
#pragma once

#include <QRect>

#include <functional>

class CClassIconList;
class CDisplayList;
class CMapViewState;
class QPainter;

// Paints the dirty rectangle (client pixels) of the view. Nothing when it is empty or the view has
// no map image. The overlays, when given, are drawn over the map in their order; `make`, when given,
// makes them first, on another thread while the map image is filled where the painter allows.
void PaintMapView(QPainter& painter, CMapViewState& view, const QRect& dirty,
                  const CDisplayList* overlays = nullptr, const CClassIconList* icons = nullptr,
                  const std::function<void()>* make = nullptr);
