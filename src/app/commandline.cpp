/*
 * Turns the program's arguments into a client folder, a map script name and the help and version
 * flags. Parse walks the list once from left to right and stops at the first bad argument, where
 * Fail stores a message that already carries the usage line. Check its result before using the
 * other values, since whatever was read before the bad argument stays set.
 */
#include "app/commandline.h"

#include <QFileInfo>

bool CCommandLine::Parse(const QStringList& arguments)
{
    *this = CCommandLine();
    bool bOptionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" is too short to be an option and is taken as a map script name. After "--" a
        // name may start with a dash.
        if (!bOptionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            if (argument == QLatin1String("--")) {
                bOptionsEnded = true;
                continue;
            }
            if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
                m_bHelp = true;
                continue;
            }
            if (argument == QLatin1String("--version")) {
                m_bVersion = true;
                continue;
            }
            QString value;
            if (argument == QLatin1String("--client-dir")) {
                if (i + 1 >= arguments.size())
                    return Fail(QStringLiteral("option --client-dir needs a folder"));
                // The next argument is taken whatever it looks like, so "--client-dir --help"
                // names a folder "--help".
                value = arguments[++i];
            } else if (argument.startsWith(QLatin1String("--client-dir="))) {
                // The prefix with its equals sign is 13 characters long; nothing after it gives an
                // empty value, refused below.
                value = argument.mid(13);
            } else {
                return Fail(QStringLiteral("unknown option '%1'").arg(argument));
            }
            if (value.isEmpty())
                return Fail(QStringLiteral("option --client-dir needs a folder"));
            if (m_bHasClientDir)
                return Fail(QStringLiteral("option --client-dir given twice"));
            // A path that does not exist passes here; an existing file is refused.
            if (QFileInfo(value).exists() && !QFileInfo(value).isDir())
                return Fail(QStringLiteral("'%1' is not a folder").arg(value));
            m_bHasClientDir = true;
            m_sClientDir = value;
            continue;
        }
        if (!m_sMapScript.isEmpty())
            return Fail(QStringLiteral("more than one map script given ('%1')").arg(argument));
        if (argument.isEmpty())
            return Fail(QStringLiteral("empty map script name"));
        m_sMapScript = argument;
    }
    return true;
}

QString CCommandLine::Usage()
{
    return QStringLiteral("usage: talmormap [--client-dir DIR] [MAPSCRIPT]");
}

QString CCommandLine::VersionText()
{
    return QStringLiteral("TalmorMap v0.54v");
}

bool CCommandLine::Fail(const QString& message)
{
    m_sError = QStringLiteral("talmormap: %1 (%2)").arg(message, Usage());
    return false;
}
