#include "paint/labelmaskcache.h"

#include "paint/coretext.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

QFont CLabelMaskCache::LabelFont(const QFont& font)
{
    QFont label(font);
    label.setStyleStrategy(QFont::NoAntialias);
    return label;
}

void CLabelMaskCache::SetFont(const QFont& font)
{
    QFont label = LabelFont(font);
    QString key = label.key();
    if (key == m_fontKey)
        return;
    m_masks.clear();
    m_font = label;
    m_fontKey = key;
}

const std::vector<CLabelPixel>& CLabelMaskCache::GetPixels(std::string_view text)
{
    auto found = m_masks.find(text);
    if (found != m_masks.end())
        return found->second;
    if (m_masks.size() >= kMaxTexts)
        m_masks.clear();
    auto entry = m_masks.emplace(std::string(text), std::vector<CLabelPixel>()).first;
    QString string = ToQString(text);
    const QFont& label = m_font;
    QFontMetrics metrics(label);
    int width = metrics.horizontalAdvance(string) + metrics.maxWidth();
    int height = metrics.height();
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return entry->second;
    QImage mask(width, height, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setFont(label);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(0, metrics.ascent()), string);
    }
    std::vector<CLabelPixel>& pixels = entry->second;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(line[x]) >= 128)
                pixels.push_back({int16_t(x), int16_t(y)});
        }
    }
    return pixels;
}
