/*
 * Draws each label text once, keeps its opaque pixels as a mask in a deque, and finds it again
 * through a hash table of pointers into that deque. SetFont comes first, because masks are drawn
 * in whatever font is current and are dropped when it changes. Both lookups then fall back on Add
 * for a text they miss.
 */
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
    // Fonts that compare different but share a key keep their masks. The text limit is checked in
    // this method alone, so a repaint may run past it and the next SetFont clears the cache.
    if (key == m_fontKey && m_masks.size() < kMaxTexts) {
        m_font = label;
        return;
    }
    Clear();
    m_font = label;
    m_fontKey = key;
}

void CLabelMaskCache::Clear()
{
    // The slots point into the deque, so both are emptied together, and masks handed out earlier
    // are gone. The slot count must be a power of two, since FirstSlot masks the hash with the
    // size less one.
    m_masks.clear();
    m_slots.assign(64, CSlot());
}

uint64_t CLabelMaskCache::Hash(std::string_view text)
{
    // FNV-1a, then mixed so that the low bits that pick the slot depend on every byte.
    uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 0x100000001B3ull;
    hash ^= hash >> 31;
    hash *= 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

// Ends at the first empty slot, which exists because Add keeps the table at most half full. Single
// entries are never removed, so no gap can hide a later one.
CLabelMask* CLabelMaskCache::Find(std::string_view text, uint64_t hash, size_t slot) const
{
    for (;; slot = (slot + 1) & (m_slots.size() - 1)) {
        const CSlot& entry = m_slots[slot];
        if (entry.mask == nullptr)
            return nullptr;
        if (entry.hash == hash && entry.mask->text == text)
            return entry.mask;
    }
}

const CLabelMask& CLabelMaskCache::GetMask(std::string_view text)
{
    const uint64_t hash = Hash(text);
    if (m_slots.empty())
        Clear();
    if (CLabelMask* found = Find(text, hash, FirstSlot(hash)))
        return *found;
    return Add(text, hash);
}

void CLabelMaskCache::GetMasks(const std::vector<std::string_view>& texts, ptrdiff_t stride,
                               std::vector<const CLabelMask*>& masks)
{
    if (m_slots.empty())
        Clear();
    masks.resize(texts.size());
    m_hashes.resize(texts.size());
    // The slots of all are asked for first, then the masks found in them, then each is settled.
    for (size_t i = 0; i < texts.size(); ++i) {
        m_hashes[i] = Hash(texts[i]);
        __builtin_prefetch(&m_slots[FirstSlot(m_hashes[i])]);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        const CSlot& slot = m_slots[FirstSlot(m_hashes[i])];
        // Only a guess: the first slot may hold another text with a colliding hash, so the last
        // pass compares the text.
        masks[i] = slot.mask;
        if (slot.mask != nullptr) {
            __builtin_prefetch(slot.mask);
            __builtin_prefetch(slot.mask->text.data());
        }
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        const CLabelMask* first = masks[i];
        if (first != nullptr && first->text == texts[i])
            continue;
        // Searched from a freshly computed slot, because an Add for an earlier text may have
        // doubled the table or already made this very text. Masks found before stay valid: a deque
        // does not move its elements when it grows at the end.
        CLabelMask* found = Find(texts[i], m_hashes[i], FirstSlot(m_hashes[i]));
        masks[i] = found != nullptr ? found : &Add(texts[i], m_hashes[i]);
    }
    for (const CLabelMask* mask : masks) {
        // Offsets are kept for one stride at a time. With a stride of 100, the dot (3, 2) becomes
        // 203.
        if (mask->offsetStride == stride)
            continue;
        // Found through the table, which owns it.
        auto& label = const_cast<CLabelMask&>(*mask);
        label.offsets.resize(label.dots.size());
        for (size_t k = 0; k < label.dots.size(); ++k)
            label.offsets[k] = int32_t(label.dots[k].y * stride + label.dots[k].x);
        label.offsetStride = stride;
    }
}

CLabelMask& CLabelMaskCache::Add(std::string_view text, uint64_t hash)
{
    // With 64 slots, 32 masks fit; the 33rd makes 66 > 64 and doubles the table to 128.
    if ((m_masks.size() + 1) * 2 > m_slots.size()) {
        // Twice the slots, every mask placed again.
        std::vector<CSlot> old(m_slots.size() * 2);
        m_slots.swap(old);
        for (const CSlot& entry : old) {
            if (entry.mask == nullptr)
                continue;
            size_t slot = FirstSlot(entry.hash);
            while (m_slots[slot].mask != nullptr)
                slot = (slot + 1) & (m_slots.size() - 1);
            m_slots[slot] = entry;
        }
    }
    CLabelMask& label = m_masks.emplace_back();
    label.text = std::string(text);
    label.rowStart.assign(1, 0);
    size_t slot = FirstSlot(hash);
    while (m_slots[slot].mask != nullptr)
        slot = (slot + 1) & (m_slots.size() - 1);
    // Entered before it is drawn, so a text that yields no pixels stays as an empty mask and is
    // not laid out again.
    m_slots[slot] = CSlot{hash, &label};
    QString string = ToQString(text);
    QFontMetrics metrics(m_font);
    // The widest character is added as room for glyphs that reach past their advance.
    int width = metrics.horizontalAdvance(string) + metrics.maxWidth();
    int height = metrics.height();
    // Dots hold 16-bit coordinates, hence the upper limit.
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
    // Text in rows 3 to 12 gives top 3 and height 10. Blank columns on the left stay, so x still
    // counts from the label's left edge.
    label.top = first;
    label.width = right;
    label.height = last - first + 1;
    for (int y = 0; y < label.height; ++y) {
        auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(first + y));
        for (int x = 0; x < label.width; ++x)
            if (qAlpha(line[x]) >= 128)
                label.dots.push_back({int16_t(x), int16_t(y)});
        // Row y owns the dots from rowStart[y] up to rowStart[y + 1], an empty row having both
        // equal.
        label.rowStart.push_back(uint32_t(label.dots.size()));
    }
    return label;
}
