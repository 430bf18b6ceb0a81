#include "render/displaylist.h"

void CDisplayList::AddLine(int x1, int y1, int x2, int y2, DisplayColor color)
{
    m_items.push_back({DisplayItemKind::Line, CGRect(x1, y1, x2, y2), color, 0, {}});
}

void CDisplayList::AddFrame(const CGRect& rect, DisplayColor color)
{
    m_items.push_back({DisplayItemKind::Frame, rect, color, 0, {}});
}

void CDisplayList::AddText(int x, int y, const char* text, DisplayColor color)
{
    m_items.push_back({DisplayItemKind::Text, CGRect(x, y, x, y), color, 0, text ? text : ""});
}

void CDisplayList::AddIcon(int x, int y, int icon)
{
    m_items.push_back({DisplayItemKind::Icon, CGRect(x, y, x + 16, y + 16), DisplayColor::White, icon, {}});
}

void CDisplayList::AddFocusRect(const CGRect& rect)
{
    m_items.push_back({DisplayItemKind::FocusRect, rect, DisplayColor::White, 0, {}});
}
