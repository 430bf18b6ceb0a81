// Settings a user typed or a broken run left behind: read as sane values, never trusted as stored.
#include "app/settingsstore.h"
#include "clientdata/clientfiles.h"
#include "foundation/scriptcodepage.h"
#include "paint/coretext.h"
#include "settingssandbox.h"
#include "world/mapsettings.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(SettingsBounds, AViewSizeIsCutToTheScreenAndANonsenseOneCountsAsNone)
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const CDialogBaseUnits units = GetDialogBaseUnits();
    struct Case
    {
        QVariant x, y;
        // What SettingsHadStoredViewSize() must answer after the load.
        bool stored;
        int width, height;
    };
    // Width and height stand or fall together: 640 by 99 loses its good width too and gives the
    // default of 40 by 6 dialog units. 100 is accepted and 99 is not. Too large a value is cut for
    // its own side only, so INT_MAX by 300 keeps the 300.
    const Case cases[] = {
        {640, 480, true, 640, 480},
        {100, 100, true, 100, 100},
        {INT_MAX, INT_MAX, true, screen.width(), screen.height()},
        {INT_MAX, 300, true, screen.width(), 300},
        {-100, 480, false, 40 * units.horizontal, 6 * units.vertical},
        {640, 99, false, 40 * units.horizontal, 6 * units.vertical},
        {"1e9", 480, false, 40 * units.horizontal, 6 * units.vertical},
        {INT_MIN, INT_MIN, false, 40 * units.horizontal, 6 * units.vertical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x.toString().toStdString() + " x " + c.y.toString().toStdString());
        // A new store for each case, so that no key of the case before is still there.
        CSettingsSandbox sandbox;
        CSettingsSandbox::Store("SizeX", c.x);
        CSettingsSandbox::Store("SizeY", c.y);
        LoadSettings();
        EXPECT_EQ(SettingsHadStoredViewSize(), c.stored);
        EXPECT_EQ(g_MapSettings.SizeX, c.width);
        EXPECT_EQ(g_MapSettings.SizeY, c.height);
    }
}

TEST(SettingsBounds, InstallIsOneTextWhateverItHolds)
{
    // In an INI file QSettings takes an unquoted comma as a list separator, so "/games/a,b,c"
    // arrives as three texts. The load has to give back one text, with the space after a comma
    // kept as well.
    const char* const values[] = {"/games/uo, the client", "/games/a,b,c", "/games/клиент, 2",
                                  "/games/plain"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        CSettingsSandbox sandbox;
        CSettingsSandbox::Store("Zoom", 64); // makes the file
        const QString path = CSettingsSandbox::OpenStore().fileName();
        // Typed into the file by hand, as the user does.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // The section last written is the settings group that holds Zoom, so a line added at the
        // end of the file belongs to that group.
        file.write(QByteArray("Install=") + value + "\n");
        file.close();
        LoadSettings();
        EXPECT_STREQ(g_ClientFiles.m_sInstallDir, value);
    }
    // The same kind of value written by QSettings itself, which puts quotes round a text with a
    // comma.
    CSettingsSandbox sandbox;
    CSettingsSandbox::Store("Install", QStringLiteral("/games/quoted, one"));
    LoadSettings();
    EXPECT_STREQ(g_ClientFiles.m_sInstallDir, "/games/quoted, one");
}

TEST(SettingsBounds, CodePageNamesHowScriptTextShowsAndAnUnknownOneIsWestern)
{
    struct Case
    {
        QVariant stored;
        int codePage;
    };
    // 437 is a number but not an accepted code page, "dos" is no number, and the invalid QVariant
    // stands for a key that is absent. All three end as 1252.
    const Case cases[] = {{852, 852}, {1250, 1250}, {1252, 1252}, {437, 1252}, {"dos", 1252}, {QVariant(), 1252}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        SetScriptCodePage(1250); // what an earlier start left must not stay
        CSettingsSandbox sandbox;
        if (c.stored.isValid())
            CSettingsSandbox::Store("CodePage", c.stored);
        LoadSettings();
        EXPECT_EQ(GetScriptCodePage(), c.codePage);
    }
    CSettingsSandbox sandbox;
    CSettingsSandbox::Store("CodePage", 852);
    LoadSettings();
    // A region name of a DOS script shows and is typed back in its own letters.
    const QString name = QString::fromUtf8("Krak\xc3\xb3w \xc5\x81\xc3\xb3\x64\xc5\xba");
    // In code page 852 the byte a2 is ó, 9d is Ł and ab is ź. The d is written as \x64 because a
    // plain d would be taken as one more hex digit of the escape before it.
    EXPECT_EQ(ToQString("Krak\xa2w \x9d\xa2\x64\xab"), name);
    EXPECT_EQ(FromQString(name), "Krak\xa2w \x9d\xa2\x64\xab");
    // The code page outlives this test, so 852 must not be left for the tests that follow.
    SetScriptCodePage(1252);
}

} // namespace
