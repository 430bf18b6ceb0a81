#include "paint/mapviewrenderer.h"

#include "paint/coretext.h"
#include "paint/displaylistpainter.h"
#include "paint/labelmaskcache.h"
#include "paint/mapviewpainter.h"
#include "paint/pooljobs.h"
#include "render/mapimagefill.h"
#include "render/mapviewstate.h"
#include "world/mapsettings.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const CParallelJobs kPoolJobs = RunPoolJobs;

// An item moved by (dx, dy) pixels, as a number: equal items give equal numbers, never 0.
uint64_t HashItem(const CDisplayList& list, const CDisplayItem& item, int dx, int dy)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    auto mix = [&hash](uint64_t value) {
        hash = (hash ^ value) * 0x100000001B3ull;
        hash ^= hash >> 29;
    };
    mix(uint64_t(item.kind) | uint64_t(item.color) << 8 | uint64_t(uint16_t(item.icon)) << 16 |
        uint64_t(item.dir) << 32);
    mix(uint64_t(uint32_t(item.left + dx)) | uint64_t(uint32_t(item.top + dy)) << 32);
    mix(uint64_t(uint32_t(item.right + dx)) | uint64_t(uint32_t(item.bottom + dy)) << 32);
    if (item.kind == DisplayItemKind::Text)
        mix(std::hash<std::string_view>()(list.GetText(item)));
    return hash != 0 ? hash : 1;
}

bool SameItem(const CDisplayList& oldList, const CDisplayItem& old, int dx, int dy,
              const CDisplayList& newList, const CDisplayItem& item)
{
    return old.kind == item.kind && old.color == item.color && old.icon == item.icon && old.dir == item.dir &&
           old.left + dx == item.left && old.top + dy == item.top && old.right + dx == item.right &&
           old.bottom + dy == item.bottom &&
           (item.kind != DisplayItemKind::Text || oldList.GetText(old) == newList.GetText(item));
}

// The numbers of a list's items, for asking whether an item is in it. A number found may belong to
// another item (the numbers are not unique), one not found is surely not there.
class CItemNumbers
{
public:
    // The table lives in `table`, whose storage serves the next moves.
    explicit CItemNumbers(std::vector<uint64_t>& table) : m_slots(&table) {}
    void Fill(const std::vector<uint64_t>& numbers)
    {
        size_t size = 16;
        while (size < numbers.size() * 2)
            size *= 2;
        m_slots->assign(size, 0);
        for (uint64_t number : numbers) {
            size_t slot = Slot(number);
            while ((*m_slots)[slot] != 0 && (*m_slots)[slot] != number)
                slot = (slot + 1) & (m_slots->size() - 1);
            (*m_slots)[slot] = number;
        }
    }
    bool Has(uint64_t number) const
    {
        for (size_t slot = Slot(number); (*m_slots)[slot] != 0; slot = (slot + 1) & (m_slots->size() - 1))
            if ((*m_slots)[slot] == number)
                return true;
        return false;
    }

private:
    size_t Slot(uint64_t number) const { return size_t(number ^ (number >> 32)) & (m_slots->size() - 1); }

    std::vector<uint64_t>* m_slots;
};

} // namespace

// Adds where an item can change pixels, in the list's pixels moved by (dx, dy): lines and marks
// their box, frames and focus rectangles their outline, texts their label's box, icons their square.
// False for an item it cannot bound.
bool CMapViewRenderer::AddItemArea(QRegion& area, const CDisplayList& list, const CDisplayItem& item, int dx,
                                   int dy)
{
    const int l = std::min(item.left, item.right) + dx, r = std::max(item.left, item.right) + dx;
    const int t = std::min(item.top, item.bottom) + dy, b = std::max(item.top, item.bottom) + dy;
    switch (item.kind) {
    case DisplayItemKind::Line:
    case DisplayItemKind::Mark:                            // its line lies in its rectangle and edges
        area += QRect(l - 1, t - 1, r - l + 3, b - t + 3); // a pixel to spare for the plain painter's lines
        return true;
    case DisplayItemKind::Frame:
    case DisplayItemKind::FocusRect:
        // One pixel to spare on every side, for the odd shapes of empty rectangles.
        area += QRect(l - 1, t - 1, r - l + 2, 2);
        area += QRect(l - 1, b - 1, r - l + 2, 2);
        area += QRect(l - 1, t - 1, 2, b - t + 2);
        area += QRect(r - 1, t - 1, 2, b - t + 2);
        return true;
    case DisplayItemKind::Text:
        area += QRect(l - 1, t - 1, LabelWidth(list.GetText(item)) + 2, m_labelHeight + 2);
        return true;
    case DisplayItemKind::Icon:
        area += QRect(l, t, std::max(r - l, 16), std::max(b - t, 16));
        return true;
    }
    return false; // a kind of item whose pixels are not known here
}

