/*
 * Gives a test its own settings store by pointing QSettings and the XDG cache and runtime folders
 * at a temporary folder, then resetting the settings record and the client data. These are
 * settings of the whole process, so the sandbox made last decides where a store is opened.
 */
#include "settingssandbox.h"

#include "app/settingsstore.h"
#include "support/clientfixture.h"
#include "world/mapsettings.h"

#include <QDir>
#include <QFile>

CSettingsSandbox::CSettingsSandbox()
{
    const QString folder = QString::fromStdString(m_folder.GetPath());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    // Nor does a test reach the user's cache folder or a game client the user runs.
    const QString cache = folder + QStringLiteral("/cache");
    const QString runtime = folder + QStringLiteral("/runtime");
    QDir().mkpath(cache);
    QDir().mkpath(runtime);
    // The runtime folder has to belong to its owner alone, which the XDG rules demand.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CACHE_HOME", cache.toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    g_MapSettings = CMapSettings();
    ResetClientData();
}

CSettingsSandbox::~CSettingsSandbox()
{
    // Leaves nothing of this test in the globals for the next one.
    g_MapSettings = CMapSettings();
    ResetClientData();
}

QSettings CSettingsSandbox::OpenStore()
{
    return QSettings(QString::fromLatin1(kSettingsOrganization), QString::fromLatin1(kSettingsApplication));
}

QVariant CSettingsSandbox::Stored(const char* key)
{
    QSettings store = OpenStore();
    store.beginGroup(QString::fromLatin1(kSettingsGroup));
    return store.value(QString::fromLatin1(key));
}

void CSettingsSandbox::Store(const char* key, const QVariant& value)
{
    // The local QSettings writes its changes out when it is destroyed on return.
    QSettings store = OpenStore();
    store.beginGroup(QString::fromLatin1(kSettingsGroup));
    store.setValue(QString::fromLatin1(key), value);
}
