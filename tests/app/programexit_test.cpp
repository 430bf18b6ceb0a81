// The desktop program itself, run as a user runs it, for what only main() decides.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QString ProgramPath()
{
    // The folder of the running test binary is the base, so the path holds from whatever directory
    // the tests are started.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../../src/app/talmormap");
}

TEST(ProgramExit, BadCommandLineGivesOneLineAndExitCodeTwo)
{
    if (!QFileInfo::exists(ProgramPath()))
        GTEST_SKIP() << "talmormap is not built beside the tests";
    for (const QStringList& arguments :
         {QStringList{"--bogus"}, QStringList{"--client-dir"}, QStringList{"a.scp", "b.scp"}}) {
        QProcess program;
        program.setProgram(ProgramPath());
        // The case's arguments come last, which leaves "--client-dir" at the end of the command
        // line with no value after it. The offscreen platform needs no display.
        program.setArguments(QStringList{"-platform", "offscreen"} + arguments);
        program.start();
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 2) << arguments.join(' ').toStdString();
        // Counts just the lines carrying the program's own prefix, so that other output on
        // standard error does not spoil the count.
        const QStringList lines = QString::fromLocal8Bit(program.readAllStandardError())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                      .filter(QStringLiteral("talmormap:"));
        EXPECT_EQ(lines.size(), 1);
    }
}

} // namespace
