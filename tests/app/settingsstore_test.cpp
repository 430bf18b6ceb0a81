/*
 * Tests loading and saving of the settings as a whole: the defaults, the accepted ranges,
 * unreadable values, the round trip and the install folder. Each test makes a CSettingsSandbox
 * first, puts keys into the store or values into g_MapSettings, then calls LoadSettings() or
 * SaveSettings() and looks at the other side. The record and g_ClientFiles are globals, so the
 * sandbox has to exist before a test changes them.
 */
#include "app/settingsstore.h"
#include "clientdata/clientfiles.h"
#include "settingssandbox.h"
#include "world/mapsettings.h"

#include <gtest/gtest.h>

namespace {

struct CBoolKey
{
    const char* key;
    bool CMapSettings::*field;
    // The value the field must have when the key is absent.
    bool defaultValue;
};

const CBoolKey kBoolKeys[] = {
    {"ShowMap", &CMapSettings::ShowMap, true},
    {"ShowStatics", &CMapSettings::ShowStatics, true},
    {"ShowGrid", &CMapSettings::ShowGrid, false},
    {"ShowStaticBlocks", &CMapSettings::ShowStaticBlocks, false},
    {"ShowColor", &CMapSettings::ShowColor, true},
    {"ShowVerData", &CMapSettings::ShowVerData, true},
    {"ShowRegions", &CMapSettings::ShowRegions, true},
    {"ShowRLabel", &CMapSettings::ShowRLabel, true},
    {"ShowRIcons", &CMapSettings::ShowRIcons, true},
    {"ShowTeleports", &CMapSettings::ShowTeleports, true},
    {"ShowDynChars", &CMapSettings::ShowDynChars, false},
    {"ShowDynItems", &CMapSettings::ShowDynItems, false},
    {"Sextant", &CMapSettings::Sextant, false},
    {"ClientLink", &CMapSettings::ClientLink, true},
};

TEST(Settings, EmptyStoreGivesTheDefaults)
{
    CSettingsSandbox sandbox;
    // Values a previous run could have left in the record must all be replaced.
    g_MapSettings.MapScp = "old";
    g_MapSettings.Zoom = 128;
    for (const CBoolKey& key : kBoolKeys)
        g_MapSettings.*key.field = !key.defaultValue;
    // The install folder is not a field of the settings record but lives in the file table, and
    // the load has to replace it there.
    g_ClientFiles.m_sInstallDir = "/somewhere";

    LoadSettings();

    EXPECT_EQ(g_MapSettings.MapScp, "");
    EXPECT_EQ(g_MapSettings.WorldScp, "");
    EXPECT_EQ(g_MapSettings.Zoom, 32);
    EXPECT_EQ(g_MapSettings.ClipZ, 127);
    for (const CBoolKey& key : kBoolKeys)
        EXPECT_EQ(g_MapSettings.*key.field, key.defaultValue) << key.key;
    const CDialogBaseUnits units = GetDialogBaseUnits();
    // Without this a unit of 0 would make the two size checks below compare 0 with 0.
    EXPECT_GT(units.horizontal, 0);
    EXPECT_EQ(g_MapSettings.SizeX, 40 * units.horizontal);
    EXPECT_EQ(g_MapSettings.SizeY, 6 * units.vertical);
    EXPECT_FALSE(SettingsHadStoredViewSize());
    EXPECT_STREQ(g_ClientFiles.m_sInstallDir, "");
}

TEST(Settings, ZoomAndClipOutOfRangeTakeTheDefaultNotTheNearerBound)
{
    struct CCase
    {
        const char* key;
        int stored;
        int expected;
    };
    // Zoom is accepted from 32 to 256 and ClipZ from -127 to 127, both ends included. A stored
    // Zoom of 300 becomes 32 and not 256, and a ClipZ of -200 becomes 127 and not -127.
    const CCase cases[] = {
        {"Zoom", 16, 32},    {"Zoom", 300, 32},    {"Zoom", 256, 256},  {"Zoom", 32, 32},
        {"Zoom", 33, 33},    {"Zoom", 31, 32},     {"Zoom", 257, 32},   {"ClipZ", -127, -127},
        {"ClipZ", 127, 127}, {"ClipZ", -128, 127}, {"ClipZ", 128, 127}, {"ClipZ", -200, 127},
        {"ClipZ", 0, 0},
    };
    for (const CCase& c : cases) {
        CSettingsSandbox sandbox;
        CSettingsSandbox::Store(c.key, c.stored);
        LoadSettings();
        const int loaded = std::string(c.key) == "Zoom" ? g_MapSettings.Zoom : g_MapSettings.ClipZ;
        EXPECT_EQ(loaded, c.expected) << c.key << " stored " << c.stored;
    }
}

TEST(Settings, UnreadableValuesTakeTheirDefaults)
{
    // Each bad value falls back by itself. The empty SizeX has no SizeY beside it either, so the
    // default size applies.
    CSettingsSandbox sandbox;
    CSettingsSandbox::Store("Zoom", "big");
    CSettingsSandbox::Store("ShowStatics", "yes");
    CSettingsSandbox::Store("SizeX", "");
    LoadSettings();
    EXPECT_EQ(g_MapSettings.Zoom, 32);
    EXPECT_TRUE(g_MapSettings.ShowStatics);
    EXPECT_EQ(g_MapSettings.SizeX, 40 * GetDialogBaseUnits().horizontal);
}

TEST(Settings, StoredValuesAreReadAndBooleansWrittenBackAsZeroOrOne)
{
    CSettingsSandbox sandbox;
    CSettingsSandbox::Store("MapScp", "/maps/caf\xc3\xa9.scp");
    CSettingsSandbox::Store("WorldScp", "w.scp");
    CSettingsSandbox::Store("SizeX", 500);
    CSettingsSandbox::Store("SizeY", 400);
    // Any number but 0 counts as true, negative ones included. The 2 and the -1 are both loaded as
    // true and must come back from the save as 1.
    CSettingsSandbox::Store("ShowGrid", 2);
    CSettingsSandbox::Store("ShowMap", 0);
    CSettingsSandbox::Store("Sextant", -1);

    LoadSettings();
    EXPECT_EQ(g_MapSettings.MapScp, "/maps/caf\xc3\xa9.scp"); // the system's file name
    EXPECT_EQ(g_MapSettings.WorldScp, "w.scp");
    EXPECT_EQ(g_MapSettings.SizeX, 500);
    EXPECT_EQ(g_MapSettings.SizeY, 400);
    EXPECT_TRUE(SettingsHadStoredViewSize());
    EXPECT_TRUE(g_MapSettings.ShowGrid);
    EXPECT_FALSE(g_MapSettings.ShowMap);
    EXPECT_TRUE(g_MapSettings.Sextant);

    SaveSettings();
    EXPECT_EQ(CSettingsSandbox::Stored("ShowGrid").toInt(), 1);
    EXPECT_EQ(CSettingsSandbox::Stored("Sextant").toInt(), 1);
    EXPECT_EQ(CSettingsSandbox::Stored("ShowMap").toInt(), 0);
    // The record holds the name as bytes while the store holds it as text, so the é has to survive
    // the way in and out.
    EXPECT_EQ(CSettingsSandbox::Stored("MapScp").toString(), QString::fromUtf8("/maps/caf\xc3\xa9.scp"));
    EXPECT_EQ(CSettingsSandbox::Stored("SizeX").toInt(), 500);
}

TEST(Settings, SaveWritesEveryFieldButNotTheChangeFlags)
{
    CSettingsSandbox sandbox;
    g_MapSettings.MapScp = "m.scp";
    g_MapSettings.WorldScp = "w.scp";
    g_MapSettings.Zoom = 80;
    g_MapSettings.ClipZ = -40;
    g_MapSettings.SizeX = 700;
    g_MapSettings.SizeY = 500;
    g_MapSettings.MapChanged = true;
    // Every flag gets the opposite of its default. A flag that was not saved would come back from
    // the load as its default and differ from the copy below.
    for (const CBoolKey& key : kBoolKeys)
        g_MapSettings.*key.field = !key.defaultValue;
    const CMapSettings saved = g_MapSettings;

    SaveSettings();
    QSettings store = CSettingsSandbox::OpenStore();
    store.beginGroup(QString::fromLatin1(kSettingsGroup));
    // 14 flags, the two script names, Zoom, ClipZ, SizeX and SizeY make 20. A new stored field
    // changes this number, and a flag needs a line in the table above too.
    EXPECT_EQ(store.childKeys().size(), 20);
    EXPECT_FALSE(store.contains(QStringLiteral("MapChanged")));
    EXPECT_FALSE(store.contains(QStringLiteral("Install")));

    // Clears the record, so that what is compared after the load can come only from the store.
    // MapChanged is not stored and therefore stays at its fresh value of false.
    g_MapSettings = CMapSettings();
    LoadSettings();
    EXPECT_EQ(g_MapSettings.MapScp, saved.MapScp);
    EXPECT_EQ(g_MapSettings.WorldScp, saved.WorldScp);
    EXPECT_EQ(g_MapSettings.Zoom, 80);
    EXPECT_EQ(g_MapSettings.ClipZ, -40);
    EXPECT_EQ(g_MapSettings.SizeX, 700);
    EXPECT_EQ(g_MapSettings.SizeY, 500);
    EXPECT_FALSE(g_MapSettings.MapChanged);
    for (const CBoolKey& key : kBoolKeys)
        EXPECT_EQ(g_MapSettings.*key.field, saved.*key.field) << key.key;
}

TEST(Settings, InstallIsHandedToTheFileTableAndNeverWritten)
{
    CSettingsSandbox sandbox;
    CSettingsSandbox::Store("Install", "/games/client/");
    LoadSettings();
    EXPECT_STREQ(g_ClientFiles.m_sInstallDir, "/games/client/");

    g_ClientFiles.m_sInstallDir = "/elsewhere"; // a run's own folder must not reach the store
    SaveSettings();
    // The stored text is still the user's own, down to the slash at its end.
    EXPECT_EQ(CSettingsSandbox::Stored("Install").toString(), QStringLiteral("/games/client/"));
}

} // namespace
