// The string table of the commands: a prompt for the status bar, optionally followed by a line
// break and the tool tip of the toolbar button.
#pragma once

#include <QString>

// The whole string of a command id, or a null QString when the table has none.
QString CommandString(int id);
// The part before the first line break (shown in the status bar while the item is highlighted).
QString CommandPrompt(int id);
// The part after the first line break, or empty.
QString CommandToolTip(int id);
