// What the tile search, the Block Statics window and the world overview need of the map view; the
// application hands them an implementation that forwards to the one view.
#pragma once

#include "foundation/cgrect.h"
#include "foundation/cpointmap.h"

class CMapToolTarget
{
public:
    virtual ~CMapToolTarget() = default;

    // The cells the view covers: Origin to Origin + (ViewWidth, ViewHeight).
    virtual CGRect GetViewArea() const = 0;
    // Centres the view on the point; a linked game client is told when asked.
    virtual void CentreView(const CPointMap& point, bool tellClient) = 0;
    // Makes the cell the view's current point and its selection, as a click on it would.
    virtual void SelectCell(const CPointMap& point) = 0;
};
