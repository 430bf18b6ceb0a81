// The Western code page (Windows-1252) that the 8-bit text of the scripts is shown and saved in.
// Bytes 0x80 to 0x9F hold signs and letters (the euro sign, curved quotes, S and Z with caron);
// the five bytes the code page leaves unassigned stand for the C1 controls, so every byte has a
// character and back.
#pragma once

#include <string>

// The character a byte of script text stands for.
char16_t WesternToUnicode(unsigned char byte);
// The byte for a character, or -1 when the code page has none.
int UnicodeToWestern(char16_t code);
// Script text as UTF-8.
std::string WesternToUtf8(const std::string& text);
