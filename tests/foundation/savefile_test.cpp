// The save's behaviours on POSIX systems: unnamed new files, links, permissions and owners, signals
// and file size limits. The save on Windows is tested with the other Windows behaviours.
#ifndef _WIN32

#include "foundation/csavefile.h"
#include "support/filesizelimit.h"
#include "support/tempdir.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Collects the names directly inside the folder. A set makes the comparison independent of the
// order in which the system lists them, and a temporary file or backup left behind shows up as an
// extra name.
std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Runs the whole save and stops at the first step that fails, so a file that didn't open is
// neither written nor committed. The message is copied out before the file object goes away at the
// end of the function.
bool Save(const std::string& target, const std::string& text, std::string* error = nullptr)
{
    CSaveFile file;
    bool saved = file.Open(target.c_str()) && file.Write(text.data(), text.size()) && file.Commit();
    if (error)
        *error = file.GetError().GetPtr();
    return saved;
}

struct stat StatOf(const std::string& path)
{
    struct stat info = {};
    // An ASSERT can't be used in a function that returns a value, so a failure is reported here
    // and the caller goes on with the zeroed structure.
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

TEST(SaveFile, ReplacesTheTargetOnlyWhenCommitted)
{
    CTempDir dir;
    std::string target = dir.WriteFile("map.scp", "old");
    {
        // The inner block ends the object's life before the checks below it, which show that
        // dropping an uncommitted save leaves both the old contents and the folder as they were.
        CSaveFile file;
        ASSERT_TRUE(file.Open(target.c_str()));
        ASSERT_TRUE(file.Write("new", 3));
        EXPECT_EQ(dir.ReadFile("map.scp"), "old");
        EXPECT_EQ(Entries(dir.GetPath()), std::set<std::string>{"map.scp"}) << "the new file has no name yet";
        // Dropped without a commit.
    }
    EXPECT_EQ(dir.ReadFile("map.scp"), "old");
    EXPECT_EQ(Entries(dir.GetPath()), std::set<std::string>{"map.scp"});

    ASSERT_TRUE(Save(target, "new"));
    EXPECT_EQ(dir.ReadFile("map.scp"), "new");
    EXPECT_EQ(Entries(dir.GetPath()), std::set<std::string>{"map.scp"});
    EXPECT_STREQ(CSaveFile::GetLastError(), "");

    // A new file, and a name near the system's limit (its temporary name must stay short).
    std::string longName(250, 'n');
    // The first save creates the file and the second replaces it; only the second has an existing
    // target to deal with. File systems commonly allow 255 bytes for a name, so a temporary name
    // made by adding more than five characters to this one would be refused.
    ASSERT_TRUE(Save(dir.FilePath(longName), "long"));
    EXPECT_EQ(dir.ReadFile(longName), "long");
    ASSERT_TRUE(Save(dir.FilePath(longName), "again"));
    EXPECT_EQ(dir.ReadFile(longName), "again");
}

#ifdef __linux__
// Whether a descriptor of this process is open on the file of that device and inode.
bool HoldsOpen(dev_t device, ino_t inode)
{
    // Each entry leads to what the descriptor has open, and stat follows it even when that file no
    // longer has a name. Device and inode are therefore compared, not paths. A descriptor that
    // closes during the walk just fails its stat and is passed over.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        struct stat info = {};
        if (::stat(entry.path().c_str(), &info) == 0 && info.st_dev == device && info.st_ino == inode)
            return true;
    }
    return false;
}

TEST(SaveFile, TheReplacedFileIsLetGoSoonAfterTheSave)
{
    // Its contents are freed after the save has reported, off the saving thread; nothing keeps it.
    CTempDir dir;
    std::string target = dir.WriteFile("map.scp", std::string(1 << 20, 'o'));
    // Taken before the save, because afterwards the same path leads to the new file.
    struct stat old = StatOf(target);
    ASSERT_TRUE(Save(target, "new"));
    EXPECT_EQ(dir.ReadFile("map.scp"), "new");
    EXPECT_EQ(Entries(dir.GetPath()), std::set<std::string>{"map.scp"});
    bool held = true;
    // Waits up to 500 times 10 milliseconds, about five seconds, and stops as soon as the
    // descriptor is gone.
    for (int wait = 0; wait < 500 && held; ++wait) {
        held = HoldsOpen(old.st_dev, old.st_ino);
        if (held)
            ::usleep(10000);
    }
    EXPECT_FALSE(held) << "the replaced file is still open";
}
#endif

