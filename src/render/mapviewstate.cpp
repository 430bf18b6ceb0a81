/*
 * Keeps the map view's origin, its size in cells and the image behind it in step with the window,
 * the zoom and the scroll bars. Size and zoom changes go through RebuildImage, moves through
 * SetOrigin or OnScroll, and these refresh bars and status text through UpdateScroll. Zoom counts
 * in 32nds of a pixel per cell, so 32 draws a cell as one pixel and 64 as two.
 */
#include "render/mapviewstate.h"

#include "foundation/crectmap.h"
#include "foundation/mapconst.h"
#include "foundation/textutil.h"
#include "render/pointtext.h"
#include "world/mapsettings.h"

#include <algorithm>
#include <cstdio>

namespace {

int Zoom()
{
    return g_MapSettings.Zoom;
}

// A coordinate on one axis of the map, block-aligned.
int ClampToBlock(int value, int size)
{
    // Clamped before rounding down, so the result is at most the last block's edge: with a size of
    // 4096, 5000 becomes 4095 and then 4088.
    return std::clamp(value, 0, size - 1) & ~(BLOCK_SIZE - 1);
}

// Cells, in whole blocks, that cover `pixels` at the zoom. A cell cut by the window's edge counts:
// without it the last pixels of the window would never be painted.
int CellsToCover(int pixels)
{
    // Rounded up twice, to cells and then to blocks: 100 pixels at zoom 48 need 67 cells, which
    // become 72.
    return ((pixels * 32 + Zoom() - 1) / Zoom() + 7) & ~7;
}

} // namespace

CPointMap CMapViewState::ScreenToMap(int px, int py) const
{
    // Integer division drops the fraction, so each pixel of an enlarged cell gives that same cell.
    return CPointMap(Origin.x + px * 32 / Zoom(), Origin.y + py * 32 / Zoom(), 0, 0);
}

int CMapViewState::MapToScreenX(int x) const
{
    return (x - Origin.x) * Zoom() / 32;
}

int CMapViewState::MapToScreenY(int y) const
{
    return (y - Origin.y) * Zoom() / 32;
}

CGRect CMapViewState::MapToScreen(const CGRect& rect) const
{
    return CGRect(MapToScreenX(rect.left), MapToScreenY(rect.top), MapToScreenX(rect.right),
                  MapToScreenY(rect.bottom));
}

CRectMap CMapViewState::GetMapRect() const
{
    CRectMap rect(Origin.x, Origin.y, Origin.x + ViewWidth, Origin.y + ViewHeight);
    rect.Normalize();
    return rect;
}

CPointMap CMapViewState::GetCenter() const
{
    return CPointMap(Origin.x + ViewWidth / 2, Origin.y + ViewHeight / 2, 0, 0);
}

void CMapViewState::Resize(ViewSizeKind kind, int clientWidth, int clientHeight)
{
    // Other kinds of size change, such as minimizing, keep the last size and image.
    if (kind != ViewSizeKind::Restored && kind != ViewSizeKind::Maximized)
        return;
    ClientWidth = clientWidth;
    ClientHeight = clientHeight;
    g_MapSettings.SizeX = clientWidth;
    g_MapSettings.SizeY = clientHeight;
    RebuildImage();
}

void CMapViewState::RebuildImage()
{
    MapImage.Free();
    // A zero width leaves the view without an image, while ViewWidth and ViewHeight keep their old
    // values.
    if (ClientWidth == 0)
        return;
    ViewWidth = CellsToCover(ClientWidth);
    ViewHeight = CellsToCover(ClientHeight);
    bool allocated = MapImage.Reallocate(ViewWidth, ViewHeight);
    // Without an image the scroll range is 0 on both axes.
    SetScrollBars(ViewWidth, ViewHeight, allocated ? MAP_SIZE_X : 0, allocated ? MAP_SIZE_Y : 0);
    UpdateScroll(false);
}

