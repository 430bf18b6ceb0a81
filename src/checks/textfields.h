// Fields of the reports other programs read: a CSV field quoted where it must be, a JSON string.
#pragma once

#include <string>

// The text as it is, or in double quotes (quotes doubled) when it holds a comma, quote or line end.
std::string CsvField(const std::string& text);
// The text as a quoted JSON string. Script text is 8-bit; bytes beyond ASCII are taken as the
// Western code page's letters (Latin-1 for the printable range), so that the JSON is valid UTF-8.
std::string JsonString(const std::string& text);
