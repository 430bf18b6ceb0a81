#include "app/settingsstore.h"

#include "paint/coretext.h"
#include "clientdata/clientfiles.h"
#include "foundation/scriptcodepage.h"
#include "world/mapsettings.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QScreen>
#include <QSettings>

#include <algorithm>

namespace {

bool g_bHadStoredViewSize = false;

// A stored view size smaller than this on either side is no size a user left the window at.
constexpr int kLeastViewSize = 100;

int ReadInt(const QSettings& store, const char* key, int defaultValue)
{
    bool ok = false;
    const int value = store.value(key).toInt(&ok);
    return ok ? value : defaultValue;
}

bool ReadBool(const QSettings& store, const char* key, bool defaultValue)
{
    return ReadInt(store, key, defaultValue ? 1 : 0) != 0;
}

// A path: kept as the system's file name, whatever characters it holds.
std::string ReadPath(const QSettings& store, const char* key)
{
    const QVariant value = store.value(key);
    return value.isValid() ? ToFileName(value.toString()) : std::string();
}

// The "Install" folder is typed into the store by hand and read as one text: the INI format would
// make a value with a comma a list, so such a value is taken from its line as written.
std::string ReadInstall(const QSettings& store)
{
    const QVariant value = store.value("Install");
    if (value.typeId() != QMetaType::QStringList)
        return value.isValid() ? ToFileName(value.toString()) : std::string();
    QFile file(store.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return ToFileName(value.toStringList().join(QLatin1Char(',')));
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1Char('[') + QLatin1String(kSettingsGroup) + QLatin1Char(']');
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inGroup || equals < 0 || line.left(equals).trimmed() != QLatin1String("Install"))
            continue;
        QString text = line.mid(equals + 1).trimmed();
        if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
            text = text.mid(1, text.size() - 2);
        return ToFileName(text);
    }
    return ToFileName(value.toStringList().join(QLatin1Char(',')));
}

// The room the screen leaves for a window.
QSize AvailableScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry().size() : QSize(1280, 800);
}

} // namespace

CDialogBaseUnits GetDialogBaseUnits()
{
    const QFontMetrics metrics(QApplication::font());
    return {metrics.averageCharWidth(), metrics.height()};
}

void LoadSettings()
{
    const CDialogBaseUnits units = GetDialogBaseUnits();
    QSettings store(kSettingsOrganization, kSettingsApplication);
    store.beginGroup(kSettingsGroup);
    CMapSettings& s = g_MapSettings;

    s.MapScp = ReadPath(store, "MapScp");
    s.WorldScp = ReadPath(store, "WorldScp");

    // A size no window can have counts as none; a larger one than the screen's is cut to it.
    const int sizeX = ReadInt(store, "SizeX", 0);
    const int sizeY = ReadInt(store, "SizeY", 0);
    g_bHadStoredViewSize = sizeX >= kLeastViewSize && sizeY >= kLeastViewSize;
    const QSize screen = AvailableScreenSize();
    s.SizeX = g_bHadStoredViewSize ? std::min(sizeX, screen.width()) : 40 * units.horizontal;
    s.SizeY = g_bHadStoredViewSize ? std::min(sizeY, screen.height()) : 6 * units.vertical;

    // Out of range goes back to the default, not to the nearer bound.
    s.Zoom = ReadInt(store, "Zoom", 32);
    if (s.Zoom < 32 || s.Zoom > 256)
        s.Zoom = 32;
    s.ClipZ = ReadInt(store, "ClipZ", 127);
    if (s.ClipZ < -127 || s.ClipZ > 127)
        s.ClipZ = 127;

    s.ShowMap = ReadBool(store, "ShowMap", true);
    s.ShowStatics = ReadBool(store, "ShowStatics", true);
    s.ShowGrid = ReadBool(store, "ShowGrid", false);
    s.ShowStaticBlocks = ReadBool(store, "ShowStaticBlocks", false);
    s.ShowColor = ReadBool(store, "ShowColor", true);
    s.ShowVerData = ReadBool(store, "ShowVerData", true);
    s.ShowRegions = ReadBool(store, "ShowRegions", true);
    s.ShowRLabel = ReadBool(store, "ShowRLabel", true);
    s.ShowRIcons = ReadBool(store, "ShowRIcons", true);
    s.ShowTeleports = ReadBool(store, "ShowTeleports", true);
    s.ShowDynChars = ReadBool(store, "ShowDynChars", false);
    s.ShowDynItems = ReadBool(store, "ShowDynItems", false);
    s.Sextant = ReadBool(store, "Sextant", false);
    s.ClientLink = ReadBool(store, "ClientLink", true);

    g_ClientFiles.m_sInstallDir = ReadInstall(store).c_str();
    // Typed in by hand like "Install"; any number but the code pages known is the Western one.
    if (!SetScriptCodePage(ReadInt(store, "CodePage", 1252)))
        SetScriptCodePage(1252);
}

void SaveSettings()
{
    QSettings store(kSettingsOrganization, kSettingsApplication);
    store.beginGroup(kSettingsGroup);
    const CMapSettings& s = g_MapSettings;
    const auto writeBool = [&store](const char* key, bool value) { store.setValue(key, value ? 1 : 0); };

    store.setValue("MapScp", FromFileName(s.MapScp));
    store.setValue("WorldScp", FromFileName(s.WorldScp));
    store.setValue("Zoom", s.Zoom);
    store.setValue("ClipZ", s.ClipZ);
    writeBool("ShowMap", s.ShowMap);
    writeBool("ShowStatics", s.ShowStatics);
    writeBool("ShowGrid", s.ShowGrid);
    writeBool("ShowStaticBlocks", s.ShowStaticBlocks);
    writeBool("ShowColor", s.ShowColor);
    writeBool("ShowVerData", s.ShowVerData);
    writeBool("ShowRegions", s.ShowRegions);
    writeBool("ShowRIcons", s.ShowRIcons);
    writeBool("ShowRLabel", s.ShowRLabel);
    writeBool("ShowTeleports", s.ShowTeleports);
    writeBool("ShowDynChars", s.ShowDynChars);
    writeBool("ShowDynItems", s.ShowDynItems);
    writeBool("Sextant", s.Sextant);
    writeBool("ClientLink", s.ClientLink);
    store.setValue("SizeX", s.SizeX);
    store.setValue("SizeY", s.SizeY);
    store.endGroup();
    store.sync(); // errors of the store are not reported
}

bool SettingsHadStoredViewSize()
{
    return g_bHadStoredViewSize;
}
