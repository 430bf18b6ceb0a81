// What is drawn over the map image, computed without a window: lines, one-pixel frames, texts,
// icons and the inverted focus rectangle, in paint order and in view pixels. The view, the PNG
// export and printing all hand such a list to the same painter. A repaint of a full screen holds
// tens of thousands of items, so an item is small and texts are kept beside the items.
#pragma once

#include "foundation/cgrect.h"
#include "foundation/direction.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Colours named by their role; the painter picks the system's colour for each.
enum class DisplayColor : uint8_t
{
    White,
    HighlightText, // markers of objects
    HighlightItem, // the frames of the region under the mouse
    Desktop,       // the frames of every other region
};

enum class DisplayItemKind : uint8_t
{
    Line,      // from (left, top) to (right, bottom)
    Frame,     // a one-pixel outline just inside the rectangle
    Text,      // text with its top-left corner at (left, top), transparent background
    Icon,      // class icon `icon`, 16 x 16, top-left corner at (left, top)
    FocusRect, // a dotted rectangle drawn by inverting the pixels of the rectangle's outline
    Mark,      // the marker of a map point: a white line across the rectangle from its corner or edge
               // middle of direction `dir` to the opposite one, then a frame in `color` over it
};

struct CDisplayItem
{
    DisplayItemKind kind = DisplayItemKind::Line;
    DisplayColor color = DisplayColor::White;
    uint8_t dir = 0; // of a mark, a DIR_TYPE
    int16_t icon = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    uint32_t textStart = 0, textLength = 0; // of a text item, in the list's text store

    CGRect GetRect() const { return CGRect(left, top, right, bottom); }
    // The white line of a mark, as a line item (the frame is the mark's rectangle).
    CDisplayItem GetMarkLine() const
    {
        CDisplayItem line;
        GetCorner(dir, line.left, line.top);
        GetCorner((dir + 4) % 8, line.right, line.bottom);
        return line;
    }
    // A corner or edge middle of the rectangle, as CGRect::GetCorner but without its 16-bit point:
    // marks far outside the window lie beyond that range at high zooms.
    void GetCorner(int direction, int32_t& x, int32_t& y) const
    {
        static constexpr int8_t kSide[DIR_QTY + 1][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1}, {0, 1},
                                                         {-1, 1}, {-1, 0}, {-1, -1}, {0, 0}};
        const int8_t* side = kSide[direction >= 0 && direction < DIR_QTY ? direction : DIR_QTY];
        x = side[0] < 0 ? left : side[0] > 0 ? right : (left + right) / 2;
        y = side[1] < 0 ? top : side[1] > 0 ? bottom : (top + bottom) / 2;
    }
};

class CDisplayList
{
public:
    void AddLine(int x1, int y1, int x2, int y2, DisplayColor color);
    void AddFrame(const CGRect& rect, DisplayColor color);
    void AddText(int x, int y, const char* text, DisplayColor color);
    void AddIcon(int x, int y, int icon);
    void AddFocusRect(const CGRect& rect);
    void AddMark(const CGRect& rect, DisplayColor color, DIR_TYPE dir)
    {
        m_items.push_back({DisplayItemKind::Mark, color, uint8_t(dir), 0, rect.left, rect.top, rect.right, rect.bottom});
    }

    // Adds the items of another list after these, in their order.
    void Append(const CDisplayList& other);

    const std::vector<CDisplayItem>& GetItems() const { return m_items; }
    // The 8-bit core text of a text item.
    std::string_view GetText(const CDisplayItem& item) const
    {
        return std::string_view(m_texts.data() + item.textStart, item.textLength);
    }
    bool IsEmpty() const { return m_items.empty(); }
    // Empties the list, keeping its storage for the next repaint.
    void Clear()
    {
        m_items.clear();
        m_texts.clear();
    }

private:
    void Add(DisplayItemKind kind, int l, int t, int r, int b, DisplayColor color, int icon = 0)
    {
        m_items.push_back({kind, color, 0, int16_t(icon), l, t, r, b});
    }

    std::vector<CDisplayItem> m_items;
    std::vector<char> m_texts;
};
