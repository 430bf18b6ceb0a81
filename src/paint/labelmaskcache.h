// The pixels of region labels, kept from one repaint to the next: a full screen shows thousands of
// labels, and laying out each text anew on every repaint would cost more than the map itself.
// Labels are written without antialiasing, so a label is a mask of the pixels in the text colour.
#pragma once

#include <QFont>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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

    // The label font: the given font without antialiasing, as both the fast and the plain painting
    // write labels.
    static QFont LabelFont(const QFont& font);

private:
    static constexpr size_t kMaxTexts = 65536;

    struct CTextHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    QFont m_font;
    QString m_fontKey;
    std::unordered_map<std::string, CLabelMask, CTextHash, std::equal_to<>> m_masks;
};
