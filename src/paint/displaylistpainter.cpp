#include "paint/displaylistpainter.h"

#include "paint/classiconlist.h"
#include "paint/coretext.h"
#include "paint/labelmaskcache.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPolygon>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// The desktop background has no palette role: the classic desktop blue.
const QColor kDesktopColor(58, 110, 165);

constexpr int kColorCount = 4;
using CColorTable = std::array<QColor, kColorCount>;

CColorTable GetColorTable()
{
    CColorTable table;
    for (int i = 0; i < kColorCount; ++i)
        table[size_t(i)] = GetDisplayColor(DisplayColor(i));
    return table;
}

CLabelMaskCache& LabelMasks()
{
    static CLabelMaskCache cache;
    return cache;
}

// The outline pixels a focus rectangle inverts: every other one, checkered by position, so that
// drawing the same rectangle again takes it away.
template <class Dot> void ForEachFocusDot(const CGRect& rect, Dot&& dot)
{
    if (!rect.IsValid())
        return;
    auto checkered = [&dot](int x, int y) {
        if (((x + y) & 1) == 0)
            dot(x, y);
    };
    int right = rect.right - 1;
    int bottom = rect.bottom - 1;
    for (int x = rect.left; x <= right; ++x) {
        checkered(x, rect.top);
        if (bottom != rect.top)
            checkered(x, bottom);
    }
    for (int y = rect.top + 1; y < bottom; ++y) {
        checkered(rect.left, y);
        if (right != rect.left)
            checkered(right, y);
    }
}

// Painting through QPainter calls: for any device (a widget, a printer).
class CPlainPainter
{
public:
    CPlainPainter(QPainter& painter, const CClassIconList* icons) : m_painter(painter), m_icons(icons) {}

    void Line(const CDisplayItem& item, const QColor& color)
    {
        // A flat-capped cosmetic pen leaves out the last pixel, as the map's lines are drawn.
        m_painter.setPen(QPen(color, 0, Qt::SolidLine, Qt::FlatCap));
        m_painter.drawLine(item.left, item.top, item.right, item.bottom);
    }
    void Frame(const CDisplayItem& item, const QColor& color)
    {
        if (item.left >= item.right || item.top >= item.bottom)
            return;
        int w = item.right - item.left, h = item.bottom - item.top;
        m_painter.fillRect(QRect(item.left, item.top, w, 1), color);
        m_painter.fillRect(QRect(item.left, item.bottom - 1, w, 1), color);
        m_painter.fillRect(QRect(item.left, item.top, 1, h), color);
        m_painter.fillRect(QRect(item.right - 1, item.top, 1, h), color);
    }
    void Text(const CDisplayItem& item, std::string_view text, const QColor& color)
    {
        m_painter.setPen(color);
        QFontMetrics metrics(m_painter.font());
        m_painter.drawText(QPoint(item.left, item.top + metrics.ascent()), ToQString(text));
    }
    void Icon(const CDisplayItem& item)
    {
        if (m_icons != nullptr)
            m_painter.drawImage(QPoint(item.left, item.top), m_icons->GetImage(item.icon));
    }
    void FocusRect(const CDisplayItem& item)
    {
        QPolygon dots;
        ForEachFocusDot(item.GetRect(), [&dots](int x, int y) { dots << QPoint(x, y); });
        m_painter.save();
        m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        m_painter.setPen(QPen(Qt::white, 0));
        m_painter.drawPoints(dots);
        m_painter.restore();
    }

private:
    QPainter& m_painter;
    const CClassIconList* m_icons;
};

