// What is drawn over the map image, computed without a window: lines, one-pixel frames, texts,
// icons and the inverted focus rectangle, in paint order and in view pixels. The view, the PNG
// export and printing all hand such a list to the same painter.
#pragma once

#include "foundation/cgrect.h"

#include <string>
#include <vector>

// Colours named by their role; the painter picks the system's colour for each.
enum class DisplayColor
{
    White,
    HighlightText, // markers of objects
    HighlightItem, // the frames of the region under the mouse
    Desktop,       // the frames of every other region
};

enum class DisplayItemKind
{
    Line,      // from (rect.left, rect.top) to (rect.right, rect.bottom)
    Frame,     // a one-pixel outline just inside rect
    Text,      // text with its top-left corner at (rect.left, rect.top), transparent background
    Icon,      // class icon `icon`, 16 x 16, top-left corner at (rect.left, rect.top)
    FocusRect, // a dotted rectangle drawn by inverting the pixels of rect's outline
};

struct CDisplayItem
{
    DisplayItemKind kind = DisplayItemKind::Line;
    CGRect rect;
    DisplayColor color = DisplayColor::White;
    int icon = 0;
    std::string text; // 8-bit core text
};

class CDisplayList
{
public:
    void AddLine(int x1, int y1, int x2, int y2, DisplayColor color);
    void AddFrame(const CGRect& rect, DisplayColor color);
    void AddText(int x, int y, const char* text, DisplayColor color);
    void AddIcon(int x, int y, int icon);
    void AddFocusRect(const CGRect& rect);

    const std::vector<CDisplayItem>& GetItems() const { return m_items; }
    bool IsEmpty() const { return m_items.empty(); }
    void Clear() { m_items.clear(); }

private:
    std::vector<CDisplayItem> m_items;
};
