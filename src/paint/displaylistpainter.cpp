#include "paint/displaylistpainter.h"

#include "paint/classiconlist.h"
#include "paint/coretext.h"
#include "paint/labelmaskcache.h"
#include "paint/pooljobs.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QPolygon>
#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>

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

// The pixels a small mark leaves, from its top-left corner, and whether each is the line's white
// (else the frame's colour): made once for each size and direction by drawing the line and the
// frame, then stamped on every mark of that shape.
struct CMarkStamp
{
    struct CDot
    {
        int8_t dx, dy;
        bool white;
    };
    bool drawn = false; // the line is one this painter draws
    std::vector<CDot> dots;
};

// The stamps of every size up to kSide by kSide and every direction, made once for all repaints.
class CMarkStamps
{
public:
    static constexpr int kSide = 16; // the widest and highest mark stamped

    static const CMarkStamps& Get()
    {
        static const CMarkStamps stamps;
        return stamps;
    }
    // The place of the stamp of marks of the size and direction of `mark`, plus 1; 0 for a mark too
    // large to stamp or with a line the raster painter does not draw.
    uint32_t Find(const CDisplayItem& mark) const
    {
        const int width = mark.right - mark.left, height = mark.bottom - mark.top;
        if (width < 1 || height < 1 || width > kSide || height > kSide || mark.dir >= 8)
            return 0;
        const uint32_t place = uint32_t(((width - 1) * kSide + height - 1) * 8 + mark.dir);
        return m_stamps[place].drawn ? place + 1 : 0;
    }
    const CMarkStamp& operator[](uint32_t found) const { return m_stamps[found - 1]; }

private:
    CMarkStamps();

    std::vector<CMarkStamp> m_stamps;
};

// The items of a list sorted into bands of device rows, each band's in list order, with the masks of
// the texts that show: made once a repaint, read by every thread that draws a band. The list is
// sorted in chunks of its items, each on a thread of its own, and a band draws the entries of each
// chunk in turn. An entry names its item by its place in the list, so that the index stays small
// to write and to read.
struct CBandIndex
{
    struct CEntry
    {
        uint32_t item;
        uint32_t stamp; // of a small mark, as CMarkStamps::Find answers
    };
    struct CChunk
    {
        uint32_t first = 0, end = 0; // the items
        bool painterLines = false;   // lines that only the painter draws, which only its thread may use
        std::vector<uint32_t> start; // of each band's entries, and the end of the last
        std::vector<CEntry> entries;
        std::vector<uint32_t> fill; // scratch
    };
    static constexpr uint32_t kChunkItems = 8192;

    int top = 0, bands = 0;
    std::vector<CChunk> chunks;
    std::vector<const CLabelMask*> masks; // by item, of the texts that show (the others unset)
    std::vector<std::string_view> texts;  // scratch: the texts that show,
    std::vector<uint32_t> textItems;      // their items
    std::vector<const CLabelMask*> found; // and their masks

    bool HasPainterLines() const
    {
        return std::any_of(chunks.begin(), chunks.end(),
                           [](const CChunk& chunk) { return chunk.painterLines; });
    }
};