// Painting straight into the pixels of a 32-bit image, where the painter only shifts: the same
// pixels as the plain painter's, at a fraction of the cost of one painter call per shape. Lines
// of other slopes go through the plain painter.
class CRasterPainter
{
public:
    // False when the painter's device or state does not allow it.
    bool Open(QPainter& painter)
    {
        QPaintDevice* device = painter.device();
        if (device == nullptr || device->devType() != QInternal::Image)
            return false;
        auto* image = static_cast<QImage*>(device);
        QImage::Format format = image->format();
        if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
            format != QImage::Format_ARGB32_Premultiplied)
            return false;
        QTransform transform = painter.combinedTransform();
        if (transform.type() > QTransform::TxTranslate || transform.dx() != int(transform.dx()) ||
            transform.dy() != int(transform.dy()))
            return false;
        if (painter.compositionMode() != QPainter::CompositionMode_SourceOver)
            return false;
        m_dx = int(transform.dx());
        m_dy = int(transform.dy());
        QRect clip(0, 0, image->width(), image->height());
        if (painter.hasClipping()) {
            QRegion region = painter.clipRegion().translated(m_dx, m_dy);
            if (region.rectCount() > 1)
                return false;
            clip &= region.boundingRect();
        }
        m_left = clip.left();
        m_top = clip.top();
        m_right = clip.right() + 1;
        m_bottom = clip.bottom() + 1;
        m_bits = reinterpret_cast<QRgb*>(image->bits());
        m_stride = image->bytesPerLine() / 4;
        return true;
    }

    // False for a line this painter does not draw.
    bool Line(const CDisplayItem& item, QRgb color)
    {
        int x = item.left + m_dx, y = item.top + m_dy;
        if (!CanDraw(item))
            return false;
        int dx = item.right - item.left, dy = item.bottom - item.top;
        int length = std::max(std::abs(dx), std::abs(dy));
        // The painter runs a line along its major axis in the positive direction, leaving out the
        // end it reaches last: a line drawn right to left keeps its end point instead of its start.
        bool xMajor = std::abs(dx) >= std::abs(dy);
        if ((xMajor && dx < 0) || (!xMajor && dy < 0)) {
            x = item.right + m_dx;
            y = item.bottom + m_dy;
            dx = -dx;
            dy = -dy;
        }
        int sx = dx > 0 ? 1 : dx < 0 ? -1 : 0;
        int sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
        if (sy == 0 && (y < m_top || y >= m_bottom))
            return true;
        if (sx == 0 && (x < m_left || x >= m_right))
            return true;
        for (int i = 0; i < length; ++i, x += sx, y += sy)
            Put(x, y, color);
        return true;
    }
    void Frame(const CDisplayItem& item, QRgb color)
    {
        int l = item.left + m_dx, t = item.top + m_dy, r = item.right + m_dx, b = item.bottom + m_dy;
        if (l >= r || t >= b)
            return;
        Row(l, r, t, color);
        Row(l, r, b - 1, color);
        Column(l, t + 1, b - 1, color);
        Column(r - 1, t + 1, b - 1, color);
    }
    void Text(const CDisplayItem& item, const CLabelMask& mask, QRgb color)
    {
        int x0 = item.left + m_dx, y0 = item.top + m_dy + mask.top;
        int left = std::max(m_left, x0), right = std::min(m_right, x0 + mask.width);
        int top = std::max(m_top, y0), bottom = std::min(m_bottom, y0 + mask.height);
        for (int y = top; y < bottom; ++y) {
            const uint8_t* bits = mask.bits.data() + size_t(y - y0) * size_t(mask.width) - x0;
            QRgb* target = m_bits + size_t(y) * m_stride;
            for (int x = left; x < right; ++x)
                target[x] = bits[x] ? color : target[x];
        }
    }
    void Icon(const CDisplayItem& item, const CClassIconList* icons)
    {
        if (icons == nullptr)
            return;
        const CIconPixels& pixels = icons->GetPixels(item.icon);
        int x0 = item.left + m_dx, y0 = item.top + m_dy;
        for (const CIconRun& run : pixels.runs) {
            int y = y0 + run.dy;
            if (y < m_top || y >= m_bottom)
                continue;
            int first = std::max(x0 + run.dx, m_left), end = std::min(x0 + run.dx + run.length, m_right);
            const QRgb* source = pixels.colors.data() + run.start + (first - x0 - run.dx);
            QRgb* target = m_bits + size_t(y) * m_stride;
            if (run.opaque) {
                std::copy(source, source + std::max(0, end - first), target + first);
                continue;
            }
            for (int x = first; x < end; ++x, ++source)
                target[x] = Blend(*source, target[x]);
        }
    }
    void FocusRect(const CDisplayItem& item)
    {
        ForEachFocusDot(item.GetRect(), [this](int x, int y) {
            x += m_dx;
            y += m_dy;
            if (Inside(x, y)) {
                QRgb& pixel = m_bits[size_t(y) * m_stride + x];
                pixel = (pixel ^ 0x00FFFFFFu) | 0xFF000000u;
            }
        });
    }

    // The map image part on the current band's rows, each 5-bit channel widened to 8 bits as the
    // painter presents 5-5-5 pixels.
    void Terrain(const CMapImagePart& image)
    {
        const int scale = image.scale;
        const int x0 = image.cells.left * scale + m_dx, y0 = image.cells.top * scale + m_dy;
        const int left = std::max(m_left, x0), right = std::min(m_right, x0 + image.cells.GetWidth() * scale);
        const int top = std::max(m_top, y0), bottom = std::min(m_bottom, y0 + image.cells.GetHeight() * scale);
        if (left >= right)
            return;
        for (int y = top; y < bottom; ++y) {
            QRgb* target = m_bits + size_t(y) * m_stride;
            // A cell's rows after its first repeat the row above.
            if (y > top && (y - y0) % scale != 0) {
                std::copy(target - m_stride + left, target - m_stride + right, target + left);
                continue;
            }
            auto* source = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(image.pixels) +
                                                             size_t((y - y0) / scale) * size_t(image.rowBytes));
            if (scale == 1) {
                source += left - x0;
                for (int x = left; x < right; ++x)
                    target[x] = Widen(*source++);
                continue;
            }
            source += (left - x0) / scale;
            int x = left;
            for (int phase = (left - x0) % scale; x < right; ++source, phase = 0) {
                QRgb pixel = Widen(*source);
                for (int end = std::min(right, x + scale - phase); x < end; ++x)
                    target[x] = pixel;
            }
        }
    }

    // Draws the list band by band of device rows, so that a band's pixels stay in the processor's
    // cache while the items that touch it are drawn. Each band takes its items in list order, so
    // every pixel sees the items over it in list order, as a plain walk would paint them. A map image
    // part, when given, is presented on each band first.
    void PaintInBands(const CDisplayList& list, const CColorTable& colors, const CClassIconList* icons,
                      CPlainPainter& plain, QPainter& painter, const CMapImagePart* image = nullptr);

    CRasterPainter() = default;
    // A painter for another thread: the same target, without the scratch.
    CRasterPainter(const CRasterPainter& other)
        : m_bits(other.m_bits), m_stride(other.m_stride), m_dx(other.m_dx), m_dy(other.m_dy),
          m_left(other.m_left), m_top(other.m_top), m_right(other.m_right), m_bottom(other.m_bottom)
    {
    }
    CRasterPainter& operator=(const CRasterPainter&) = delete;