int CMapViewRenderer::LabelWidth(std::string_view text)
{
    if (m_labelWidths.size() >= MAX_LABEL_WIDTHS)
        m_labelWidths.clear();
    auto [entry, added] = m_labelWidths.try_emplace(std::string(text), 0);
    // A label's mask is the text's advance and one widest character wide.
    if (added)
        entry->second = m_labelMetrics.horizontalAdvance(ToQString(text)) + m_labelMetrics.maxWidth();
    return entry->second;
}

void CMapViewRenderer::SetLabelFont(const QFont& font)
{
    const QFont label = CLabelMaskCache::LabelFont(font);
    if (label == m_labelFont && m_labelHeight > 0)
        return;
    m_labelFont = label;
    m_labelMetrics = QFontMetrics(label);
    m_labelHeight = m_labelMetrics.height();
    m_labelWidths.clear();
}

void CMapViewRenderer::Paint(QPainter& target, CMapViewState& view, const QRegion& dirty, const QFont& font,
                             const CClassIconList* icons)
{
    const QRegion area = dirty & QRect(0, 0, view.ClientWidth, view.ClientHeight);
    if (area.isEmpty() || view.MapImage.IsEmpty())
        return;
    bool build = !m_bMoveList || m_bChanged || !(area - m_moved).isEmpty();
    KeepShown(view);
    m_bMoveList = m_bChanged = false;
    m_moved = QRegion();
    // Neighbouring rectangles of the dirty part are drawn together where their common box wastes
    // little: a window's region cuts a strip at every label beside it.
    m_boxes.clear();
    for (const QRect& rect : area) {
        auto box = std::find_if(m_boxes.begin(), m_boxes.end(), [&rect](const QRect& box) {
            const QRect joined = box | rect;
            return int64_t(joined.width()) * joined.height() <=
                   int64_t(box.width()) * box.height() + int64_t(rect.width()) * rect.height() + MAX_WASTE;
        });
        if (box != m_boxes.end())
            *box |= rect;
        else
            m_boxes.push_back(rect);
    }
    target.save();
    target.setFont(font);
    for (const QRect& box : m_boxes) {
        // Each box that is all dirty is drawn straight into the window's pixels where the painter
        // allows it.
        target.setClipRect(box);
        if ((QRegion(box) - area).isEmpty() && PaintStraight(target, view, box, icons, build)) {
            build = false;
            continue;
        }
        // Otherwise in an image of its own size, whose rows lie together, then copied rectangle by
        // rectangle, each with a clip of its own: under the window's clip of many rectangles Qt
        // copies the slow way.
        const size_t pixels = size_t(box.width()) * size_t(box.height());
        if (m_part.size() < pixels)
            m_part.resize(pixels);
        QImage part(reinterpret_cast<uchar*>(m_part.data()), box.width(), box.height(), box.width() * 4,
                    QImage::Format_RGB32);
        {
            QPainter painter(&part);
            painter.setFont(font);
            painter.translate(-box.topLeft());
            painter.setClipRect(box);
            PaintPart(painter, view, box, icons, build);
            build = false;
        }
        for (const QRect& rect : area) {
            if (!box.contains(rect))
                continue;
            target.setClipRect(rect);
            target.drawImage(rect.topLeft(), part, rect.translated(-box.topLeft()));
        }
    }
    target.restore();
}

bool CMapViewRenderer::PaintStraight(QPainter& painter, CMapViewState& view, const QRect& rect,
                                     const CClassIconList* icons, bool build)
{
    const int zoom = g_MapSettings.Zoom;
    if (zoom % 32 != 0)
        return false;
    // A whole number of pixels per cell: the part's own cells, without a margin.
    const int scale = zoom / 32;
    const CGRect cells((rect.left() / scale) & ~7, (rect.top() / scale) & ~7,
                       std::min((rect.right() / scale + 8) & ~7, view.ViewWidth),
                       std::min((rect.bottom() / scale + 8) & ~7, view.ViewHeight));
    auto fill = [&view, &cells, scale]() {
        const int rowBytes = FillMapCells(cells, view.MapImage.GetPixels(), view.MapImage.GetCapacity(),
                                          view.Origin.x, view.Origin.y);
        return CMapImagePart{view.MapImage.GetPixels(), rowBytes, cells, scale};
    };
    const std::function<void()> make = [this, &view]() { m_builder.Build(m_shown, view, &kPoolJobs); };
    return PaintMapImageAndList(painter, fill, &m_shown, icons, build ? &make : nullptr);
}

