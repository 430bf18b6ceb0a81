// The map view's repaint with its overlays, for a window: each dirty rectangle is drawn into an
// image of its size (where the overlays are drawn straight into the pixels) and copied to the
// window. Keeps what lasts from one repaint to the next: the overlay builder with its region order,
// the display list the window shows and the pixels.
//
// A move of the view by whole blocks keeps the window's picture: the window shifts its pixels, and
// only the strips that come into view and the overlays that do not move with the map (those that
// come, go or change with the move) are repainted. The terrain and every overlay that stays are
// drawn at positions that move exactly with the origin at a whole number of pixels per cell, so the
// shifted picture is the picture a full repaint would draw.
#pragma once

#include "render/displaylist.h"
#include "render/overlaybuilder.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CClassIconList;
class CMapViewState;
class CWorldModel;
class QPainter;

class CMapViewRenderer
{
public:
    explicit CMapViewRenderer(CWorldModel& world) : m_builder(world) {}

    // Paints the dirty part of the view onto the target: the map image, then every overlay the Show
    // settings switch on, labels in `font`, class icons from `icons` (none: no icons).
    void Paint(QPainter& target, CMapViewState& view, const QRegion& dirty, const QFont& font,
               const CClassIconList* icons);

    // The view's origin has just moved and the window is to shift its picture by (dx, dy) pixels.
    // Answers in `damage` what of the shifted picture then differs from a full repaint, in client
    // pixels after the shift: the overlays of the last paint or move (shifted) and of the new origin
    // that are not the same, each where it draws. False when the picture cannot be kept: nothing was
    // painted yet, the zoom is not a whole number of pixels per cell, the shift is not the move's,
    // the overlays kept the same changed their order, or one of them cannot be bounded.
    bool GetScrollDamage(CMapViewState& view, int dx, int dy, const QFont& font, QRegion& damage);

    // Something the overlays show may have changed: the next paint builds them afresh.
    void ForgetMove() { m_bChanged = true; }

    // The same repaint of the whole view into an image of the view's size (the picture export).
    void PaintInto(QImage& image, CMapViewState& view, const QFont& font, const CClassIconList* icons);

private:
    void KeepShown(const CMapViewState& view);
    bool AddItemArea(QRegion& area, const CDisplayList& list, const CDisplayItem& item, int dx, int dy);
    // The width a label's pixels can take, in the label font.
    int LabelWidth(std::string_view text);
    void SetLabelFont(const QFont& font);
    // Draws a dirty rectangle of the view with the overlays shown, at a whole number of pixels per
    // cell and where the painter allows drawing straight into its pixels, building the overlays
    // first (while its map image is filled) when `build` is true. False (nothing drawn or built)
    // elsewhere.
    bool PaintStraight(QPainter& painter, CMapViewState& view, const QRect& rect, const CClassIconList* icons,
                       bool build);
    // The same anywhere, with the painter's own drawing where it must.
    void PaintPart(QPainter& painter, CMapViewState& view, const QRect& rect, const CClassIconList* icons,
                   bool build);

    COverlayBuilder m_builder;
    CDisplayList m_shown;    // the overlays on the window: of the last paint or move
    CDisplayList m_overlays; // scratch: the overlays of a move, of a picture
    bool m_bShown = false;   // m_shown is on the window: a paint or move since the last move that failed
    // m_shown was built by the last move: a paint of no more than the moves since the last paint
    // asked for (m_moved, in client pixels) draws with it, unless something changed meanwhile.
    bool m_bMoveList = false;
    bool m_bChanged = false;
    QRegion m_moved;
    int m_shownX = 0, m_shownY = 0; // the origin and zoom m_shown was built for
    int m_shownZoom = 0;
    std::vector<uint32_t> m_part;          // the pixels of the part being painted
    std::vector<QRect> m_boxes;            // the parts of a paint
    std::vector<uint64_t> m_numbers[4];    // scratch of a move's comparison of the overlays
    static constexpr int MAX_WASTE = 4096; // pixels a part may draw beyond the dirty rectangles
    static constexpr size_t MAX_LABEL_WIDTHS = 65536;
    QFont m_labelFont;
    QFontMetrics m_labelMetrics{QFont()};
    int m_labelHeight = 0;
    std::unordered_map<std::string, int> m_labelWidths;
};
