// The region dialog's "Extra Tags" box: the region's keys that the program does not interpret, as
// text lines "KEY=VALUE", and back. The box is editable; what OK applies is checked line by line
// so that every key survives a save and a reload as typed.
#pragma once

#include "document/extrakey.h"

#include <QString>

class CRegionLabel;

namespace RegionExtraTags {

// The box's text for a region: the values it answers for "EVENTS", "RESOURCES" and "TAG", then its
// own keys in order, one "%s=%s\r\n" line each.
QString Format(CRegionLabel& region);

// Reads the box's text: one "KEY=VALUE" (or a key alone) per line, blank lines skipped. False, with
// a reason naming the line, for a line whose key the region would take as one of its fields, that
// would end the section, that repeats a key, or that would not read back as typed.
bool Parse(const QString& text, CExtraKeyList& tags, QString& reason);

} // namespace RegionExtraTags
