// What the view controls window needs of the map view; the application hands it an implementation
// that forwards to the one view.
#pragma once

#include "foundation/cpointmap.h"

class CMapViewCtlTarget
{
public:
    virtual ~CMapViewCtlTarget() = default;

    // The map cell in the middle of the view: (Origin x + ViewWidth / 2, Origin y + ViewHeight / 2).
    virtual CPointMap GetViewMiddle() const = 0;
    // Sets Zoom (kept at a multiple of 16) and rebuilds the view's image and scroll bars.
    virtual void SetZoom(int zoom) = 0;
    // Centres the view on the point without telling the game client.
    virtual void SetCenter(const CPointMap& point) = 0;
    // Repaints the whole map view, background included.
    virtual void RepaintMap() = 0;
};
