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
// A point typed as "x,y,z,plane" (the point parse's form): a number outside its part's range
// (x and y -32768 to 32767, z -128 to 127, the plane 0 to 255) would be read as another number.
QString CheckPointNumbers(const QString& text);

} // namespace ScriptTextCheck
