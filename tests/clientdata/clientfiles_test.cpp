/*
 * Checks how client files get from a number to an open file: the name of an index, the joined
 * path, the search through the install, exe and CD folders, and the mask that opens several at
 * once. The later tests fill the exe and CD folders from a Wine registry file through
 * LocateInstall. They all work on the global g_ClientFiles, so the folders must be set before a
 * file is opened, and the state is reset around a test.
 */
#include "clientdata/clientfiles.h"

#include "support/clientfixture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class ClientFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetClientData(); }
    void TearDown() override { ResetClientData(); }

    // An empty file of that name in a sub-folder of the temporary folder; answers the sub-folder.
    std::string Touch(const std::string& folder, const std::string& name)
    {
        std::filesystem::create_directories(m_dir.FilePath(folder));
        // One byte of content will do, since these tests look only at whether a file opens and
        // under which path.
        m_dir.WriteFile(folder + "/" + name, "x");
        return m_dir.FilePath(folder);
    }

    // TearDown runs before the members are destroyed, so the client data is reset while the folder
    // object still exists.
    CTempDir m_dir;
};

TEST_F(ClientFilesTest, NamesOfTheFixedIndices)
{
    struct Case
    {
        int index;
        const char* name;
    };
    // Numbers without a file, gaps such as 23 as well as -1 and 33, answer null and not an empty
    // name.
    const Case cases[] = {{0, "map0.mul"},      {1, "staidx0.mul"},  {2, "statics0.mul"},
                          {17, "radarcol.mul"}, {22, "verdata.mul"}, {30, "tiledata.mul"},
                          {32, "hues.mul"},     {23, nullptr},       {25, nullptr},
                          {29, nullptr},        {33, nullptr},       {-1, nullptr}};
    for (const Case& c : cases) {
        const char* name = CClientFiles::GetClientFileName(c.index);
        if (c.name == nullptr)
            EXPECT_EQ(name, nullptr) << c.index;
        else
            EXPECT_STREQ(name, c.name) << c.index;
    }
}

// An empty folder gives the bare name, which keeps it relative; a slash or a backslash at the end
// already counts as the separator.
TEST_F(ClientFilesTest, JoinAddsOneSeparatorOnlyWhereNeeded)
{
    EXPECT_EQ(CClientFiles::JoinPath("", "map0.mul"), "map0.mul");
    EXPECT_EQ(CClientFiles::JoinPath("/uo/", "map0.mul"), "/uo/map0.mul");
    EXPECT_EQ(CClientFiles::JoinPath("C:\\uo\\", "map0.mul"), "C:\\uo\\map0.mul");
    EXPECT_EQ(CClientFiles::JoinPath("/uo", "map0.mul"), "/uo/map0.mul");
    g_ClientFiles.m_sExeDir = "/games/uo";
    EXPECT_EQ(g_ClientFiles.GetClientFilePath(VERFILE_VERDATA), "/games/uo/verdata.mul");
}

// tiledata.mul lies in two folders and map0.mul in two others, so each opening shows which folder
// wins; radarcol.mul is found only in the last.
TEST_F(ClientFilesTest, SearchesInstallThenExeThenCdFolder)
{
    std::string install = Touch("install", "tiledata.mul");
    std::string exe = Touch("exe", "map0.mul");
    Touch("exe", "tiledata.mul");
    std::string cd = Touch("cd", "radarcol.mul");
    Touch("cd", "map0.mul");
    g_ClientFiles.m_sInstallDir = (install + "/").c_str(); // a folder ending in "/" gets no second one
    g_ClientFiles.m_sExeDir = exe.c_str();
    g_ClientFiles.m_sCDDir = cd.c_str();

    ASSERT_TRUE(g_ClientFiles.OpenClientFile(VERFILE_TILEDATA));
    EXPECT_EQ(g_ClientFiles.GetFile(VERFILE_TILEDATA).GetFilePath(), install + "/tiledata.mul");
    ASSERT_TRUE(g_ClientFiles.OpenClientFile(VERFILE_MAP)); // not in the install folder
    EXPECT_EQ(g_ClientFiles.GetFile(VERFILE_MAP).GetFilePath(), exe + "/map0.mul");
    ASSERT_TRUE(g_ClientFiles.OpenClientFile(VERFILE_RADARCOL));
    EXPECT_EQ(g_ClientFiles.GetFile(VERFILE_RADARCOL).GetFilePath(), cd + "/radarcol.mul");

    // A file found nowhere leaves its slot closed, but the slot keeps a path.
    EXPECT_FALSE(g_ClientFiles.OpenClientFile(VERFILE_HUES));
    EXPECT_FALSE(g_ClientFiles.GetFile(VERFILE_HUES).IsOpen());
    EXPECT_EQ(g_ClientFiles.GetFile(VERFILE_HUES).GetFilePath(), cd + "/hues.mul"); // the last path tried
    // A number without a name and the number one past the last slot fail like a missing file.
    EXPECT_FALSE(g_ClientFiles.OpenClientFile(25));
    EXPECT_FALSE(g_ClientFiles.OpenClientFile(VERFILE_QTY));
}

