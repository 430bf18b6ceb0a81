/*
 * Tests typed text by building the script line it would become, cutting and splitting that line as
 * the reader does, and comparing the outcome with what was typed. The checks that fill core go
 * through CheckCharacters first and stop at its reason; the line is tried only after that.
 * CheckPointNumbers stands apart: it stores nothing and compares each number with the range of its
 * part. An empty answer means accepted, and core is filled even when a text is refused, so a
 * caller has to look at the answer before using it.
 */
#include "editors/scripttextcheck.h"

#include "foundation/cgstring.h"
#include "foundation/scriptcodepage.h"
#include "foundation/textutil.h"
#include "paint/coretext.h"
#include "world/cmapscriptwriter.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ScriptTextCheck {

namespace {

// The checks are free functions without a QObject's tr(), so the translation context is given by
// name.
QString Tr(const char* text)
{
    return QCoreApplication::translate("ScriptTextCheck", text);
}

// The reasons every kind of script text shares: characters the 8-bit script cannot hold, line
// breaks and control characters, and the comment mark.
QString CheckCharacters(const QString& text, std::string& core)
{
    core = FromQString(text);
    // Line breaks lie below 0x20 too, so they are tested ahead of the other control characters to
    // get their own sentence.
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
            return Tr("A line break cannot be saved in the map script.");
    }
    for (const QChar ch : text) {
        if (ch.unicode() < 0x20 && ch != QLatin1Char('\t'))
            return Tr("Control characters cannot be saved in the map script.");
    }
    // Turning the whole text into 8 bits and back shows whether a letter was lost. The loop then
    // tries one character at a time, to name the first that does not survive.
    if (ToQString(core) != text) {
        for (const QChar ch : text) {
            if (ToQString(FromQString(QString(ch))) != QString(ch))
                return Tr("'%1' cannot be saved: the map script holds %2 letters only.")
                    .arg(ch, QString::fromLatin1(GetScriptCodePageName()));
        }
    }
    if (text.contains(QLatin1String("//")))
        return Tr("'//' would start a comment when the map script is read.");
    // The length is that of the 8-bit text, the form that is stored, and exactly MAX_LINE - 16
    // still passes.
    if (core.size() > static_cast<size_t>(CMapScriptWriter::MAX_LINE) - 16)
        return Tr("Too long: a script line holds at most %1 characters.")
            .arg(CMapScriptWriter::MAX_LINE - 16);
    return {};
}

QString ReadsBackAs(std::string_view read)
{
    return Tr("This would be read back as '%1'.").arg(ToQString(read));
}

// The reader's cut of a line: the comment and the trailing white space go.
void CutLine(std::vector<char>& line)
{
    // Writing the bound as i + 1 keeps the look-ahead inside the buffer; size() - 1 would wrap
    // around for an empty line.
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        if (line[i] == '/' && line[i + 1] == '/') {
            line.resize(i);
            break;
        }
    }
    // The null has to be in place before strlen here and before the callers split the line as a C
    // string.
    line.push_back('\0');
    TrimTrailingWhiteSpace(line.data(), static_cast<int>(std::strlen(line.data())));
}

// The buffer is writable, as the splitters need, but has no terminating null: CutLine has to run
// on it first.
std::vector<char> MakeLine(std::string_view head, std::string_view text)
{
    std::vector<char> line(head.begin(), head.end());
    line.insert(line.end(), text.begin(), text.end());
    return line;
}

} // namespace

QString CheckSectionName(const QString& text, std::string& core)
{
    QString reason = CheckCharacters(text, core);
    if (!reason.isEmpty())
        return reason;
    // The header tried below is built without its brackets, so a ']' is looked for separately.
    if (core.find(']') != std::string::npos)
        return Tr("']' would end the section header when the map script is read.");
    std::string header = "AREA " + core;
    CGString name;
    CGString args;
    if (!CMapScriptWriter::ReadBackHeader(header.c_str(), header.size(), name, args))
        return ReadsBackAs("");
    if (args.View() != core)
        return ReadsBackAs(args.View());
    return {};
}