// What every band of a repaint draws with.
struct CBandWork
{
    const CDisplayList& list;
    const CBandIndex& index;
    const CColorTable& colors;
    QRgb rgb[kColorCount];
    const CClassIconList* icons;
    CPlainPainter& plain; // for the lines only the painter draws
    QPainter& painter;
    const CMapImagePart* image;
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
        // The image the painter's engine writes: a widget's painter writes its window's backing
        // store, from the widget's place in the window, within the widget's part to paint.
        QPaintEngine* engine = painter.paintEngine();
        QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
        if (device == nullptr || device->devType() != QInternal::Image)
            return false;
        auto* image = static_cast<QImage*>(device);
        QImage::Format format = image->format();
        if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
             format != QImage::Format_ARGB32_Premultiplied) ||
            !image->isDetached())
            return false;
        QTransform transform = painter.deviceTransform();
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
        if (!engine->systemClip().isEmpty())
            clip &= engine->systemClip().boundingRect();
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
        if (!CanDraw(item))
            return false;
        CWalk walk(item, m_dx, m_dy);
        // Only the steps that lie inside the clip are walked.
        int first = 0, end = walk.length;
        Clip(walk.x, walk.sx, m_left, m_right, first, end);
        Clip(walk.y, walk.sy, m_top, m_bottom, first, end);
        for (int i = first; i < end; ++i)
            m_bits[size_t(walk.y + walk.sy * i) * m_stride + (walk.x + walk.sx * i)] = color;
        return true;
    }
    // A mark with a stamp wholly inside the clip, as most are: stamped without a test for each
    // pixel. False (nothing drawn) for any other.
    bool Mark(const CDisplayItem& item, const CMarkStamp* stamp, QRgb white, QRgb color)
    {
        const int l = item.left + m_dx, t = item.top + m_dy, r = item.right + m_dx, b = item.bottom + m_dy;
        // The line may take in the right column and bottom row just outside the frame.
        if (stamp == nullptr || l < m_left || r >= m_right || t < m_top || b >= m_bottom)
            return false;
        // The stride is held here: the pixels written could be the member, for all the compiler knows.
        const ptrdiff_t stride = m_stride;
        QRgb* corner = m_bits + size_t(t) * stride + l;
        for (const CMarkStamp::CDot& dot : stamp->dots)
            corner[dot.dy * stride + dot.dx] = dot.white ? white : color;
        return true;
    }
    // Draws the stamp of a mark at the corner of pixels one larger: 1 for the line, 2 for the frame.
    // False when the line is not one this painter draws.
    static bool DrawStamp(const CDisplayItem& mark, std::vector<QRgb>& pixels);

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
        if (left >= right || top >= bottom)
            return;
        // The dots of the rows inside the clip, by their offsets when no column is cut off.
        const ptrdiff_t stride = m_stride;
        QRgb* corner = m_bits + ptrdiff_t(y0) * stride + x0;
        const uint32_t from = mask.rowStart[size_t(top - y0)], to = mask.rowStart[size_t(bottom - y0)];
        if (left == x0 && right == x0 + mask.width && mask.offsetStride == stride) {
            const int32_t* offsets = mask.offsets.data();
            for (uint32_t k = from; k < to; ++k)
                corner[offsets[k]] = color;
            return;
        }
        for (uint32_t k = from; k < to; ++k) {
            const CLabelMask::CDot& dot = mask.dots[k];
            if (x0 + dot.x >= left && x0 + dot.x < right)
                corner[dot.y * stride + dot.x] = color;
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

    // Sorts the items into bands of kBandRows rows of the clip, so that a band's pixels stay in the
    // processor's cache while the items that touch it are drawn, each band's in list order: first
    // the chunks of the index are laid out, then each is sorted by SortChunk, on any thread.
    void StartIndex(const CDisplayList& list, CBandIndex& index) const;
    void SortChunk(const CDisplayList& list, int textHeight, CBandIndex::CChunk& chunk) const;
    // The masks of the texts that show; it may run while the chunks are sorted.
    void FindMasks(const CDisplayList& list, int textHeight, CBandIndex& index) const;
    // Draws the bands, on the threads of the pool where the index allows: each band presents its
    // part of the map image part, when given, and draws its items. Every pixel sees the items over
    // it in list order, as a plain walk would paint them.
    void PaintBands(const CBandWork& work) const;
    // Whether the clip holds enough pixels to pay for a thread's start: a strip does not.
    bool PaysForThreads() const { return (m_right - m_left) * (m_bottom - m_top) >= kPixelsPerTask; }

private:
    static constexpr int kBandRows = 64;
    static constexpr int kPixelsPerTask = 64 * 1024;

    // Whether Line draws the line itself: a horizontal, vertical or diagonal one.
    static bool CanDraw(const CDisplayItem& item)
    {
        int dx = std::abs(item.right - item.left), dy = std::abs(item.bottom - item.top);
        return std::max(dx, dy) > 0 && (dx == 0 || dy == 0 || dx == dy);
    }

    // The clip narrowed to band `band` of the index.
    void ClipToBand(const CBandIndex& index, int band)
    {
        m_top = index.top + band * kBandRows;
        m_bottom = std::min(m_bottom, m_top + kBandRows);
    }
    void PaintBand(const CBandWork& work, int band) const;
    inline void PaintItem(const CDisplayItem& item, const CLabelMask* mask, const CMarkStamp* stamp,
                          const CBandWork& work);

    // The pixels of a line this painter draws as the painter does: it runs a line along its major
    // axis in the positive direction, leaving out the end it reaches last, so a line drawn right to
    // left keeps its end point instead of its start. From (x, y) (device pixels) `length` steps of
    // (sx, sy).
    struct CWalk
    {
        int x, y, sx, sy, length;

        CWalk(const CDisplayItem& line, int shiftX, int shiftY)
        {
            int dx = line.right - line.left, dy = line.bottom - line.top;
            length = std::max(std::abs(dx), std::abs(dy));
            bool xMajor = std::abs(dx) >= std::abs(dy);
            bool reversed = (xMajor && dx < 0) || (!xMajor && dy < 0);
            x = (reversed ? line.right : line.left) + shiftX;
            y = (reversed ? line.bottom : line.top) + shiftY;
            if (reversed) {
                dx = -dx;
                dy = -dy;
            }
            sx = dx > 0 ? 1 : dx < 0 ? -1 : 0;
            sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
        }
    };

    // Narrows the steps [first, end) of a walk from `from` by `step` to those that lie in [low, high).
    static void Clip(int from, int step, int low, int high, int& first, int& end)
    {
        if (step == 0) {
            if (from < low || from >= high)
                end = first;
            return;
        }
        int a = step > 0 ? low - from : from - high + 1; // the first step inside
        int b = step > 0 ? high - from : from - low + 1; // the first step beyond
        first = std::max(first, a);
        end = std::min(end, b);
    }

    // The bands of kBandRows rows of the clip an item touches, first and last; none (first > last)
    // off the clip.
    std::pair<int, int> GetBands(const CDisplayItem& item, int textHeight) const
    {
        auto [first, last] = GetRows(item, textHeight);
        if (last < m_top || first >= m_bottom || m_left >= m_right)
            return {1, 0};
        return {(std::max(first, m_top) - m_top) / kBandRows, (std::min(last, m_bottom - 1) - m_top) / kBandRows};
    }
    // The device rows an item can touch, first and last.
    std::pair<int, int> GetRows(const CDisplayItem& item, int textHeight) const
    {
        switch (item.kind) {
        case DisplayItemKind::Line:
        case DisplayItemKind::Mark: // its line may end on its bottom edge
            return {std::min(item.top, item.bottom) + m_dy, std::max(item.top, item.bottom) + m_dy};
        case DisplayItemKind::Text:
            return {item.top + m_dy, item.top + m_dy + textHeight};
        default:
            return {item.top + m_dy, item.bottom + m_dy - 1};
        }
    }

    bool Inside(int x, int y) const { return x >= m_left && x < m_right && y >= m_top && y < m_bottom; }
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
        const size_t stride = size_t(m_stride);
        for (QRgb *pixel = m_bits + size_t(t) * stride + x,
                  *end = pixel + size_t(std::max(b - t, 0)) * stride;
             pixel < end; pixel += stride)
            *pixel = color;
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

    QRgb* m_bits = nullptr;
    int m_stride = 0;
    int m_dx = 0, m_dy = 0;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

void CRasterPainter::StartIndex(const CDisplayList& list, CBandIndex& index) const
{
    const uint32_t items = uint32_t(list.GetItems().size());
    const int rows = std::max(0, m_bottom - m_top);
    index.bands = m_left < m_right ? (rows + kBandRows - 1) / kBandRows : 0;
    index.top = m_top;
    index.chunks.resize(std::max<size_t>(1, (items + CBandIndex::kChunkItems - 1) / CBandIndex::kChunkItems));
    const uint32_t count = uint32_t(index.chunks.size());
    for (uint32_t c = 0; c < count; ++c) {
        index.chunks[c].first = uint32_t(uint64_t(items) * c / count);
        index.chunks[c].end = uint32_t(uint64_t(items) * (c + 1) / count);
    }
}

void CRasterPainter::SortChunk(const CDisplayList& list, int textHeight, CBandIndex::CChunk& chunk) const
{
    const CDisplayItem* items = list.GetItems().data();
    const int bands = m_left < m_right ? (std::max(0, m_bottom - m_top) + kBandRows - 1) / kBandRows : 0;
    chunk.painterLines = false;
    chunk.start.assign(size_t(bands) + 1, 0);
    for (uint32_t i = chunk.first; i < chunk.end; ++i) {
        auto [first, last] = GetBands(items[i], textHeight);
        for (int band = first; band <= last; ++band)
            ++chunk.start[size_t(band) + 1];
    }
    for (int band = 0; band < bands; ++band)
        chunk.start[size_t(band) + 1] += chunk.start[size_t(band)];
    chunk.entries.resize(chunk.start.back());
    chunk.fill.assign(chunk.start.begin(), chunk.start.end() - 1);
    const CMarkStamps& stamps = CMarkStamps::Get();
    for (uint32_t i = chunk.first; i < chunk.end; ++i) {
        const CDisplayItem& item = items[i];
        auto [first, last] = GetBands(item, textHeight);
        if (first > last)
            continue;
        uint32_t stamp = 0;
        if (item.kind == DisplayItemKind::Mark) {
            stamp = stamps.Find(item);
            chunk.painterLines |= stamp == 0 && !CanDraw(item.GetMarkLine());
        } else if (item.kind == DisplayItemKind::Line) {
            chunk.painterLines |= !CanDraw(item);
        }
        for (int band = first; band <= last; ++band)
            chunk.entries[chunk.fill[size_t(band)]++] = {i, stamp};
    }
}

void CRasterPainter::FindMasks(const CDisplayList& list, int textHeight, CBandIndex& index) const
{
    const auto& items = list.GetItems();
    index.masks.resize(items.size());
    index.texts.clear();
    index.textItems.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        const CDisplayItem& item = items[i];
        if (item.kind != DisplayItemKind::Text)
            continue;
        auto [first, last] = GetBands(item, textHeight);
        if (first <= last) {
            index.texts.push_back(list.GetText(item));
            index.textItems.push_back(uint32_t(i));
        }
    }
    LabelMasks().GetMasks(index.texts, m_stride, index.found);
    for (size_t k = 0; k < index.textItems.size(); ++k)
        index.masks[index.textItems[k]] = index.found[k];
}

