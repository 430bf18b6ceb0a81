// Fields of the reports other programs read: a CSV field quoted where it must be, a JSON string.
#pragma once

#include <string>

// The text as it is, or in double quotes (quotes doubled) when it holds a comma, quote or line end.
std::string CsvField(const std::string& text);
// The text as a quoted JSON string in UTF-8, the 8-bit script text taken in the scripts' code page
// as everywhere in the program.
std::string JsonString(const std::string& text);