TEST_F(ClientFilesTest, MapMaskOpensExactlyTheMapFiles)
{
    CClientFixture fixture;
    fixture.WithVerData();
    fixture.Write(m_dir.GetPath());
    // verdata.mul, hues.mul and art.mul are present as well, so a slot that stays closed was left
    // out by the mask and not for lack of a file.
    m_dir.WriteFile("hues.mul", "x");
    m_dir.WriteFile("art.mul", "x");
    g_ClientFiles.m_sInstallDir = m_dir.GetPath().c_str();

    // VERFILE_QTY is the answer for success: no index of a missing file to report.
    EXPECT_EQ(g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK), VERFILE_QTY);
    for (int index = 0; index < VERFILE_QTY; ++index) {
        bool expected = index == 0 || index == 1 || index == 2 || index == 17 || index == 30;
        EXPECT_EQ(g_ClientFiles.GetFile(index).IsOpen(), expected) << index;
    }
}

TEST_F(ClientFilesTest, FirstMissingFileIsAnsweredButMissingVerDataIsNot)
{
    CClientFixture().Write(m_dir.GetPath()); // no verdata.mul
    g_ClientFiles.m_sInstallDir = m_dir.GetPath().c_str();
    // The bit for verdata.mul asks for a file that is not there; its absence is tolerated, as a
    // client without patches has none.
    EXPECT_EQ(g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK | (1u << VERFILE_VERDATA)), VERFILE_QTY);
    EXPECT_FALSE(g_ClientFiles.GetFile(VERFILE_VERDATA).IsOpen());

    g_ClientFiles.CloseClientFiles();
    // Two files are missing, at 17 and 30. The slots are opened in rising order, so 17 is answered
    // and those before it remain open.
    std::filesystem::remove(m_dir.FilePath("radarcol.mul"));
    std::filesystem::remove(m_dir.FilePath("tiledata.mul"));
    EXPECT_EQ(g_ClientFiles.OpenClientFiles(CLIENT_FILES_MAP_MASK), VERFILE_RADARCOL);
    EXPECT_TRUE(g_ClientFiles.GetFile(VERFILE_STATICS).IsOpen());
    EXPECT_FALSE(g_ClientFiles.GetFile(VERFILE_TILEDATA).IsOpen()); // the loop stopped at radarcol.mul
}