void CMapViewRenderer::PaintPart(QPainter& painter, CMapViewState& view, const QRect& rect,
                                 const CClassIconList* icons, bool build)
{
    if (PaintStraight(painter, view, rect, icons, build))
        return;
    const std::function<void()> make = [this, &view]() { m_builder.Build(m_shown, view, &kPoolJobs); };
    PaintMapView(painter, view, rect, &m_shown, icons, build ? &make : nullptr);
}

bool CMapViewRenderer::GetScrollDamage(CMapViewState& view, int dx, int dy, const QFont& font,
                                       QRegion& damage)
{
    damage = QRegion();
    const int zoom = g_MapSettings.Zoom;
    const int shiftX = (m_shownX - view.Origin.x) * zoom / 32;
    const int shiftY = (m_shownY - view.Origin.y) * zoom / 32;
    const bool kept = m_bShown && zoom % 32 == 0 && zoom == m_shownZoom && shiftX == dx && shiftY == dy &&
                      std::abs(dx) < view.ClientWidth && std::abs(dy) < view.ClientHeight &&
                      !view.MapImage.IsEmpty();
    m_bShown = false;
    if (!kept) {
        m_bMoveList = false;
        return false;
    }
    m_builder.Build(m_overlays, view);
    const auto& before = m_shown.GetItems();
    const auto& after = m_overlays.GetItems();
    std::vector<uint64_t>& beforeNumbers = m_numbers[0];
    std::vector<uint64_t>& afterNumbers = m_numbers[1];
    beforeNumbers.resize(before.size());
    afterNumbers.resize(after.size());
    for (size_t i = 0; i < before.size(); ++i)
        beforeNumbers[i] = HashItem(m_shown, before[i], dx, dy);
    for (size_t j = 0; j < after.size(); ++j)
        afterNumbers[j] = HashItem(m_overlays, after[j], 0, 0);
    CItemNumbers inBefore(m_numbers[2]), inAfter(m_numbers[3]);
    inBefore.Fill(beforeNumbers);
    inAfter.Fill(afterNumbers);

    // The items both lists hold are drawn in the same order; the rest is the damage. An item that
    // went is where it was drawn, shifted; one that came where it is drawn now.
    SetLabelFont(font);
    size_t i = 0, j = 0;
    bool bounded = true;
    while (bounded && i < before.size() && j < after.size()) {
        if (beforeNumbers[i] == afterNumbers[j] &&
            SameItem(m_shown, before[i], dx, dy, m_overlays, after[j])) {
            ++i;
            ++j;
        } else if (!inAfter.Has(beforeNumbers[i])) {
            bounded = AddItemArea(damage, m_shown, before[i++], dx, dy);
        } else if (!inBefore.Has(afterNumbers[j])) {
            bounded = AddItemArea(damage, m_overlays, after[j++], 0, 0);
        } else {
            bounded = false; // the order changed: no cheap bound of what it changes
        }
    }
    for (; bounded && i < before.size(); ++i)
        bounded = AddItemArea(damage, m_shown, before[i], dx, dy);
    for (; bounded && j < after.size(); ++j)
        bounded = AddItemArea(damage, m_overlays, after[j], 0, 0);
    if (!bounded) {
        m_bMoveList = false;
        return false;
    }
    const QRect client(0, 0, view.ClientWidth, view.ClientHeight);
    damage &= client;
    std::swap(m_shown, m_overlays);
    KeepShown(view);
    // What the window will ask to paint for the moves since the last paint: the strips that came
    // into view, the damage, and what the earlier moves asked for, shifted with the pixels.
    m_moved = (m_moved.translated(dx, dy) + (QRegion(client) - QRegion(client.translated(dx, dy))) + damage) &
              client;
    m_bMoveList = true;
    return true;
}

void CMapViewRenderer::PaintInto(QImage& image, CMapViewState& view, const QFont& font,
                                 const CClassIconList* icons)
{
    const std::function<void()> make = [this, &view]() { m_builder.Build(m_overlays, view, &kPoolJobs); };
    QPainter painter(&image);
    painter.setFont(font);
    PaintMapView(painter, view, QRect(0, 0, view.ClientWidth, view.ClientHeight), &m_overlays, icons, &make);
}

void CMapViewRenderer::KeepShown(const CMapViewState& view)
{
    m_bShown = true;
    m_shownX = view.Origin.x;
    m_shownY = view.Origin.y;
    m_shownZoom = g_MapSettings.Zoom;
}