private:
    static constexpr int kBandRows = 64;
    static constexpr int kPixelsPerTask = 64 * 1024;

    // Whether Line draws the line itself: a horizontal, vertical or diagonal one.
    static bool CanDraw(const CDisplayItem& item)
    {
        int dx = std::abs(item.right - item.left), dy = std::abs(item.bottom - item.top);
        return std::max(dx, dy) > 0 && (dx == 0 || dy == 0 || dx == dy);
    }
    inline void PaintItem(const CDisplayItem& item, const CLabelMask* mask, const QRgb* rgb,
                   const CColorTable& colors, const CClassIconList* icons, CPlainPainter& plain, QPainter& painter);

    // The device rows an item can touch, first and last.
    std::pair<int, int> GetRows(const CDisplayItem& item, int textHeight) const
    {
        switch (item.kind) {
        case DisplayItemKind::Line:
            return {std::min(item.top, item.bottom) + m_dy, std::max(item.top, item.bottom) + m_dy};
        case DisplayItemKind::Text:
            return {item.top + m_dy, item.top + m_dy + textHeight};
        default:
            return {item.top + m_dy, item.bottom + m_dy - 1};
        }
    }

    bool Inside(int x, int y) const { return x >= m_left && x < m_right && y >= m_top && y < m_bottom; }
    void Put(int x, int y, QRgb color)
    {
        if (Inside(x, y))
            m_bits[size_t(y) * m_stride + x] = color;
    }
    void Row(int l, int r, int y, QRgb color)
    {
        if (y < m_top || y >= m_bottom)
            return;
        l = std::max(l, m_left);
        r = std::min(r, m_right);
        if (l < r)
            std::fill(m_bits + size_t(y) * m_stride + l, m_bits + size_t(y) * m_stride + r, color);
    }
    void Column(int x, int t, int b, QRgb color)
    {
        if (x < m_left || x >= m_right)
            return;
        t = std::max(t, m_top);
        b = std::min(b, m_bottom);
        for (int y = t; y < b; ++y)
            m_bits[size_t(y) * m_stride + x] = color;
    }
    static QRgb Widen(uint16_t pixel)
    {
        uint32_t r = (pixel >> 10) & 31, g = (pixel >> 5) & 31, b = pixel & 31;
        return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
    }
    // A premultiplied source over an opaque target.
    static QRgb Blend(QRgb source, QRgb target)
    {
        uint32_t alpha = qAlpha(source);
        if (alpha == 255)
            return source;
        if (alpha == 0)
            return target;
        uint32_t keep = 255 - alpha;
        auto channel = [keep](uint32_t s, uint32_t t) {
            uint32_t v = t * keep + 0x80;
            return std::min<uint32_t>(255, s + ((v + (v >> 8)) >> 8));
        };
        return qRgb(int(channel(qRed(source), qRed(target))), int(channel(qGreen(source), qGreen(target))),
                    int(channel(qBlue(source), qBlue(target))));
    }

    std::vector<std::pair<int, int>> m_Rows; // scratch of PaintInBands
    std::vector<uint32_t> m_BandStart;
    std::vector<uint32_t> m_BandItems;
    std::vector<const CLabelMask*> m_Masks;
    QRgb* m_bits = nullptr;
    int m_stride = 0;
    int m_dx = 0, m_dy = 0;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

