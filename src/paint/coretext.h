// Conversion between the core's 8-bit text (Windows-1252) and QString, so that names with accented
// letters show and save unchanged.
#pragma once

#include <QString>
#include <string>
#include <string_view>

QString ToQString(std::string_view text);
std::string FromQString(const QString& text);