bool CRasterPainter::DrawStamp(const CDisplayItem& mark, std::vector<QRgb>& pixels)
{
    const int width = mark.right - mark.left, height = mark.bottom - mark.top;
    CDisplayItem shape = mark;
    shape.left = shape.top = 0;
    shape.right = width;
    shape.bottom = height;
    pixels.assign(size_t((width + 1) * (height + 1)), 0);
    CRasterPainter scratch;
    scratch.m_bits = pixels.data();
    scratch.m_stride = width + 1;
    scratch.m_right = width + 1;
    scratch.m_bottom = height + 1;
    const bool drawn = scratch.Line(shape.GetMarkLine(), 1);
    scratch.Frame(shape, 2);
    return drawn;
}

CMarkStamps::CMarkStamps() : m_stamps(size_t(kSide * kSide * 8))
{
    std::vector<QRgb> pixels;
    for (int width = 1; width <= kSide; ++width) {
        for (int height = 1; height <= kSide; ++height) {
            for (int dir = 0; dir < 8; ++dir) {
                CDisplayItem mark;
                mark.kind = DisplayItemKind::Mark;
                mark.dir = uint8_t(dir);
                mark.right = width;
                mark.bottom = height;
                CMarkStamp& stamp = m_stamps[size_t(((width - 1) * kSide + height - 1) * 8 + dir)];
                stamp.drawn = CRasterPainter::DrawStamp(mark, pixels);
                for (int y = 0; y <= height; ++y)
                    for (int x = 0; x <= width; ++x)
                        if (QRgb pixel = pixels[size_t(y * (width + 1) + x)])
                            stamp.dots.push_back({int8_t(x), int8_t(y), pixel == 1});
            }
        }
    }
}