void CRasterPainter::PaintInBands(const CDisplayList& list, const CColorTable& colors, const CClassIconList* icons,
                                  CPlainPainter& plain, QPainter& painter, const CMapImagePart* image)
{
    const auto& items = list.GetItems();
    const int top = m_top, bottom = m_bottom;
    if (top >= bottom)
        return;
    const int bands = (bottom - top + kBandRows - 1) / kBandRows;
    const int textHeight = QFontMetrics(painter.font()).height();
    QRgb rgb[kColorCount];
    for (int i = 0; i < kColorCount; ++i)
        rgb[i] = colors[size_t(i)].rgb();

    // Bucket the items by band (a counting sort that keeps list order within each band).
    m_Rows.resize(items.size());
    m_BandStart.assign(size_t(bands) + 1, 0);
    for (size_t i = 0; i < items.size(); ++i) {
        auto [first, last] = GetRows(items[i], textHeight);
        first = std::max(first, top);
        last = std::min(last, bottom - 1);
        m_Rows[i] = {first, last};
        for (int band = (first - top) / kBandRows; first <= last && band <= (last - top) / kBandRows; ++band)
            ++m_BandStart[size_t(band) + 1];
    }
    for (int band = 0; band < bands; ++band)
        m_BandStart[size_t(band) + 1] += m_BandStart[size_t(band)];
    m_BandItems.resize(m_BandStart[size_t(bands)]);
    std::vector<uint32_t> fill(m_BandStart.begin(), m_BandStart.end() - 1);
    for (size_t i = 0; i < items.size(); ++i) {
        auto [first, last] = m_Rows[i];
        for (int band = (first - top) / kBandRows; first <= last && band <= (last - top) / kBandRows; ++band)
            m_BandItems[fill[size_t(band)]++] = uint32_t(i);
    }

    // The label masks come from the one cache, so they are all looked up before the bands are drawn;
    // a line the raster cannot draw goes through the painter, which only this thread may use.
    m_Masks.assign(items.size(), nullptr);
    bool parallel = true;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == DisplayItemKind::Text && m_Rows[i].first <= m_Rows[i].second)
            m_Masks[i] = &LabelMasks().GetMask(list.GetText(items[i]));
        else if (items[i].kind == DisplayItemKind::Line && !CanDraw(items[i]))
            parallel = false;
    }

    auto paintBands = [&](CRasterPainter& raster, int firstBand, int endBand) {
        for (int band = firstBand; band < endBand; ++band) {
            raster.m_top = top + band * kBandRows;
            raster.m_bottom = std::min(bottom, raster.m_top + kBandRows);
            if (image != nullptr)
                raster.Terrain(*image);
            for (uint32_t k = m_BandStart[size_t(band)]; k < m_BandStart[size_t(band) + 1]; ++k)
                raster.PaintItem(items[m_BandItems[k]], m_Masks[m_BandItems[k]], rgb, colors, icons, plain, painter);
        }
    };
    // A thread pays for its start only with enough pixels to draw: a strip is drawn here.
    const int pixels = (m_right - m_left) * (bottom - top);
    int tasks = parallel
                    ? std::min({bands, pixels / kPixelsPerTask, QThreadPool::globalInstance()->maxThreadCount()})
                    : 1;
    if (tasks <= 1) {
        paintBands(*this, 0, bands);
    } else {
        QSemaphore done;
        std::vector<CRasterPainter> painters(size_t(tasks), *this);
        for (int task = 0; task < tasks; ++task) {
            int firstBand = bands * task / tasks, endBand = bands * (task + 1) / tasks;
            CRasterPainter* raster = &painters[size_t(task)];
            QThreadPool::globalInstance()->start([&, raster, firstBand, endBand]() {
                paintBands(*raster, firstBand, endBand);
                done.release();
            });
        }
        done.acquire(tasks);
    }
    m_top = top;
    m_bottom = bottom;
}

