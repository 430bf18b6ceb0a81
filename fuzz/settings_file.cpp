// The settings file of any contents, as the program reads it at start-up: every value comes out in
// its range (zoom, height clip, a view size inside the screen) whatever the file holds.
#include "app/settingsstore.h"
#include "clientdata/clientfiles.h"
#include "world/mapsettings.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

char g_folder[] = "/tmp/talmormap-fuzz-settings-XXXXXX";

void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

} // namespace

// The font library keeps a little memory from each font lookup of the dialog units; it is the
// system's, not the settings reader's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (mkdtemp(g_folder) == nullptr)
        std::abort();
    std::atexit(RemoveFolder);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", g_folder, 1);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromLocal8Bit(g_folder));
    // Never destroyed: the exit's destructors run after Qt's own clean-up.
    new QApplication(*argc, *argv);
    // Fonts and the screen are set up once here: what the font library keeps is no input's leak.
    LoadSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = QSettings(kSettingsOrganization, kSettingsApplication).fileName();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
        // A new time for every input: the settings store reads a file again only when it changed.
        static qint64 s_second = 0;
        file.setFileTime(QDateTime::fromSecsSinceEpoch(++s_second), QFileDevice::FileModificationTime);
    }
    LoadSettings();
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const CMapSettings& s = g_MapSettings;
    if (s.Zoom < 32 || s.Zoom > 256 || s.ClipZ < -127 || s.ClipZ > 127 || s.SizeX < 1 || s.SizeY < 1 ||
        s.SizeX > std::max(screen.width(), 40 * GetDialogBaseUnits().horizontal) ||
        s.SizeY > std::max(screen.height(), 6 * GetDialogBaseUnits().vertical))
        std::abort();
    return 0;
}