TEST(SaveFile, PiecesWrittenTogetherFollowEachOtherAndAShortWriteFails)
{
    // More pieces than one call of the system takes, empty ones among them.
    CTempDir dir;
    std::string target = dir.WriteFile("map.scp", "old");
    std::vector<std::string> texts;
    std::string expected;
    for (int i = 0; i < 150; ++i) {
        // Every seventh piece is empty, beginning with the first; the others vary in length below
        // 300 and in letter, so a piece that is lost, repeated or out of order changes the result.
        // Piece 1, for example, is 37 times "b".
        texts.push_back(i % 7 == 0 ? std::string() : std::string(static_cast<size_t>(i * 37 % 300), char('a' + i % 26)));
        expected += texts.back();
    }
    // The views are made only once all the texts are in place: a vector that grows moves its
    // strings, and views of short ones would then point at freed memory.
    std::vector<std::string_view> pieces(texts.begin(), texts.end());
    {
        CSaveFile file;
        ASSERT_TRUE(file.Open(target.c_str()));
        ASSERT_TRUE(file.Write(pieces.data(), pieces.size()));
        // Zero pieces are a successful write that adds nothing.
        ASSERT_TRUE(file.Write(pieces.data(), 0));
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(dir.ReadFile("map.scp"), expected);

    // The system takes part of them only: the save fails and says why.
    CFileSizeLimit full(4096);
    ASSERT_TRUE(full.IsSet());
    std::string big(3000, 'x');
    // Three views of the same 3000 characters make 9000 bytes, so the limit of 4096 falls 1096
    // bytes into the second piece.
    std::vector<std::string_view> large{big, big, big};
    CSaveFile file;
    // The results are kept and checked only after the limit is released, so neither a failure
    // report nor an early return happens while it is in force.
    bool opened = file.Open(target.c_str());
    bool written = opened && file.Write(large.data(), large.size());
    full.Release();
    ASSERT_TRUE(opened);
    EXPECT_FALSE(written);
    // A commit after a failed write must fail too, or the target would be replaced by a part of
    // the text. The message still gives the reason of the write.
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(std::string(file.GetError().GetPtr()), "cannot save '" + target + "': File too large");
    EXPECT_EQ(dir.ReadFile("map.scp"), expected);
}

TEST(SaveFile, ASaveKilledHalfWayLeavesNothingBehind)
{
    CTempDir dir;
    std::string target = dir.WriteFile("map.scp", "old");
    for (int round = 0; round < 5; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // SIGKILL can't be caught, so the child runs no destructor or handler that could tidy up.
        // The half-written file has to vanish by itself when the system closes the child's
        // descriptors.
        if (child == 0) {
            CSaveFile file;
            if (file.Open(target.c_str()))
                file.Write("half", 4);
            ::kill(::getpid(), SIGKILL);
            // If the signal didn't end the child, it leaves here without running the rest of the
            // tests a second time, and the parent sees a normal exit, which fails the check on the
            // status.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
    }
    EXPECT_EQ(dir.ReadFile("map.scp"), "old");
    EXPECT_EQ(Entries(dir.GetPath()), std::set<std::string>{"map.scp"});
}

TEST(SaveFile, KeepsPermissionsOwnerAndHardLinks)
{
    CTempDir dir;
    std::string target = dir.WriteFile("map.scp", "old");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    // As root the file is someone else's: the save must not make it root's.
    uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
    gid_t group = ::geteuid() == 0 ? 65534 : ::getegid();
    ASSERT_EQ(chown(target.c_str(), owner, group), 0);
    ASSERT_TRUE(Save(target, "new"));
    struct stat info = StatOf(target);
    // The mask drops the file type, which st_mode holds along with the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);

    // A second name for the same file: both see the save, which writes the file in place.
    std::string other = dir.FilePath("other.scp");
    ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
    // The inode shows how the save was done. Putting a new file under this name would give it
    // another inode and leave other.scp with the old contents.
    ino_t inode = StatOf(target).st_ino;
    CSaveFile file;
    ASSERT_TRUE(file.Open(target.c_str()));
    EXPECT_TRUE(file.IsInPlace());
    ASSERT_TRUE(file.Write("linked", 6));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(dir.ReadFile("other.scp"), "linked");
    EXPECT_EQ(StatOf(target).st_ino, inode);
    EXPECT_EQ(Entries(dir.GetPath()), (std::set<std::string>{"map.scp", "other.scp"})) << "no backup left";
}

TEST(SaveFile, FollowsSymbolicLinksAndRefusesWhatIsNoRegularFile)
{
    CTempDir dir;
    std::string real = dir.WriteFile("real.scp", "old");
    std::string link = dir.FilePath("link.scp");
    // A relative link is resolved from the folder that holds it, not from the working directory,
    // so the save has to find real.scp there.
    ASSERT_EQ(symlink("real.scp", link.c_str()), 0);
    ASSERT_TRUE(Save(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link)) << "the link is kept";
    EXPECT_EQ(dir.ReadFile("real.scp"), "new");

    // A dangling link gets its target made.
    std::string dangling = dir.FilePath("dangling.scp");
    ASSERT_EQ(symlink("made.scp", dangling.c_str()), 0);
    ASSERT_TRUE(Save(dangling, "made"));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(dir.ReadFile("made.scp"), "made");

    std::string loop = dir.FilePath("loop.scp");
    ASSERT_EQ(symlink("loop.scp", loop.c_str()), 0);
    std::string fifo = dir.FilePath("fifo.scp");
    // Opening a fifo for writing normally waits for a reader, so a save that didn't refuse it
    // could hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string folder = dir.FilePath("folder.scp");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    struct Case
    {
        std::string path;
        std::string error;
    };
    // A target that can't be opened is reported with "cannot write", while a failure once the
    // writing has begun says "cannot save", as in the tests with a size limit.
    const Case cases[] = {
        {loop, "cannot write '" + loop + "': Too many levels of symbolic links"},
        {fifo, "cannot write '" + fifo + "': Not a regular file"},
        {folder, "cannot write '" + folder + "': Is a directory"},
        {dir.FilePath("missing/map.scp"),
         "cannot write '" + dir.FilePath("missing/map.scp") + "': No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Save(c.path, "x", &error)) << c.path;
        EXPECT_EQ(error, c.error);
        // The message must be available both from the object and from the class, since the object
        // may be gone when the caller asks.
        EXPECT_EQ(CSaveFile::GetLastError(), c.error);
    }
    // The refused saves must not have put a regular file in place of the link or the fifo.
    EXPECT_TRUE(fs::is_symlink(loop));
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(SaveFile, AFailedWriteSaysWhyAndKeepsTheOldFile)
{
    CTempDir dir;
    std::string target = dir.WriteFile("map.scp", "old");
    std::string other = dir.FilePath("other.scp");
    // The second name makes the save of map.scp write in place, so its failure has to bring the
    // old contents back, whereas new.scp must simply not appear.
    ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
    std::string big(20000, 'x');
    for (const char* name : {"new.scp", "map.scp"}) { // replaced, and in place (two links)
        std::string path = dir.FilePath(name);
        CFileSizeLimit full(4096);
        ASSERT_TRUE(full.IsSet());
        std::string error;
        bool written = Save(path, big, &error);
        full.Release();
        EXPECT_FALSE(written) << name;
        EXPECT_EQ(error, "cannot save '" + path + "': File too large");
    }
    EXPECT_EQ(dir.ReadFile("map.scp"), "old");
    EXPECT_EQ(dir.ReadFile("other.scp"), "old");
    EXPECT_EQ(Entries(dir.GetPath()), (std::set<std::string>{"map.scp", "other.scp"}));
}

TEST(SaveFile, PermissionsAreHonouredUnprivileged)
{
    TM_SKIP_UNLESS_UNPRIVILEGED();
    CTempDir dir;
    std::string readOnly = dir.WriteFile("readonly.scp", "old");
    // The folder is writable, so a new file could be put in this one's place despite its mode. The
    // save must still respect the file's own permission and refuse.
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    std::string error;
    EXPECT_FALSE(Save(readOnly, "new", &error));
    EXPECT_EQ(error, "cannot write '" + readOnly + "': Permission denied");
    EXPECT_EQ(dir.ReadFile("readonly.scp"), "old");

    // A folder that takes no new file: a new file is refused; a writable file in it is written in
    // place, its backup kept elsewhere and removed.
    std::string locked = dir.FilePath("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    // The file has to be made before the folder is locked, as nothing can be added to it
    // afterwards.
    std::string inLocked = dir.WriteFile("locked/map.scp", "old");
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    EXPECT_FALSE(Save(locked + "/new.scp", "new", &error));
    EXPECT_EQ(error, "cannot write '" + locked + "/new.scp': Permission denied");
    {
        CSaveFile file;
        ASSERT_TRUE(file.Open(inLocked.c_str())) << file.GetError().GetPtr();
        EXPECT_TRUE(file.IsInPlace());
        ASSERT_TRUE(file.Write("new", 3));
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(dir.ReadFile("locked/map.scp"), "new");
    EXPECT_EQ(Entries(locked), std::set<std::string>{"map.scp"});
    // A failed write in place puts the old contents back.
    CFileSizeLimit full(4096);
    ASSERT_TRUE(full.IsSet());
    // The old contents are now the "new" of the save above, so that is what must be found again.
    bool savedBig = Save(inLocked, std::string(20000, 'x'), &error);
    full.Release();
    EXPECT_FALSE(savedBig);
    EXPECT_EQ(dir.ReadFile("locked/map.scp"), "new");
    // Files can be removed from a folder only while it is writable, so the permission is given
    // back at the end.
    chmod(locked.c_str(), 0755);
}

} // namespace

#endif