void CRasterPainter::PaintItem(const CDisplayItem& item, const CLabelMask* mask, const QRgb* rgb,
                               const CColorTable& colors, const CClassIconList* icons, CPlainPainter& plain,
                               QPainter& painter)
{
    QRgb color = rgb[size_t(item.color)];
    switch (item.kind) {
    case DisplayItemKind::Line:
        if (!Line(item, color)) {
            // Only this band's part, so that the band order holds for it too.
            painter.save();
            painter.setClipRect(QRect(m_left - m_dx, m_top - m_dy, m_right - m_left, m_bottom - m_top),
                                Qt::IntersectClip);
            plain.Line(item, colors[size_t(item.color)]);
            painter.restore();
        }
        break;
    case DisplayItemKind::Frame:
        Frame(item, color);
        break;
    case DisplayItemKind::Text:
        if (mask != nullptr)
            Text(item, *mask, color);
        break;
    case DisplayItemKind::Icon:
        Icon(item, icons);
        break;
    case DisplayItemKind::FocusRect:
        FocusRect(item);
        break;
    }
}

} // namespace

QColor GetDisplayColor(DisplayColor color)
{
    const bool hasPalette = QGuiApplication::instance() != nullptr;
    switch (color) {
    case DisplayColor::White:
        return QColor(255, 255, 255);
    case DisplayColor::HighlightText:
        return hasPalette ? QGuiApplication::palette().color(QPalette::HighlightedText) : QColor(255, 255, 255);
    case DisplayColor::HighlightItem:
        return hasPalette ? QGuiApplication::palette().color(QPalette::Highlight) : QColor(0, 120, 215);
    case DisplayColor::Desktop:
        return kDesktopColor;
    }
    return QColor(255, 255, 255);
}

bool PaintMapImageAndList(QPainter& painter, const CMapImagePart& image, const CDisplayList* list,
                          const CClassIconList* icons)
{
    CRasterPainter raster;
    if (image.pixels == nullptr || image.scale < 1 || !raster.Open(painter))
        return false;
    static const CDisplayList none;
    painter.save();
    painter.setFont(CLabelMaskCache::LabelFont(painter.font()));
    LabelMasks().SetFont(painter.font());
    CPlainPainter plain(painter, icons);
    raster.PaintInBands(list != nullptr ? *list : none, GetColorTable(), icons, plain, painter, &image);
    painter.restore();
    return true;
}

void PaintDisplayList(QPainter& painter, const CDisplayList& list, const CClassIconList* icons)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(CLabelMaskCache::LabelFont(painter.font()));
    const CColorTable colors = GetColorTable();
    CPlainPainter plain(painter, icons);
    CRasterPainter raster;
    if (raster.Open(painter)) {
        LabelMasks().SetFont(painter.font());
        raster.PaintInBands(list, colors, icons, plain, painter);
    } else {
        for (const CDisplayItem& item : list.GetItems()) {
            const QColor& color = colors[size_t(item.color)];
            switch (item.kind) {
            case DisplayItemKind::Line:
                plain.Line(item, color);
                break;
            case DisplayItemKind::Frame:
                plain.Frame(item, color);
                break;
            case DisplayItemKind::Text:
                plain.Text(item, list.GetText(item), color);
                break;
            case DisplayItemKind::Icon:
                plain.Icon(item);
                break;
            case DisplayItemKind::FocusRect:
                plain.FocusRect(item);
                break;
            }
        }
    }
    painter.restore();
}