void CMapViewState::UpdateScroll(bool repaint)
{
    if (!HasMainWindow())
        return;
    SetScrollPositions(Origin.x, Origin.y);
    SetStatusText(GetTopText());
    if (repaint)
        InvalidateView();
}

bool CMapViewState::SetOrigin(const CPointMap& point, bool smooth)
{
    int x = ClampToBlock(point.x, MAP_SIZE_X);
    int y = ClampToBlock(point.y, MAP_SIZE_Y);
    if (x == Origin.x && y == Origin.y)
        return false;
    int dx = Origin.x - x;
    int dy = Origin.y - y;
    // Shifting the picture pays only while part of the old view stays visible; a longer jump
    // repaints it all.
    bool shift = smooth && std::abs(dx) < ViewWidth && std::abs(dy) < ViewHeight;
    Origin.x = int16_t(x);
    Origin.y = int16_t(y);
    // The picture moves against the origin: from 80 to 96 at zoom 64, dx is -16 and the shift -32
    // pixels.
    if (shift)
        ScrollContents(dx * Zoom() / 32, dy * Zoom() / 32);
    UpdateScroll(!shift);
    return true;
}

bool CMapViewState::SetCenter(const CPointMap& point, bool tellClient)
{
    CPointMap origin(point.x - ViewWidth / 2, point.y - ViewHeight / 2, 0, 0);
    bool moved = SetOrigin(origin, tellClient);
    // The client gets the point asked for, not the block-aligned centre, and only when the origin
    // changed.
    if (moved && g_MapSettings.ClientLink && tellClient)
        SendClientPosition(point);
    return moved;
}

void CMapViewState::SetZoom(int zoom)
{
    // Steps of 16 keep a block a whole number of pixels wide (12 at zoom 48), so shifts by blocks
    // are exact. A zoom of 100 becomes 96.
    g_MapSettings.Zoom = std::clamp(zoom / 16 * 16, 32, 256);
    RebuildImage();
    OnZoomChanged();
    InvalidateView();
}

bool CMapViewState::OnScroll(ScrollAxis axis, ScrollRequest request, int position)
{
    bool vertical = axis == ScrollAxis::Vertical;
    int view = vertical ? ViewHeight : ViewWidth;
    int limit = (vertical ? MAP_SIZE_Y : MAP_SIZE_X) - view;
    int current = vertical ? Origin.y : Origin.x;
    int target;
    switch (request) {
    case ScrollRequest::LineBack:
        target = current - SCROLL_LINE;
        break;
    case ScrollRequest::LineForward:
        target = current + SCROLL_LINE;
        break;
    case ScrollRequest::PageBack:
        target = current - view;
        break;
    case ScrollRequest::PageForward:
        target = current + view;
        break;
    case ScrollRequest::ThumbPosition:
        target = position;
        break;
    case ScrollRequest::Top:
        target = 0;
        break;
    case ScrollRequest::Bottom:
        target = limit;
        break;
    default:
        return false;
    }
    // The lower bound comes last: a view larger than the map makes the limit negative, and the
    // target is then 0.
    target = std::max(std::min(target, limit), 0);
    if (target == current)
        return false;
    int origin = target & ~(BLOCK_SIZE - 1);
    (vertical ? Origin.y : Origin.x) = int16_t(origin);
    // No repaint is asked for here, as ScrollContents below moves the picture.
    UpdateScroll(false);
    int shift = (current - origin) * Zoom() / 32;
    ScrollContents(vertical ? 0 : shift, vertical ? shift : 0);
    return true;
}

void CMapViewState::InvalidateRegion(const CRegionBase& region)
{
    for (const CGRect& pixels : GetRegionScreenArea(*this, region, LabelMetrics))
        InvalidateRect(pixels);
}

const char* CMapViewState::GetTopText() const
{
    // The result lives in the temporary string, whereas the point buffer is needed only until
    // snprintf has copied it.
    char* text = GetTempString();
    char point[POINT_TEXT_SIZE];
    std::snprintf(text, TEMP_STRING_SIZE, "Top = %s", GetPointText(Origin, point));
    return text;
}
