// Paths with letters beyond ASCII and spaces, in every place a path comes from: the client folder
// on the command line and in "Install", the map script argument, a recent file.
#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/vornmapdoc.h"
#include "appfixture.h"
#include "clientdata/clientfiles.h"
#include "world/cworldmodel.h"
#include "world/mapsettings.h"

#include <QDir>
#include <QFile>

namespace {

const QStringList kFolderNames = {QStringLiteral("Jogos/clienté"), QStringLiteral("Spiele für mich"),
                                  QStringLiteral("клиент игры")};

// Writes a small map script with one region at `path` (the system's file name of the text).
void WriteScript(const QString& path, const char* region)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("[AREA ") + region + "]\nRECT=10,10,20,20\n[EOF]\n");
}

TEST_F(AppTest, NonAsciiPathsOpenFromTheCommandLineTheSettingsAndTheRecentFiles)
{
    for (const QString& name : kFolderNames) {
        SCOPED_TRACE(name.toStdString());
        const QString client = ClientDir() + QLatin1Char('/') + name;
        ASSERT_TRUE(QDir().mkpath(client));
        m_fixture.Write(QFile::encodeName(client).toStdString());
        const QString scripts = QString::fromStdString(m_work.GetPath()) + QLatin1Char('/') + name;
        ASSERT_TRUE(QDir().mkpath(scripts));
        const QString script = scripts + QStringLiteral("/mapa é.scp");
        WriteScript(script, "First");
        const QString other = scripts + QStringLiteral("/другая карта.scp");
        WriteScript(other, "Second");

        ASSERT_TRUE(Start({QStringLiteral("--client-dir"), client, script}));
        EXPECT_TRUE(m_messages.empty()) << m_messages.front().text.toStdString();
        EXPECT_TRUE(g_ClientFiles.GetFile(VERFILE_MAP).IsOpen());
        ASSERT_EQ(g_World.m_RegionList.GetCount(), 1);
        EXPECT_STREQ(static_cast<CRegionBase*>(g_World.m_RegionList.GetHead())->GetName(), "First");
        EXPECT_EQ(App().GetDocument()->GetTitle(), QStringLiteral("mapa é.scp"));

        // A recent file in such a folder loads, rather than clearing the map.
        App().AddToRecentFileList(other);
        App().GetMainFrame()->GetAction(Cmd::FileRecentFirst)->trigger();
        ASSERT_EQ(g_World.m_RegionList.GetCount(), 1);
        EXPECT_STREQ(static_cast<CRegionBase*>(g_World.m_RegionList.GetHead())->GetName(), "Second");
        Exit();
        EXPECT_EQ(CSettingsSandbox::Stored("MapScp").toString(), other);

        // The next run finds the client through "Install" and the script through "MapScp".
        CSettingsSandbox::Store("Install", client);
        ASSERT_TRUE(Start({}));
        EXPECT_TRUE(m_messages.empty());
        ASSERT_EQ(g_World.m_RegionList.GetCount(), 1);
        EXPECT_STREQ(static_cast<CRegionBase*>(g_World.m_RegionList.GetHead())->GetName(), "Second");
        Exit();
        CSettingsSandbox::OpenStore().clear();
    }
}

TEST_F(AppTest, AClientFolderThatIsAFileIsABadArgument)
{
    const QString file = QString::fromStdString(m_client.WriteFile("map0.mul", "x"));
    EXPECT_FALSE(Start({QStringLiteral("--client-dir"), file}));
    EXPECT_EQ(App().GetExitCode(), 2);
    EXPECT_TRUE(m_messages.empty());
}

} // namespace
