// The program's command line: talmormap [--client-dir DIR] [MAPSCRIPT], or --help, or --version.
#pragma once

#include <QString>
#include <QStringList>

class CCommandLine
{
public:
    // Exit code of a bad command line.
    static constexpr int kBadArgumentsExitCode = 2;

    // Parses the arguments after the program name (Qt's own options already taken out). On a bad
    // argument answers false and leaves a one-line message in GetError().
    bool Parse(const QStringList& arguments);

    bool HasClientDir() const { return m_bHasClientDir; }
    // The install folder for this run only; replaces the "Install" setting and is never stored.
    const QString& GetClientDir() const { return m_sClientDir; }
    // The map script to start with, or empty.
    const QString& GetMapScript() const { return m_sMapScript; }
    bool WantsHelp() const { return m_bHelp; }
    bool WantsVersion() const { return m_bVersion; }
    const QString& GetError() const { return m_sError; }

    static QString Usage();
    // The version text, as the About box shows it.
    static QString VersionText();

private:
    bool Fail(const QString& message);

    bool m_bHasClientDir = false;
    bool m_bHelp = false;
    bool m_bVersion = false;
    QString m_sClientDir;
    QString m_sMapScript;
    QString m_sError;
};