void CRasterPainter::PaintBand(const CBandWork& work, int band) const
{
    CRasterPainter raster(*this);
    raster.ClipToBand(work.index, band);
    if (work.image != nullptr)
        raster.Terrain(*work.image);
    const CBandIndex& index = work.index;
    const CDisplayItem* items = work.list.GetItems().data();
    const CMarkStamps& stamps = CMarkStamps::Get();
    // The items a few entries ahead are asked for while one is drawn: they lie apart in a list the
    // threads that made it have left in their own caches.
    constexpr uint32_t ahead = 8;
    for (const CBandIndex::CChunk& chunk : index.chunks) {
        const uint32_t end = chunk.start[size_t(band) + 1];
        for (uint32_t k = chunk.start[size_t(band)]; k < end; ++k) {
            if (k + ahead < end)
                __builtin_prefetch(&items[chunk.entries[k + ahead].item]);
            // A label's pixels once its item is at hand.
            if (k + ahead / 2 < end) {
                const uint32_t next = chunk.entries[k + ahead / 2].item;
                const CLabelMask* mask =
                    items[next].kind == DisplayItemKind::Text ? index.masks[next] : nullptr;
                if (mask != nullptr) {
                    __builtin_prefetch(mask->rowStart.data());
                    __builtin_prefetch(mask->offsets.data());
                }
            }
            const CBandIndex::CEntry& entry = chunk.entries[k];
            const CDisplayItem& item = items[entry.item];
            const bool text = item.kind == DisplayItemKind::Text;
            raster.PaintItem(item, text ? index.masks[entry.item] : nullptr,
                             entry.stamp != 0 ? &stamps[entry.stamp] : nullptr, work);
        }
    }
}

