// The event log: problems met while reading scripts and building the world are written here as
// one line each (ending in "\n") and processing goes on. The level is passed on but not printed.
#pragma once

#include <cstdarg>

// Levels in use.
inline constexpr int LOGL_ERROR = 3;   // errors in script content and world building
inline constexpr int LOGL_MISSING = 4; // a script file that cannot be opened
inline constexpr int LOGL_WARNING = 6; // an unknown definition name

// Formatted messages are cut to this many characters.
inline constexpr int LOG_LINE_MAX = 1023;

class CEventLog
{
public:
    CEventLog() = default;
    virtual ~CEventLog() = default;

    // Writes the text unchanged to standard error; answers 0.
    virtual int OutputText(int level, const char* text);
    // Formats printf-style into a 1024-byte buffer (longer output is cut); when the format produces
    // no characters the format text itself is used. Hands the result to OutputText.
    virtual int OutputFormat(int level, const char* format, va_list args);

    int LogEvent(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // LogEvent at level 3.
    int LogError(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// The one log of the process. It points at a default sink writing to standard error; tests may
// point it at a sink of their own for a while.
extern CEventLog* g_pLog;
