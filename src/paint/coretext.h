// Conversion between the core's 8-bit text (in the scripts' code page, Windows-1252 unless the
// settings name another) and QString, so that names with accented letters show and save unchanged.
#pragma once

#include <QString>
#include <string>
#include <string_view>

QString ToQString(std::string_view text);
std::string FromQString(const QString& text);

// File names are the system's own bytes (UTF-8 here), never core text: every path that comes from
// the command line, the settings or a file dialog reaches the open call through this pair.
std::string ToFileName(const QString& path);
QString FromFileName(std::string_view path);