TEST_F(ClientFilesTest, ClosingForgetsThePathAndAFailedSlotRetriesItsLastPath)
{
    std::string first = Touch("first", "map0.mul");
    std::string second = Touch("second", "map0.mul");
    g_ClientFiles.m_sInstallDir = first.c_str();
    ASSERT_TRUE(g_ClientFiles.OpenClientFile(VERFILE_MAP));
    // Without forgetting the path, the slot would open the file in the first folder again, which
    // still exists.
    g_ClientFiles.CloseClientFiles();
    EXPECT_FALSE(g_ClientFiles.GetFile(VERFILE_MAP).IsOpen());
    g_ClientFiles.m_sInstallDir = second.c_str();
    ASSERT_TRUE(g_ClientFiles.OpenClientFile(VERFILE_MAP));
    EXPECT_EQ(g_ClientFiles.GetFile(VERFILE_MAP).GetFilePath(), second + "/map0.mul");

    // A failed opening remembers the path it tried last and tries it first the next time.
    std::string cd = Touch("cd", "other");
    g_ClientFiles.m_sCDDir = cd.c_str();
    ASSERT_FALSE(g_ClientFiles.OpenClientFile(VERFILE_STAIDX));
    Touch("cd", "staidx0.mul");
    // The CD folder now leads nowhere, so only the path remembered by the slot can find the file
    // created after the failure.
    g_ClientFiles.m_sCDDir = "/nowhere";
    ASSERT_TRUE(g_ClientFiles.OpenClientFile(VERFILE_STAIDX));
    EXPECT_EQ(g_ClientFiles.GetFile(VERFILE_STAIDX).GetFilePath(), cd + "/staidx0.mul");
}

// LocateInstall on a system without a registry: the Wine prefix's system.reg.
#ifndef _WIN32 // Windows reads the registry itself (tested with the Windows behaviours)
class WineRegistryTest : public ClientFilesTest
{
protected:
    void SetUp() override
    {
        ClientFilesTest::SetUp();
        // The text is copied before setenv, because the pointer from getenv may not outlive a
        // change of the variable.
        const char* old = std::getenv("WINEPREFIX");
        m_hadPrefix = old != nullptr;
        if (old)
            m_oldPrefix = old;
        setenv("WINEPREFIX", m_dir.GetPath().c_str(), 1);
    }
    void TearDown() override
    {
        // A variable that was unset is removed again; setting it to an empty text would not be the
        // same state.
        if (m_hadPrefix)
            setenv("WINEPREFIX", m_oldPrefix.c_str(), 1);
        else
            unsetenv("WINEPREFIX");
        ClientFilesTest::TearDown();
    }

    // Puts the given key between two others. The key after it has an ExePath of its own, so a
    // reader that runs past the end of the wanted key would pick up wrong.exe. Backslashes are
    // doubled once for C++ and once for the registry format: four here are one in the value.
    void WriteRegistry(const std::string& keyLines)
    {
        m_dir.WriteFile("system.reg",
                        "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n"
                        "[Software\\\\Classes\\\\.txt] 1700000000\n@=\"txtfile\"\n\n" +
                            keyLines + "\n[Software\\\\Zeta] 1700000000\n\"ExePath\"=\"Z:\\\\wrong.exe\"\n");
    }

    // Meaningful only while m_hadPrefix is true.
    std::string m_oldPrefix;
    bool m_hadPrefix = false;
};
#endif

#ifndef _WIN32 // Windows reads the registry itself (tested with the Windows behaviours)
// C: becomes drive_c and other drives go through dosdevices. ExePath loses its file name, while
// InstCDPath is a folder already and is kept whole. The CD folder is never created, so the mapping
// does not depend on its existence.
TEST_F(WineRegistryTest, MapsTheClientFoldersOntoThePrefixDrives)
{
    std::string cdValue = "D:\\\\Some Longer Folder Name\\\\For The CD\\\\Of The Client";
    WriteRegistry("[Software\\\\Origin Worlds Online\\\\Ultima Online\\\\1.0] 1700000000\n#time=1d9\n"
                  "\"ExePath\"=\"C:\\\\Game\\\\client.exe\"\n\"InstCDPath\"=\"" +
                  cdValue + "\"\n\"Upgrade\"=dword:00000001\n");
    std::string game = Touch("drive_c/Game", "map0.mul");

    EXPECT_TRUE(g_ClientFiles.LocateInstall());
    EXPECT_EQ(g_ClientFiles.m_sExeDir, game);
    EXPECT_EQ(g_ClientFiles.m_sCDDir,
              m_dir.FilePath("dosdevices/d:/Some Longer Folder Name/For The CD/Of The Client"));
    // The located folder serves the search at once, with no further step between.
    ASSERT_TRUE(g_ClientFiles.OpenClientFile(VERFILE_MAP));
    EXPECT_EQ(g_ClientFiles.GetFile(VERFILE_MAP).GetFilePath(), game + "/map0.mul");
}
#endif

