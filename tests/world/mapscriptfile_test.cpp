// The map script file on POSIX systems: links, FIFOs, permission bits, unprivileged users. The save
// on Windows is tested with the other Windows behaviours.
#ifndef _WIN32

// The map script save as a file on disk: what it keeps of the file it replaces, and what it
// refuses, through the world's own save.
#include "support/filesizelimit.h"
#include "support/nonewthreads.h"
#include "support/unprivileged.h"
#include "worldfixture.h"

#include "foundation/csavefile.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace {

using MapScriptFile = WorldTest;

// A script large enough that a save writes its blocks while the rest is composed.
std::string ManyTeleporters(int count)
{
    std::string script = "[TELEPORTERS]\n";
    for (int t = 0; t < count; ++t)
        script += std::to_string(100 + t % 4000) + "," + std::to_string(3000 + t / 4000) + "=200,3100,5=door\n";
    return script;
}

TEST_F(MapScriptFile, ASaveKeepsPermissionsAndFollowsALink)
{
    ASSERT_TRUE(LoadMap("[AREA A]\nRECT=0,0,5,5\n"));
    std::string real = m_dir.WriteFile("real.scp", "old");
    ASSERT_EQ(chmod(real.c_str(), 0604), 0);
    ASSERT_TRUE(g_World.SaveMapScript(real.c_str()));
    struct stat info = {};
    ASSERT_EQ(stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);

    std::string link = m_dir.FilePath("link.scp");
    ASSERT_EQ(symlink("real.scp", link.c_str()), 0);
    ASSERT_TRUE(LoadMap("[AREA B]\nRECT=0,0,5,5\n"));
    ASSERT_TRUE(g_World.SaveMapScript(link.c_str()));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(m_dir.ReadFile("real.scp").find("[AREA B]"), std::string::npos);

    std::string fifo = m_dir.FilePath("fifo.scp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(g_World.SaveMapScript(fifo.c_str()));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(MapScriptFile, ReadOnlyFilesAndLockedFoldersUnprivileged)
{
    TM_SKIP_UNLESS_UNPRIVILEGED();
    ASSERT_TRUE(LoadMap("[AREA A]\nRECT=0,0,5,5\n"));
    std::string readOnly = m_dir.WriteFile("readonly.scp", "old");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    EXPECT_FALSE(g_World.SaveMapScript(readOnly.c_str()));
    EXPECT_EQ(m_dir.ReadFile("readonly.scp"), "old");

    // The folder takes no new file, the file itself may be written: saved in place.
    std::string locked = m_dir.FilePath("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    std::string target = m_dir.WriteFile("locked/map.scp", "old");
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    EXPECT_TRUE(g_World.SaveMapScript(target.c_str()));
    EXPECT_NE(m_dir.ReadFile("locked/map.scp").find("[AREA A]"), std::string::npos);
    EXPECT_FALSE(g_World.SaveMapScript((locked + "/new.scp").c_str()));
    chmod(locked.c_str(), 0755);
}

TEST_F(MapScriptFile, AWriteThatFailsWhileTheScriptIsComposedSaysWhyAndKeepsTheOldFile)
{
    ASSERT_TRUE(LoadMap(ManyTeleporters(60000)));
    std::string target = m_dir.WriteFile("map.scp", "old");
    CFileSizeLimit full(1 << 20);
    ASSERT_TRUE(full.IsSet());
    bool written = g_World.SaveMapScript(target.c_str());
    full.Release();
    EXPECT_FALSE(written);
    EXPECT_EQ(std::string(CSaveFile::GetLastError()), "cannot save '" + target + "': File too large");
    EXPECT_EQ(m_dir.ReadFile("map.scp"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.GetPath()), {}), 2) << "in.scp and map.scp";

    ASSERT_TRUE(g_World.SaveMapScript(target.c_str()));
    ASSERT_TRUE(g_World.LoadMapScript(target.c_str()));
    EXPECT_EQ(g_World.GetTeleportCount(), 60000);
}

TEST_F(MapScriptFile, ASaveWithNoThreadToBeHadWritesItsBlocksItselfUnprivileged)
{
    TM_SKIP_UNLESS_UNPRIVILEGED();
    ASSERT_TRUE(LoadMap(ManyTeleporters(60000)));
    std::string target = m_dir.FilePath("map.scp");
    CNoNewThreads noThreads;
    const bool threadRefused = noThreads.Refused();
    bool written = g_World.SaveMapScript(target.c_str());
    struct stat replaced = {};
    written = ::stat(target.c_str(), &replaced) == 0 && g_World.SaveMapScript(target.c_str()) && written;
    // The file replaced is let go here, with no thread to do it later.
    bool replacedHeld = false;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        struct stat info = {};
        replacedHeld = replacedHeld || (::stat(entry.path().c_str(), &info) == 0 &&
                                        info.st_dev == replaced.st_dev && info.st_ino == replaced.st_ino);
    }
    noThreads.Release();
    ASSERT_TRUE(threadRefused) << "the limit should refuse a new thread";
    ASSERT_TRUE(written);
    EXPECT_FALSE(replacedHeld);
    ASSERT_TRUE(g_World.LoadMapScript(target.c_str()));
    EXPECT_EQ(g_World.GetTeleportCount(), 60000);
}

} // namespace

#endif
