// The pixels of region labels, kept from one repaint to the next: a full screen shows thousands of
// labels, and laying out each text anew on every repaint would cost more than the map itself.
// Labels are written without antialiasing, so a label is a mask of the pixels in the text colour.
// A repaint looks thousands of texts up at once, each a few reads of memory the drawing before it
// has pushed out of the processor's caches: the lookups ask for the memory of many texts ahead.
#pragma once

#include <QFont>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

struct CLabelMask
{
    struct CDot
    {
        int16_t x, y; // from the first column and row with text
    };
    int top = 0; // the first row with text, from the label's top
    int width = 0, height = 0; // of the rows and columns with text
    // The pixels of the text, row by row: a label is drawn by writing those only.
    std::vector<CDot> dots;
    std::vector<uint32_t> rowStart; // the first dot of each row, and the end of the last
    // The dots as offsets from the first pixel in an image of rows `offsetStride` pixels apart.
    std::vector<int32_t> offsets;
    ptrdiff_t offsetStride = 0;
    std::string text;
};

class CLabelMaskCache
{
public:
    // The font of the labels that follow; the cache starts afresh when it changes or when it holds
    // too many texts. One thread at a time uses the cache.
    void SetFont(const QFont& font);
    // The mask of the text in the font; made on first use. It stays until the next SetFont, so a
    // repaint may hold on to every mask it looked up.
    const CLabelMask& GetMask(std::string_view text);
    // The masks of many texts: masks[i] of texts[i], as GetMask answers, with their offsets in rows
    // `stride` pixels apart.
    void GetMasks(const std::vector<std::string_view>& texts, ptrdiff_t stride,
                  std::vector<const CLabelMask*>& masks);

    // The label font: the given font without antialiasing, as both the fast and the plain painting
    // write labels.
    static QFont LabelFont(const QFont& font);

private:
    static constexpr size_t kMaxTexts = 65536;

    struct CSlot
    {
        uint64_t hash = 0;
        CLabelMask* mask = nullptr; // none: an empty slot
    };

    static uint64_t Hash(std::string_view text);
    size_t FirstSlot(uint64_t hash) const { return size_t(hash) & (m_slots.size() - 1); }
    // The mask in the table from `slot` on, or none.
    CLabelMask* Find(std::string_view text, uint64_t hash, size_t slot) const;
    CLabelMask& Add(std::string_view text, uint64_t hash);
    void Clear();

    QFont m_font;
    QString m_fontKey;
    std::deque<CLabelMask> m_masks; // where the masks stay put
    std::vector<CSlot> m_slots;     // open addressing, at most half full
    std::vector<uint64_t> m_hashes; // scratch of GetMasks
};