#ifndef _WIN32 // Windows reads the registry itself (tested with the Windows behaviours)
TEST_F(WineRegistryTest, FoldersDifferingInCaseAndTheWow64KeyAreFound)
{
    WriteRegistry("[Software\\\\Wow6432Node\\\\Origin Worlds Online\\\\Ultima Online\\\\1.0] 1700000000\n"
                  "\"exepath\"=\"c:\\\\PROGRAM FILES\\\\uo\\\\Caf\\x00e9\\\\client.exe\"\n");
    std::string folder = Touch("drive_c/Program Files/UO/Caf\xe9", "map0.mul");
    EXPECT_TRUE(g_ClientFiles.LocateInstall());
    EXPECT_EQ(g_ClientFiles.m_sExeDir, folder);
    // The key has no InstCDPath, which leaves that folder as it was.
    EXPECT_TRUE(g_ClientFiles.m_sCDDir.IsEmpty());
}
#endif

#ifndef _WIN32 // Windows reads the registry itself (tested with the Windows behaviours)
// The str(2) type is not a plain string, and a path of 303 characters is too long. Both values are
// passed over without touching the folders, yet the answer is true because the key itself was
// found.
TEST_F(WineRegistryTest, ValuesThatAreNoPlainStringKeepTheFolders)
{
    std::string tooLong(300, 'a');
    WriteRegistry("[Software\\\\Origin Worlds Online\\\\Ultima Online\\\\1.0] 1700000000\n"
                  "\"ExePath\"=str(2):\"C:\\\\Game\\\\client.exe\"\n\"InstCDPath\"=\"C:\\\\" +
                  tooLong + "\"\n");
    g_ClientFiles.m_sExeDir = "/kept/exe";
    g_ClientFiles.m_sCDDir = "/kept/cd";
    EXPECT_TRUE(g_ClientFiles.LocateInstall());
    EXPECT_EQ(g_ClientFiles.m_sExeDir, "/kept/exe");
    EXPECT_EQ(g_ClientFiles.m_sCDDir, "/kept/cd");
}
#endif

#ifndef _WIN32 // Windows reads the registry itself (tested with the Windows behaviours)
TEST_F(WineRegistryTest, MissingKeyOrFileAnswersFalse)
{
    g_ClientFiles.m_sExeDir = "/kept/exe";
    EXPECT_FALSE(g_ClientFiles.LocateInstall()); // no system.reg at all
    // The key differs only in its version, 2.0 for 1.0, and that is enough for it not to count.
    WriteRegistry("[Software\\\\Origin Worlds Online\\\\Ultima Online\\\\2.0] 1700000000\n"
                  "\"ExePath\"=\"C:\\\\Game\\\\client.exe\"\n");
    EXPECT_FALSE(g_ClientFiles.LocateInstall());
    EXPECT_EQ(g_ClientFiles.m_sExeDir, "/kept/exe");
}
#endif

#ifndef _WIN32 // Windows reads the registry itself (tested with the Windows behaviours)
// With no backslash there is no file name to cut off and no drive to map, so "client" is taken as
// it stands. "C:\" becomes drive_c without a separator at its end.
TEST_F(WineRegistryTest, ValueWithoutBackslashIsTheFolderWhole)
{
    WriteRegistry("[Software\\\\Origin Worlds Online\\\\Ultima Online\\\\1.0] 1700000000\n"
                  "\"ExePath\"=\"client\"\n\"InstCDPath\"=\"C:\\\\\"\n");
    EXPECT_TRUE(g_ClientFiles.LocateInstall());
    EXPECT_EQ(g_ClientFiles.m_sExeDir, "client");
    EXPECT_EQ(g_ClientFiles.m_sCDDir, m_dir.FilePath("drive_c"));
}
#endif

} // namespace
