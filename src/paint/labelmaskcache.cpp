#include "paint/labelmaskcache.h"

#include "paint/coretext.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

QFont CLabelMaskCache::LabelFont(const QFont& font)
{
    QFont label(font);
    label.setStyleStrategy(QFont::NoAntialias);
    return label;
}

void CLabelMaskCache::SetFont(const QFont& font)
{
    QFont label = LabelFont(font);
    // The same font as before is told apart without its key, which is dear to make.
    if (label == m_font && !m_fontKey.isEmpty() && m_masks.size() < kMaxTexts)
        return;
    QString key = label.key();
    if (key == m_fontKey && m_masks.size() < kMaxTexts) {
        m_font = label;
        return;
    }
    m_masks.clear();
    m_font = label;
    m_fontKey = key;
}

const CLabelMask& CLabelMaskCache::GetMask(std::string_view text)
{
    auto found = m_masks.find(text);
    if (found != m_masks.end())
        return found->second;
    CLabelMask& label = m_masks.emplace(std::string(text), CLabelMask()).first->second;
    QString string = ToQString(text);
    QFontMetrics metrics(m_font);
    int width = metrics.horizontalAdvance(string) + metrics.maxWidth();
    int height = metrics.height();
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return label;
    QImage mask(width, height, QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull())
        return label;
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setFont(m_font);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(0, metrics.ascent()), string);
    }
    // Only the rows and columns that hold text are kept.
    int first = height, last = -1, right = 0;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(line[x]) >= 128) {
                first = std::min(first, y);
                last = y;
                right = std::max(right, x + 1);
            }
        }
    }
    if (last < first)
        return label;
    label.top = first;
    label.width = right;
    label.height = last - first + 1;
    for (int y = 0; y < label.height; ++y) {
        auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(first + y));
        for (int x = 0; x < label.width; ++x)
            if (qAlpha(line[x]) >= 128)
                label.dots.push_back({int16_t(x), int16_t(y)});
    }
    return label;
}
