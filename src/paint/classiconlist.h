#pragma once

#include <QIcon>
#include <QImage>
#include <cstdint>
#include <vector>

// The pixels of an icon that show, as runs along its rows: the map overlays draw thousands of icons
// a repaint and skip the transparent pixels this way.
struct CIconRun
{
    int8_t dx, dy;  // of the run's first pixel
    uint8_t length;
    bool opaque;    // every pixel of the run: copied, not blended
    uint16_t start; // of its colours (premultiplied) in CIconPixels::colors
};

struct CIconPixels
{
    std::vector<CIconRun> runs;
    std::vector<QRgb> colors;
};

// The region class icons, held by the application for the whole run and drawn by the map overlays,
// the region dialog and the region tree. Index 0 is the application icon; index n (1 to 51) is the
// program's class icon 1000 + n. Class n is named by string 1000 + n ("Unspecified", "Bank", ...).
class CClassIconList
{
public:
    static constexpr int kIconSize = 16;
    static constexpr int kClassCount = 52;
    static constexpr int kFirstNameId = 1000;

    // Loads the 52 icons from the program's resources, each scaled to 16 x 16 with transparency.
    // Answers false (and keeps what could be loaded, a missing one as an empty image) if any failed.
    bool Build();
    void Clear()
    {
        m_Icons.clear();
        m_Pixels.clear();
    }

    int GetCount() const { return static_cast<int>(m_Icons.size()); }
    // An empty image for an index outside the list.
    const QImage& GetImage(int index) const;
    // The pixels of icon `index` that show; none for an index outside the list.
    const CIconPixels& GetPixels(int index) const;
    // For combo boxes and trees; needs the running application (it makes a pixmap).
    QIcon GetIcon(int index) const;

    // The name of class n, string 1000 + n (8-bit core text), or "" when n names no class: readers of
    // the string table stop at the first missing entry.
    static const char* GetClassName(int classIcon);

private:
    std::vector<QImage> m_Icons;
    std::vector<CIconPixels> m_Pixels;
};
