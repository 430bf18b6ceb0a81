#include "app/settingsstore.h"

#include "paint/coretext.h"
#include "clientdata/clientfiles.h"
#include "world/mapsettings.h"

#include <QApplication>
#include <QFontMetrics>
#include <QSettings>

namespace {

bool g_bHadStoredViewSize = false;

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

std::string ReadText(const QSettings& store, const char* key)
{
    const QVariant value = store.value(key);
    return value.isValid() ? FromQString(value.toString()) : std::string();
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

    s.MapScp = ReadText(store, "MapScp");
    s.WorldScp = ReadText(store, "WorldScp");

    g_bHadStoredViewSize = store.contains("SizeX") && store.contains("SizeY");
    s.SizeX = ReadInt(store, "SizeX", 40 * units.horizontal);
    s.SizeY = ReadInt(store, "SizeY", 6 * units.vertical);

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

    g_ClientFiles.m_sInstallDir = ReadText(store, "Install");
}

void SaveSettings()
{
    QSettings store(kSettingsOrganization, kSettingsApplication);
    store.beginGroup(kSettingsGroup);
    const CMapSettings& s = g_MapSettings;
    const auto writeBool = [&store](const char* key, bool value) { store.setValue(key, value ? 1 : 0); };

    store.setValue("MapScp", ToQString(s.MapScp));
    store.setValue("WorldScp", ToQString(s.WorldScp));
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
