// A map script that is no regular file is refused at once, with the reason, rather than read for
// ever (a FIFO nobody writes, a link to /dev/zero).
#include "toolrun.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(CheckCommand, AScriptThatIsNoRegularFileIsRefusedWithTheReason)
{
    CTempDir dir;
    const std::string fifo = dir.FilePath("fifo.scp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir.FilePath("zero.scp");
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    for (const std::string& path : {fifo, zero}) {
        CToolResult result = RunTool({"check", path});
        EXPECT_EQ(result.exitCode, 2) << path;
        EXPECT_NE(result.err.find("cannot open the map script '" + path + "': Not a regular file"),
                  std::string::npos)
            << result.err;
    }
}

} // namespace
