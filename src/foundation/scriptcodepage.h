// The code page the 8-bit text of the scripts is shown and typed in. The scripts hold bytes, and
// the program keeps them as read; the code page says only which character a byte stands for on the
// screen, in the reports and in what is typed. Western (Windows-1252) unless the settings name
// another. Bytes a code page leaves unassigned stand for the C1 controls, so that every byte has a
// character and back whatever the code page.
#pragma once

#include <string>

// 1252 (Western, Windows), 1250 (Central European, Windows) or 852 (Central European, DOS). False,
// and the code page unchanged, for any other number. Set at start-up, before any text is shown.
bool SetScriptCodePage(int number);
int GetScriptCodePage();
// "Western (Windows-1252)" and the like, for messages.
const char* GetScriptCodePageName();

// The character a byte of script text stands for.
char16_t ScriptToUnicode(unsigned char byte);
// The byte for a character, or -1 when the code page has none.
int UnicodeToScript(char16_t code);
// Script text as UTF-8.
std::string ScriptToUtf8(const std::string& text);
