#include "settingssandbox.h"

#include "app/settingsstore.h"
#include "support/clientfixture.h"
#include "world/mapsettings.h"

CSettingsSandbox::CSettingsSandbox()
{
    const QString folder = QString::fromStdString(m_folder.GetPath());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    g_MapSettings = CMapSettings();
    ResetClientData();
}

CSettingsSandbox::~CSettingsSandbox()
{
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
    QSettings store = OpenStore();
    store.beginGroup(QString::fromLatin1(kSettingsGroup));
    store.setValue(QString::fromLatin1(key), value);
}
