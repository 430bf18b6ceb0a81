// The map view's state without its window: which part of the world it shows (the origin cell at the
// window's top-left corner and the size in cells), how window pixels map to cells at the zoom, the
// map image, the selection, and the operations that move and scale the view. What a move means for
// the window (scroll bars, status text, shifting its contents, repainting) goes through the
// virtual hooks, which the window overrides.
#pragma once

#include "foundation/cgrect.h"
#include "foundation/cpointmap.h"
#include "foundation/crectmap.h"
#include "foundation/direction.h"
#include "render/mapimage.h"
#include "render/overlayshapes.h"

class CMemDynamic;
class CRegionBase;
class CTeleport;

// How the window's size changed; only restored and maximised sizes count.
enum class ViewSizeKind
{
    Restored,
    Minimized,
    Maximized,
    MaxShow, // notices about other windows
    MaxHide,
};

// What a scroll bar asks for.
enum class ScrollRequest
{
    LineBack, // one line (8 cells) left or up
    LineForward,
    PageBack, // one view width or height
    PageForward,
    ThumbPosition, // the thumb was let go at a position
    ThumbTrack,    // the thumb is being dragged: ignored
    Top,
    Bottom,
    EndScroll, // ignored
};

enum class ScrollAxis
{
    Horizontal,
    Vertical,
};

// Mouse mode of a view without a drag; a drag runs while the mode is MOUSE_DRAG_FIRST or more.
inline constexpr int MOUSE_IDLE = 1;
inline constexpr int MOUSE_DRAG_FIRST = 4;

inline constexpr int SCROLL_LINE = 8; // cells per scroll line

class CMapViewState
{
public:
    CMapViewState() = default;
    CMapViewState(const CMapViewState&) = delete;
    CMapViewState& operator=(const CMapViewState&) = delete;
    virtual ~CMapViewState() = default;

    // Geometry.
    CPointMap Origin{0, 0, 0, 0}; // cell at the window's top-left pixel; x and y multiples of 8
    int ViewWidth = 10;           // window size in cells, rounded up to a multiple of 8
    int ViewHeight = 10;
    int ClientWidth = 0; // window size in pixels
    int ClientHeight = 0;
    CMapImage MapImage;

    // Interaction.
    CPointMap CurrentPoint; // the point of the last press, release or right click
    int MouseMode = MOUSE_IDLE;
    CMemDynamic* HitObject = nullptr; // what the last hit test found: an object or a region
    int HitRect = 0;                  // for a region: the rectangle hit, -1 for its point or icon
    DIR_TYPE HitDir = DIR_HERE;       // the edge or corner of that rectangle; DIR_HERE for a point
    CTeleport* SelectedTeleport = nullptr;
    CPointMap SelStart; // the selection is the rectangle between these two
    CPointMap SelEnd;
    CGRect FocusRect; // the selection rectangle now on the screen, in pixels
    CLabelMetrics LabelMetrics; // of the font the region labels are written in

    // Client pixel to map cell, z 0, plane 0 (divisions round towards zero).
    CPointMap ScreenToMap(int px, int py) const;
    // Map x or y to a client pixel column or row.
    int MapToScreenX(int x) const;
    int MapToScreenY(int y) const;
    // A map rectangle to client pixels, edge by edge.
    CGRect MapToScreen(const CGRect& rect) const;
    // The cells the view covers, clipped to the map.
    CRectMap GetMapRect() const;
    // The cell in the middle of the view.
    CPointMap GetCenter() const;

    // The window's size event: restored and maximised sizes become the client size (and the stored
    // view size of the settings), then the image is rebuilt.
    void Resize(ViewSizeKind kind, int clientWidth, int clientHeight);
    // View size in cells, scroll bars and map image for the client size and the zoom.
    void RebuildImage();
    // Scroll positions and "Top = %s" in the status bar, while the main window exists; repaints
    // the whole view when asked.
    void UpdateScroll(bool repaint);
    // Moves the view so that the point's block is at the top-left (the point is clamped to the
    // map). A smooth move by less than a window shifts the window's contents so that only the
    // uncovered strips repaint. False when the origin stays.
    bool SetOrigin(const CPointMap& point, bool smooth);
    // Moves the view so that the point is in the middle; tells a linked game client when asked.
    bool SetCenter(const CPointMap& point, bool tellClient);
    // Zoom = zoom rounded down to a multiple of 16 (kept between 32 and 256); the image is rebuilt
    // and the whole view repainted.
    void SetZoom(int zoom);
    // A scroll bar's request on one axis: the origin moves to the asked position, kept inside the
    // map and rounded down to a block, and the window's contents follow. False when the request is
    // ignored or asks for the origin's own position.
    bool OnScroll(ScrollAxis axis, ScrollRequest request, int position = 0);

    // Marks what the region's frames, label and icon cover for repainting (before and after it is
    // changed, so that its old and new looks are both redrawn).
    void InvalidateRegion(const CRegionBase& region);

    // "Top = %s" with the point text of the origin.
    const char* GetTopText() const;

protected:
    // The window's side of the state. Without a window nothing happens.
    virtual bool HasMainWindow() const { return false; }
    // Page sizes in cells and ranges 0 to rangeX and 0 to rangeY of the two scroll bars.
    virtual void SetScrollBars(int /*pageX*/, int /*pageY*/, int /*rangeX*/, int /*rangeY*/) {}
    virtual void SetScrollPositions(int /*x*/, int /*y*/) {}
    virtual void SetStatusText(const char* /*text*/) {}
    // Marks the whole view for repainting.
    virtual void InvalidateView() {}
    // Marks a rectangle of client pixels for repainting, with background erase.
    virtual void InvalidateRect(const CGRect& /*pixels*/) {}
    // Shifts the window's contents by (dx, dy) pixels and repaints the uncovered strips; called
    // once the origin has moved.
    virtual void ScrollContents(int /*dx*/, int /*dy*/) {}
    // The zoom changed: the view controls window's zoom bar follows.
    virtual void OnZoomChanged() {}
    // The linked game client is told the view's new centre.
    virtual void SendClientPosition(const CPointMap& /*point*/) {}
};
