#include "render/displaylist.h"

#include <cstring>

namespace {

struct CPixel
{
    int x, y;
};

// A corner or edge middle of a pixel rectangle, as CGRect::GetCorner but without its 16-bit point:
// marks far outside the window lie beyond that range at high zooms.
CPixel Corner(const CDisplayItem& rect, int dir)
{
    int midX = (rect.left + rect.right) / 2;
    int midY = (rect.top + rect.bottom) / 2;
    switch (dir) {
    case DIR_N:
        return {midX, rect.top};
    case DIR_NE:
        return {rect.right, rect.top};
    case DIR_E:
        return {rect.right, midY};
    case DIR_SE:
        return {rect.right, rect.bottom};
    case DIR_S:
        return {midX, rect.bottom};
    case DIR_SW:
        return {rect.left, rect.bottom};
    case DIR_W:
        return {rect.left, midY};
    case DIR_NW:
        return {rect.left, rect.top};
    default:
        return {midX, midY};
    }
}

} // namespace

CDisplayItem CDisplayItem::GetMarkLine() const
{
    CPixel from = Corner(*this, dir);
    CPixel to = Corner(*this, (dir + 4) % 8);
    CDisplayItem line;
    line.left = from.x;
    line.top = from.y;
    line.right = to.x;
    line.bottom = to.y;
    return line;
}

void CDisplayList::AddLine(int x1, int y1, int x2, int y2, DisplayColor color)
{
    Add(DisplayItemKind::Line, x1, y1, x2, y2, color);
}

void CDisplayList::AddFrame(const CGRect& rect, DisplayColor color)
{
    Add(DisplayItemKind::Frame, rect.left, rect.top, rect.right, rect.bottom, color);
}

void CDisplayList::AddText(int x, int y, const char* text, DisplayColor color)
{
    Add(DisplayItemKind::Text, x, y, x, y, color);
    size_t length = text ? std::strlen(text) : 0;
    m_items.back().textStart = uint32_t(m_texts.size());
    m_items.back().textLength = uint32_t(length);
    m_texts.insert(m_texts.end(), text, text + length);
}

void CDisplayList::AddIcon(int x, int y, int icon)
{
    Add(DisplayItemKind::Icon, x, y, x + 16, y + 16, DisplayColor::White, icon);
}

void CDisplayList::AddFocusRect(const CGRect& rect)
{
    Add(DisplayItemKind::FocusRect, rect.left, rect.top, rect.right, rect.bottom, DisplayColor::White);
}