QString CheckKeyValue(const char* key, const QString& text, std::string& core)
{
    QString reason = CheckCharacters(text, core);
    if (!reason.isEmpty())
        return reason;
    // For the key GROUP and the value Towns the line is "GROUP=Towns", and the split has to give
    // back exactly GROUP and Towns.
    std::vector<char> line = MakeLine(std::string(key) + "=", core);
    CutLine(line);
    char* rest = nullptr;
    char* start = SkipWhiteSpace(line.data());
    SplitToken(start, rest);
    // A null rest is tested before the comparison, because a std::string must not be compared with
    // a null pointer.
    if (std::strcmp(start, key) != 0 || rest == nullptr || core != rest)
        return ReadsBackAs(rest ? rest : "");
    return {};
}

QString CheckKey(const QString& text, std::string& core)
{
    QString reason = CheckCharacters(text, core);
    if (!reason.isEmpty())
        return reason;
    if (core.empty())
        return Tr("A key needs a name.");
    if (core[0] == '[')
        return Tr("A key cannot begin with '['.");
    // Only the key matters, so a dummy value completes the line. If the reader ends the token
    // early, start is shorter than core and the key is refused.
    std::vector<char> line = MakeLine(core, "=1");
    CutLine(line);
    char* rest = nullptr;
    char* start = SkipWhiteSpace(line.data());
    SplitToken(start, rest);
    if (core != start)
        return Tr("A key is one word: '%1' would be read back as the key '%2'.")
            .arg(text, ToQString(start));
    return {};
}

QString CheckTeleportName(const QString& text, std::string& core)
{
    QString reason = CheckCharacters(text, core);
    if (!reason.isEmpty())
        return reason;
    // Both points are dummies. The name Gate gives "1,1=1,1=Gate", which has to split into three
    // parts with Gate as the last. A missing third part counts as an empty name, so it matches
    // only an empty core.
    std::vector<char> line = MakeLine("1,1=1,1=", core);
    CutLine(line);
    char* parts[3] = {};
    int count = SplitArgs(line.data(), parts, 3, "=");
    std::string_view read = count == 3 ? std::string_view(TrimWhiteSpace(parts[2])) : std::string_view();
    if (read != core)
        return ReadsBackAs(read);
    return {};
}

QString CheckPointNumbers(const QString& text)
{
    struct CPart
    {
        const char* name;
        int low, high;
    };
    static const CPart kParts[] = {{"x", INT16_MIN, INT16_MAX}, {"y", INT16_MIN, INT16_MAX},
                                   {"z", INT8_MIN, INT8_MAX}, {"map plane", 0, UINT8_MAX}};
    std::string core = FromQString(text);
    char* parts[4];
    // The limit of 4 matches the sizes of parts and kParts. Parts the user left out are not
    // checked.
    const int count = SplitArgs(core.data(), parts, 4, " ,\t");
    for (int i = 0; i < count; ++i) {
        // The number as the parse reads it (white space, a sign, the digits), without its wrap.
        const char* digits = parts[i];
        while (*digits == ' ' || (*digits >= '\t' && *digits <= '\r'))
            ++digits;
        const bool negative = *digits == '-';
        if (*digits == '+' || *digits == '-')
            ++digits;
        // Reading stops once the value exceeds INT32_MAX, which is beyond every range already, so
        // 64 bits cannot overflow however many digits follow. An x of 40000 is refused, one of
        // -32768 passes, and a part without digits counts as 0.
        int64_t value = 0;
        for (; *digits >= '0' && *digits <= '9' && value <= INT32_MAX; ++digits)
            value = value * 10 + (*digits - '0');
        if (negative)
            value = -value;
        if (value < kParts[i].low || value > kParts[i].high)
            return Tr("%1 cannot be the %2 of a point: it lies outside %3 to %4.")
                .arg(QString::fromLatin1(parts[i]).trimmed(), QLatin1String(kParts[i].name))
                .arg(kParts[i].low)
                .arg(kParts[i].high);
    }
    return {};
}

} // namespace ScriptTextCheck
