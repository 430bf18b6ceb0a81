/*
 * Fills a display list: an added item goes to the end, and the characters of texts go to one
 * shared store that items reach by offset and length, so offsets must be moved when lists are
 * joined.
 */
#include "render/displaylist.h"

#include <cstring>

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
    // A null text becomes an item of length 0.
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

void CDisplayList::Append(const CDisplayList& other)
{
    const size_t first = m_items.size();
    const uint32_t textBase = uint32_t(m_texts.size());
    m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
    if (other.m_texts.empty())
        return;
    // Copied offsets count from the start of the other list's store: with 10 characters already
    // here, a text at 4 moves to 14.
    for (size_t i = first; i < m_items.size(); ++i)
        if (m_items[i].kind == DisplayItemKind::Text)
            m_items[i].textStart += textBase;
    m_texts.insert(m_texts.end(), other.m_texts.begin(), other.m_texts.end());
}
