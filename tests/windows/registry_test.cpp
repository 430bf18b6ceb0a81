// The client's install folder read from the registry. The Wine test runner writes the client's
// values into both registry views beforehand, with different folders so the view read shows.
#include "clientdata/clientfiles.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// The same path names two separate keys, one in each registry view, so the helpers below take the
// view flag and pass it on with their calls.
constexpr const char* kClientKey = "Software\\Origin Worlds Online\\Ultima Online\\1.0";

bool SetClientValues(REGSAM view, const char* exePath, const char* cdPath)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kClientKey, 0, nullptr, 0, KEY_WRITE | view, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    // The length of a REG_SZ value counts the ending zero, hence the + 1. The second value is not
    // attempted when the first fails, but the key is closed either way.
    bool ok = RegSetValueExA(key, "ExePath", 0, REG_SZ, reinterpret_cast<const BYTE*>(exePath),
                             DWORD(strlen(exePath) + 1)) == ERROR_SUCCESS &&
              RegSetValueExA(key, "InstCDPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(cdPath),
                             DWORD(strlen(cdPath) + 1)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

bool DeleteClientKey(REGSAM view)
{
    return RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kClientKey, view, 0) == ERROR_SUCCESS;
}

bool HasClientKey(REGSAM view)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kClientKey, 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

} // namespace

TEST(WindowsRegistry, TheRunnerWroteBothViews)
{
    ASSERT_TRUE(HasClientKey(KEY_WOW64_64KEY)) << "run the tests through scripts/windows-tests.sh";
    ASSERT_TRUE(HasClientKey(KEY_WOW64_32KEY));
}

TEST(WindowsRegistry, TheSixtyFourBitViewComesFirst)
{
    CClientFiles files;
    ASSERT_TRUE(files.LocateInstall());
    // ExePath holds the path of client.exe and loses its file name here; InstCDPath already names
    // a folder and comes back whole.
    EXPECT_STREQ(files.m_sExeDir, "C:\\UO64");
    EXPECT_STREQ(files.m_sCDDir, "D:\\UO64CD");
}

TEST(WindowsRegistry, TheThirtyTwoBitViewServesWhenTheOtherHasNoKey)
{
    ASSERT_TRUE(DeleteClientKey(KEY_WOW64_64KEY));
    CClientFiles files;
    // The result is kept and the key put back before the result is asserted: a failed ASSERT
    // leaves the test at once, and later tests would find the 64-bit key gone.
    bool located = files.LocateInstall();
    CGString exeDir = files.m_sExeDir, cdDir = files.m_sCDDir;
    ASSERT_TRUE(SetClientValues(KEY_WOW64_64KEY, "C:\\UO64\\client.exe", "D:\\UO64CD"));
    ASSERT_TRUE(located);
    EXPECT_STREQ(exeDir, "C:\\UO32");
    EXPECT_STREQ(cdDir, "D:\\UO32CD");
}

TEST(WindowsRegistry, NoKeyInEitherViewLocatesNothing)
{
    ASSERT_TRUE(DeleteClientKey(KEY_WOW64_64KEY));
    ASSERT_TRUE(DeleteClientKey(KEY_WOW64_32KEY));
    CClientFiles files;
    bool located = files.LocateInstall();
    ASSERT_TRUE(SetClientValues(KEY_WOW64_64KEY, "C:\\UO64\\client.exe", "D:\\UO64CD"));
    ASSERT_TRUE(SetClientValues(KEY_WOW64_32KEY, "C:\\UO32\\client.exe", "D:\\UO32CD"));
    EXPECT_FALSE(located);
    EXPECT_TRUE(files.m_sExeDir.IsEmpty());
}

TEST(WindowsRegistry, AValueTooLongForItsBufferIsNotRead)
{
    // 3 + 300 + 11 = 314 characters, more than the 260 of MAX_PATH.
    std::string longPath = "C:\\" + std::string(300, 'a') + "\\client.exe";
    ASSERT_TRUE(SetClientValues(KEY_WOW64_64KEY, longPath.c_str(), "D:\\UO64CD"));
    CClientFiles files;
    bool located = files.LocateInstall();
    ASSERT_TRUE(SetClientValues(KEY_WOW64_64KEY, "C:\\UO64\\client.exe", "D:\\UO64CD"));
    // One unreadable value does not spoil the other: the folder from InstCDPath is enough for the
    // install to count as located, while the program folder stays empty.
    EXPECT_TRUE(located);
    EXPECT_TRUE(files.m_sExeDir.IsEmpty());
    EXPECT_STREQ(files.m_sCDDir, "D:\\UO64CD");
}