void CRasterPainter::PaintBands(const CBandWork& work) const
{
    const int bands = work.index.bands;
    // A thread pays for its start only with enough pixels to draw: a strip is drawn here.
    const int pixels = (m_right - m_left) * (m_bottom - m_top);
    const int threads =
        work.index.HasPainterLines()
            ? 1
            : std::min({bands, pixels / kPixelsPerTask, QThreadPool::globalInstance()->maxThreadCount()});
    // The threads take the next band that is left, this one too.
    std::atomic<int> next{0};
    RunPoolJobs(std::max(threads, 1), [&](int) {
        for (int band; (band = next.fetch_add(1, std::memory_order_relaxed)) < bands;)
            PaintBand(work, band);
    });
}

void CRasterPainter::PaintItem(const CDisplayItem& item, const CLabelMask* mask, const CMarkStamp* stamp,
                               const CBandWork& work)
{
    QRgb color = work.rgb[size_t(item.color)];
    switch (item.kind) {
    case DisplayItemKind::Mark:
        if (!Mark(item, stamp, work.rgb[size_t(DisplayColor::White)], color)) {
            PaintItem(item.GetMarkLine(), nullptr, nullptr, work);
            Frame(item, color);
        }
        break;
    case DisplayItemKind::Line:
        if (!Line(item, color)) {
            // Only this band's part, so that the band order holds for it too.
            work.painter.save();
            work.painter.setClipRect(QRect(m_left - m_dx, m_top - m_dy, m_right - m_left, m_bottom - m_top),
                                     Qt::IntersectClip);
            work.plain.Line(item, work.colors[size_t(item.color)]);
            work.painter.restore();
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
        Icon(item, work.icons);
        break;
    case DisplayItemKind::FocusRect:
        FocusRect(item);
        break;
    }
}

// Below this many items the list is indexed on this thread after the fill instead of beside it.
constexpr size_t kIndexAside = 256;

// The raster repaint: the list made by `make` (when given) and indexed into bands, on threads of the
// pool while `fill` fills the map image part here when there are both, then the bands drawn (over the
// part, when there is one).
void PaintRaster(CRasterPainter& raster, QPainter& painter, const CDisplayList& list,
                 const CClassIconList* icons, const std::function<CMapImagePart()>* fill,
                 const std::function<void()>* make)
{
    CMapImagePart image;
    painter.setFont(CLabelMaskCache::LabelFont(painter.font()));
    LabelMasks().SetFont(painter.font());
    const int textHeight = QFontMetrics(painter.font()).height();
    thread_local CBandIndex kept; // its storage serves the next repaints
    CBandIndex& index = kept;     // this thread's, also where another thread names it
    if (fill != nullptr && (make != nullptr || list.GetItems().size() >= kIndexAside) &&
        raster.PaysForThreads()) {
        QThreadPool* pool = QThreadPool::globalInstance();
        // The masks are looked up beside the index once the list is made. Whichever of the two tasks
        // the pool has not started when the fill is done runs here, in order, so neither waits for
        // one that never runs.
        QSemaphore made, ready;
        auto makeAndSort = [&]() {
            if (make != nullptr)
                (*make)();
            made.release();
            raster.StartIndex(list, index);
            RunPoolJobs(int(index.chunks.size()),
                        [&](int chunk) { raster.SortChunk(list, textHeight, index.chunks[size_t(chunk)]); });
            ready.release();
        };
        auto findMasks = [&]() {
            made.acquire();
            raster.FindMasks(list, textHeight, index);
            ready.release();
        };
        std::unique_ptr<QRunnable> tasks[] = {std::unique_ptr<QRunnable>(QRunnable::create(makeAndSort)),
                                              std::unique_ptr<QRunnable>(QRunnable::create(findMasks))};
        for (auto& task : tasks) {
            task->setAutoDelete(false);
            pool->start(task.get());
        }
        image = (*fill)();
        for (auto& task : tasks) {
            if (pool->tryTake(task.get())) // not started yet: done here
                task->run();
        }
        ready.acquire(int(std::size(tasks)));
    } else {
        if (make != nullptr)
            (*make)();
        if (fill != nullptr)
            image = (*fill)();
        raster.StartIndex(list, index);
        for (CBandIndex::CChunk& chunk : index.chunks)
            raster.SortChunk(list, textHeight, chunk);
        raster.FindMasks(list, textHeight, index);
    }
    const CColorTable colors = GetColorTable();
    CPlainPainter plain(painter, icons);
    bool terrain = image.pixels != nullptr && image.scale >= 1;
    CBandWork work{list, index, colors, {}, icons, plain, painter, terrain ? &image : nullptr};
    for (int i = 0; i < kColorCount; ++i)
        work.rgb[i] = colors[size_t(i)].rgb();
    raster.PaintBands(work);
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

bool PaintMapImageAndList(QPainter& painter, const std::function<CMapImagePart()>& fill,
                          const CDisplayList* list, const CClassIconList* icons,
                          const std::function<void()>* make)
{
    CRasterPainter raster;
    if (!raster.Open(painter))
        return false;
    static const CDisplayList none;
    painter.save();
    PaintRaster(raster, painter, list != nullptr ? *list : none, icons, &fill,
                list != nullptr ? make : nullptr);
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
        PaintRaster(raster, painter, list, icons, nullptr, nullptr);
    } else {
        for (const CDisplayItem& item : list.GetItems()) {
            const QColor& color = colors[size_t(item.color)];
            switch (item.kind) {
            case DisplayItemKind::Line:
                plain.Line(item, color);
                break;
            case DisplayItemKind::Mark:
                plain.Line(item.GetMarkLine(), colors[size_t(DisplayColor::White)]);
                plain.Frame(item, color);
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
