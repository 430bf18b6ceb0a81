// A per-user settings store in a temporary folder, and a fresh settings record, for one test.
#pragma once

#include "support/tempdir.h"

#include <QSettings>
#include <QString>
#include <QVariant>

class CSettingsSandbox
{
public:
    CSettingsSandbox();
    ~CSettingsSandbox();

    // The store of the program: QSettings("TalmorMap", "VornMap").
    static QSettings OpenStore();
    // A key of the "talmorMAP" group as stored (invalid when absent).
    static QVariant Stored(const char* key);
    static void Store(const char* key, const QVariant& value);

    const CTempDir& GetFolder() const { return m_folder; }

private:
    CTempDir m_folder;
};
