/*
 * Turns a region's extra keys into editable text and reads the edited text back into a key list.
 * Parsing passes each line through the script text checks, the test for keys the region claims
 * itself and a search among the keys already accepted, and stops at the first line that fails.
 */
#include "editors/regionextratags.h"

#include "document/regionproperties.h"
#include "editors/scripttextcheck.h"
#include "foundation/textutil.h"
#include "paint/coretext.h"
#include "world/cregionlabel.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace RegionExtraTags {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("RegionExtraTags", text);
}

// Why the key cannot be one of the region's own keys: the reader would take it as a field, or
// stop reading the section at it.
QString CheckOwnKey(const std::string& key)
{
    const char* text = key.c_str();
    // The lookups report a hit differently: FindDefKeyHead by 0, FindRegionKey by any number from
    // 0 up.
    if (CompareNoCase(text, "GROUP") == 0 || CRegionWorld::FindDefKeyHead(text) == 0 ||
        CRegionBase::FindRegionKey(text) >= 0)
        return Tr("%1 is read as a field of the region: set it with its own control.")
            .arg(ToQString(key));
    if (CompareNoCase(text, "ON") == 0)
        return Tr("The key \"ON\" would start the region's trigger part when the map script is read.");
    return {};
}

} // namespace

QString Format(CRegionLabel& region)
{
    QString text;
    static const char* const keywords[] = {"EVENTS", "RESOURCES", "TAG"};
    for (const char* keyword : keywords) {
        CGString value;
        // An empty value gets no line, since Parse would refuse "TAG=".
        if (region.GetKeyValue(keyword, value, nullptr) && !value.IsEmpty())
            text += QStringLiteral("%1=%2\r\n").arg(QLatin1String(keyword), ToQString(value.View()));
    }
    for (const CExtraKey& tag : CRegionProperties::TakeExtraKeys(region))
        text += QStringLiteral("%1=%2\r\n").arg(ToQString(tag.key), ToQString(tag.value));
    return text;
}

bool Parse(const QString& text, CExtraKeyList& tags, QString& reason)
{
    tags.clear();
    // "\r\n" is tried first so that it counts as one break; as two, it would add blank lines and
    // shift the line numbers in reasons.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        // Only the first "=" splits, so "A=B=C" gives key "A" and value "B=C". Without one the
        // whole line is the key.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString keyText = (equals < 0 ? line : line.left(equals)).trimmed();
        const QString valueText = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
        CExtraKey tag;
        QString why = ScriptTextCheck::CheckKey(keyText, tag.key);
        // Each further check runs only while no reason is set, so the first reason found is the
        // one reported.
        if (why.isEmpty())
            why = CheckOwnKey(tag.key);
        if (why.isEmpty())
            why = ScriptTextCheck::CheckKeyValue(tag.key.c_str(), valueText, tag.value);
        if (why.isEmpty() && tag.value.empty())
            why = Tr("%1: a key without a value is not kept.").arg(keyText);
        if (why.isEmpty()) {
            for (const CExtraKey& held : tags) {
                // Case is ignored: "tag=2" after "TAG=1" is refused.
                if (CompareNoCase(held.key.c_str(), tag.key.c_str()) == 0)
                    why = Tr("%1 is given twice.").arg(keyText);
            }
        }
        if (!why.isEmpty()) {
            reason = Tr("Line %1: %2").arg(i + 1).arg(why);
            // Drops the lines accepted so far, so a failed parse leaves an empty list and not half
            // of one.
            tags.clear();
            return false;
        }
        tags.push_back(std::move(tag));
    }
    return true;
}

} // namespace RegionExtraTags
