// Whether a text typed into an editor comes back as typed when the map script is saved and read
// again. Each check answers why not (a sentence for the dialog to show beside the field), or an
// empty text when the text is fine; on success `core` holds the 8-bit text to store. The read-back
// is tried with the script reader's own line rules, so a text passes exactly when it survives.
#pragma once

#include <QString>
#include <string>

namespace ScriptTextCheck {

// A region name, written as the argument of its section header "[AREA name]".
QString CheckSectionName(const QString& text, std::string& core);
// The value of a key line "KEY=value" (DEFNAME, GROUP, the region's own keys).
QString CheckKeyValue(const char* key, const QString& text, std::string& core);
// The key of a key line: one word, as the reader splits it off.
QString CheckKey(const QString& text, std::string& core);
// A teleporter's name, the last part of its line "source=destination=name".
QString CheckTeleportName(const QString& text, std::string& core);

} // namespace ScriptTextCheck
