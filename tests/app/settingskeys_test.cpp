/*
 * Checks that each settings field and its store key belong together, once for writing and once for
 * reading. The tables pair a key with a pointer to member, and both tests walk them with one entry
 * singled out per round, so that two swapped keys cannot cancel out. Writing fills g_MapSettings,
 * calls SaveSettings() and reads the raw keys; reading stores one key, calls LoadSettings() and
 * compares the fields with the defaults. Each round has its own CSettingsSandbox.
 */
#include "app/settingsstore.h"
#include "settingssandbox.h"
#include "world/mapsettings.h"

#include <gtest/gtest.h>

namespace {

// The keys of the store, each with the field it holds, written out here rather than taken from the
// program so that a swapped or renamed key shows.
struct CBoolKey
{
    const char* key;
    // A pointer to member, so one table serves g_MapSettings and any copy of it.
    bool CMapSettings::*field;
};
const CBoolKey kBoolKeys[] = {
    {"ShowMap", &CMapSettings::ShowMap},
    {"ShowStatics", &CMapSettings::ShowStatics},
    {"ShowGrid", &CMapSettings::ShowGrid},
    {"ShowStaticBlocks", &CMapSettings::ShowStaticBlocks},
    {"ShowColor", &CMapSettings::ShowColor},
    {"ShowVerData", &CMapSettings::ShowVerData},
    {"ShowRegions", &CMapSettings::ShowRegions},
    {"ShowRLabel", &CMapSettings::ShowRLabel},
    {"ShowRIcons", &CMapSettings::ShowRIcons},
    {"ShowTeleports", &CMapSettings::ShowTeleports},
    {"ShowDynChars", &CMapSettings::ShowDynChars},
    {"ShowDynItems", &CMapSettings::ShowDynItems},
    {"Sextant", &CMapSettings::Sextant},
    {"ClientLink", &CMapSettings::ClientLink},
};
struct CIntKey
{
    const char* key;
    int CMapSettings::*field;
    int value; // a value no other key holds
};
const CIntKey kIntKeys[] = {
    {"Zoom", &CMapSettings::Zoom, 80},
    {"ClipZ", &CMapSettings::ClipZ, -40},
    {"SizeX", &CMapSettings::SizeX, 321},
    {"SizeY", &CMapSettings::SizeY, 234},
};

// Spells out the organization, application and group instead of using the program's constants, so
// that a change to those shows here. Call it while a CSettingsSandbox is alive, since that is what
// points QSettings at the temporary folder. An absent key gives an invalid QVariant, which toInt()
// turns into 0.
QVariant StoredValue(const char* key)
{
    QSettings store(QStringLiteral("TalmorMap"), QStringLiteral("VornMap"));
    store.beginGroup(QStringLiteral("talmorMAP"));
    return store.value(QString::fromLatin1(key));
}

} // namespace

TEST(SettingsKeys, EachFieldIsWrittenUnderItsOwnKey)
{
    for (const CBoolKey& only : kBoolKeys) {
        CSettingsSandbox sandbox;
        // The addresses are compared, not the names, so exactly one flag is on in a round. If
        // ShowMap and ShowGrid were swapped, the round for ShowMap would find the 1 under
        // ShowGrid.
        for (const CBoolKey& key : kBoolKeys)
            g_MapSettings.*key.field = &key == &only;
        for (const CIntKey& key : kIntKeys)
            g_MapSettings.*key.field = key.value;
        g_MapSettings.MapScp = "map.scp";
        g_MapSettings.WorldScp = "world.scp";
        SaveSettings();
        for (const CBoolKey& key : kBoolKeys)
            EXPECT_EQ(StoredValue(key.key).toInt(), &key == &only ? 1 : 0) << key.key << " with " << only.key << " on";
        for (const CIntKey& key : kIntKeys)
            EXPECT_EQ(StoredValue(key.key).toInt(), key.value) << key.key;
        EXPECT_EQ(StoredValue("MapScp").toString(), QStringLiteral("map.scp"));
        EXPECT_EQ(StoredValue("WorldScp").toString(), QStringLiteral("world.scp"));
    }
}

TEST(SettingsKeys, EachKeyIsReadIntoItsOwnField)
{
    for (const CBoolKey& only : kBoolKeys) {
        CSettingsSandbox sandbox;
        LoadSettings();
        const CMapSettings defaults = g_MapSettings;
        // Stores the opposite of the default, because a value equal to it would not show whether
        // the key was read. ShowMap loads as true from an empty store, so 0 is stored for it.
        CSettingsSandbox::Store(only.key, defaults.*only.field ? 0 : 1);
        LoadSettings();
        for (const CBoolKey& key : kBoolKeys)
            EXPECT_EQ(g_MapSettings.*key.field, &key == &only ? !(defaults.*key.field) : defaults.*key.field)
                << key.key << " with " << only.key << " stored";
    }
    for (const CIntKey& only : kIntKeys) {
        if (only.field == &CMapSettings::SizeX || only.field == &CMapSettings::SizeY)
            continue; // a view size counts only with both of its keys: below
        CSettingsSandbox sandbox;
        LoadSettings();
        const CMapSettings defaults = g_MapSettings;
        // The table's values must lie within the accepted ranges, as 80 does for Zoom and -40 for
        // ClipZ, or the load would put the default in their place.
        CSettingsSandbox::Store(only.key, only.value);
        LoadSettings();
        for (const CIntKey& key : kIntKeys)
            EXPECT_EQ(g_MapSettings.*key.field, &key == &only ? only.value : defaults.*key.field)
                << key.key << " with " << only.key << " stored";
    }
    CSettingsSandbox sandbox;
    // Two different numbers, so that a swap of width and height would show.
    CSettingsSandbox::Store("SizeX", 321);
    CSettingsSandbox::Store("SizeY", 234);
    LoadSettings();
    EXPECT_EQ(g_MapSettings.SizeX, 321);
    EXPECT_EQ(g_MapSettings.SizeY, 234);
    CSettingsSandbox::Store("MapScp", "m.scp");
    CSettingsSandbox::Store("WorldScp", "w.scp");
    LoadSettings();
    EXPECT_EQ(g_MapSettings.MapScp, "m.scp");
    EXPECT_EQ(g_MapSettings.WorldScp, "w.scp");
}
