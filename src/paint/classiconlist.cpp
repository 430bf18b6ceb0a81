/*
 * Loads the class icons and keeps each in two forms under the same index: the image, and the runs
 * of its visible pixels. Build fills both lists in one pass, and the getters answer from them,
 * with an empty result before Build has run. The references returned by GetImage and GetPixels
 * point into those lists, so another Build or a Clear ends their use.
 */
#include "paint/classiconlist.h"

#include "paint/talmormapresources.h"

#include <QPixmap>
#include <QString>
#include <array>

namespace {

// String table entries 1000 to 1051: the names of the classes, in class order.
constexpr std::array<const char*, CClassIconList::kClassCount> kClassNames = {
    "Unspecified", "Bank",          "Dungeon",       "gembig",     "gemblue",     "gemgreen",   "gemorange",
    "gemsmall",    "House",         "Moongate",      "nosehelm",   "pin",         "Guard Post", "Roundstone",
    "Sextant",     "shopAlchem",    "shopArmour",    "shopArrow",  "shopArtist",  "shopBaker",  "shopBard",
    "shopBowyer",  "shopButcher",   "shopCarpentry", "shopCartog", "shopHeal",    "shopInn",    "shopJewel",
    "shopMagic",   "shopProvision", "shopShip",      "shopSmith",  "shopStable",  "shopTailor", "shopTavern",
    "shopTinker",  "Shrine",        "Shrine_3d",     "Sign",       "Star",        "stoneblack", "stoneblue",
    "stonegreen",  "stonepurple",   "stonered",      "stonewhite", "stoneyellow", "traindummy", "Village",
    "xblue",       "xgrey",         "xorange"};

QString ClassIconPath(int index)
{
    if (index == 0)
        return QString::fromLatin1(TalmorMapResources::kAppIcon16);
    // Index 3 gives "1003.png" in the icon folder.
    return QString::fromLatin1(TalmorMapResources::kClassIconFolder) +
           QString::number(CClassIconList::kFirstNameId + index) + QStringLiteral(".png");
}

// One entry of the list: 16 x 16 with an alpha channel, whatever size the stored image has.
QImage LoadIcon(int index)
{
    QImage image(ClassIconPath(index));
    if (image.isNull())
        return image;
    // Premultiplied before scaling, so that the colours of transparent pixels do not bleed into
    // the smoothed edges.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.width() != CClassIconList::kIconSize || image.height() != CClassIconList::kIconSize)
        image = image.scaled(CClassIconList::kIconSize, CClassIconList::kIconSize, Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    return image;
}

// The runs of pixels of an icon that are not fully transparent.
CIconPixels ShowingPixels(const QImage& icon)
{
    CIconPixels pixels;
    // A null image has an invalid format and leaves here with no runs.
    if (icon.format() != QImage::Format_ARGB32_Premultiplied)
        return pixels;
    for (int y = 0; y < icon.height(); ++y) {
        auto* line = reinterpret_cast<const QRgb*>(icon.constScanLine(y));
        for (int x = 0; x < icon.width();) {
            if (qAlpha(line[x]) == 0) {
                ++x;
                continue;
            }
            // The narrow fields rely on the 16 x 16 size: offsets reach 15 and the colours number
            // at most 256. A row with alphas 0, 255, 255, 128, 0 makes one run at dx 1 of length
            // 3, not opaque because of the 128.
            CIconRun run{int8_t(x), int8_t(y), 0, true, uint16_t(pixels.colors.size())};
            for (; x < icon.width() && qAlpha(line[x]) != 0; ++x, ++run.length) {
                run.opaque = run.opaque && qAlpha(line[x]) == 255;
                pixels.colors.push_back(line[x]);
            }
            pixels.runs.push_back(run);
        }
    }
    return pixels;
}

} // namespace

bool CClassIconList::Build()
{
    InitTalmorMapResources();
    Clear();
    m_Icons.reserve(kClassCount);
    bool complete = true;
    for (int index = 0; index < kClassCount; ++index) {
        m_Icons.push_back(LoadIcon(index));
        // A failed icon still gets an entry in both lists; leaving it out would shift every later
        // class to the wrong index.
        m_Pixels.push_back(ShowingPixels(m_Icons.back()));
        if (m_Icons.back().isNull())
            complete = false;
    }
    return complete;
}

const QImage& CClassIconList::GetImage(int index) const
{
    // Static, so that the reference returned for a bad index outlives the call.
    static const QImage none;
    if (index < 0 || index >= GetCount())
        return none;
    return m_Icons[static_cast<size_t>(index)];
}

const CIconPixels& CClassIconList::GetPixels(int index) const
{
    static const CIconPixels none;
    if (index < 0 || index >= int(m_Pixels.size()))
        return none;
    return m_Pixels[static_cast<size_t>(index)];
}

QIcon CClassIconList::GetIcon(int index) const
{
    const QImage& image = GetImage(index);
    // A missing icon gives an empty QIcon and no attempt to scale a null image.
    if (image.isNull())
        return QIcon();
    QIcon icon(QPixmap::fromImage(image));
    // On a screen of device pixel ratio 2 the drawing is shown doubled, not smoothed.
    icon.addPixmap(
        QPixmap::fromImage(image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    return icon;
}

const char* CClassIconList::GetClassName(int classIcon)
{
    if (classIcon < 0 || classIcon >= kClassCount)
        return "";
    // The array's size is fixed by kClassCount: raising that without adding a name would compile
    // and leave a null pointer here.
    return kClassNames[static_cast<size_t>(classIcon)];
}
