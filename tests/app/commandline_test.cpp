/*
 * Feeds lists of arguments to the command line parser and checks what it reports: the client
 * folder, the map script, the error text and the wish for help or the version. Table rows get a
 * parser of their own, so nothing carries over between them; the last test reuses one parser to
 * see that a new Parse drops the earlier answer.
 */
#include "app/commandline.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, GoodArguments)
{
    struct CCase
    {
        QStringList arguments;
        bool hasClientDir;
        QString clientDir;
        QString mapScript;
    };
    // After `--` a name beginning with a dash is a map script, and so is a lone `-`. The option
    // and the script may come in either order.
    const CCase cases[] = {
        {{}, false, {}, {}},
        {{"maps/talmormap.scp"}, false, {}, "maps/talmormap.scp"},
        {{"--client-dir", "/uo"}, true, "/uo", {}},
        {{"--client-dir=/uo", "m.scp"}, true, "/uo", "m.scp"},
        {{"m.scp", "--client-dir", "/uo dir"}, true, "/uo dir", "m.scp"},
        {{"--", "-odd.scp"}, false, {}, "-odd.scp"},
        {{"-"}, false, {}, "-"},
    };
    for (const CCase& c : cases) {
        CCommandLine line;
        ASSERT_TRUE(line.Parse(c.arguments)) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.HasClientDir(), c.hasClientDir);
        EXPECT_EQ(line.GetClientDir(), c.clientDir);
        EXPECT_EQ(line.GetMapScript(), c.mapScript);
        EXPECT_TRUE(line.GetError().isEmpty());
    }
}

TEST(CommandLine, BadArgumentsGiveOneLineMessage)
{
    // An empty folder is refused in both spellings, and a repeated option or a second script is an
    // error rather than the last one winning.
    const QStringList cases[] = {
        {"--bogus"},
        {"-x"},
        {"--client-dir"},
        {"--client-dir="},
        {"--client-dir", ""},
        {"--client-dir", "/a", "--client-dir", "/b"},
        {"one.scp", "two.scp"},
    };
    for (const QStringList& arguments : cases) {
        CCommandLine line;
        EXPECT_FALSE(line.Parse(arguments)) << arguments.join(' ').toStdString();
        EXPECT_FALSE(line.GetError().isEmpty());
        EXPECT_FALSE(line.GetError().contains(QLatin1Char('\n')));
        EXPECT_TRUE(line.GetError().startsWith(QStringLiteral("talmormap: ")));
    }
    CCommandLine line;
    line.Parse({"--bogus"});
    EXPECT_TRUE(line.GetError().contains(QStringLiteral("--bogus")));
}

TEST(CommandLine, HelpAndVersionAreNotErrors)
{
    CCommandLine line;
    EXPECT_TRUE(line.Parse({"--help"}));
    EXPECT_TRUE(line.WantsHelp());
    EXPECT_FALSE(line.WantsVersion());
    EXPECT_TRUE(line.Parse({"--version"}));
    EXPECT_TRUE(line.WantsVersion());
    EXPECT_FALSE(line.WantsHelp());
    EXPECT_FALSE(line.Parse({"--version=1"}));
}

} // namespace
