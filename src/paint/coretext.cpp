/*
 * Converts text between the core's bytes and QString one unit at a time, and file names through
 * Qt's own file name coding.
 */
#include "paint/coretext.h"

#include "foundation/scriptcodepage.h"

#include <QFile>

QString ToQString(std::string_view text)
{
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (const char ch : text)
        result.append(QChar(ScriptToUnicode(static_cast<unsigned char>(ch))));
    return result;
}

std::string FromQString(const QString& text)
{
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    // Goes by UTF-16 units: a character stored as a surrogate pair is looked up as two halves.
    for (const QChar ch : text) {
        const int byte = UnicodeToScript(ch.unicode());
        result.push_back(byte < 0 ? '?' : static_cast<char>(byte)); // '?': no 8-bit form
    }
    return result;
}

std::string ToFileName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString FromFileName(std::string_view path)
{
    // The size is passed because a string_view need not end in a NUL.
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}
