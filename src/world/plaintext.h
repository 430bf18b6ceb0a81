// Fast readers of the plain text forms that saved scripts hold by the hundred thousand: points
// "100,200,5" and rectangles "0,0,64,64" (numbers joined by single commas, no blanks) and
// teleporter lines "100,200,5=300,400=name". Each gives exactly the result of the general reader
// (CPointBase::ParseText, CGRect::ParseText, SplitArgs at "=") and falls back on it, or says it
// cannot take the text, for any other form.
#pragma once

#include "foundation/cgrect.h"
#include "foundation/cpointbase.h"

#include <string_view>

// As point.ParseText(text); answers the number of parts read.
int ParsePointText(CPointBase& point, char* text);
// As rect.ParseText(text), which normalises (and clips a CRectMap).
int ParseRectText(CGRect& rect, const char* text);
// A line "source=destination" or "source=destination=name" whose two points have the plain form:
// the points and the name (trimmed, in the line) as SplitArgs at "=" and ParseText give them.
// False, with nothing changed, for a line of any other form.
bool ReadPlainTeleportLine(char* line, CPointBase& source, CPointBase& dest, std::string_view& name);
