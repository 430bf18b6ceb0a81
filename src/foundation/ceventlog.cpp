/*
 * Both variadic calls pack their arguments and pass through the virtual OutputFormat and then
 * OutputText, so a sink that overrides only OutputText still receives each finished line with its
 * level.
 */
#include "foundation/ceventlog.h"

#include <cstdio>
#include <cstring>

namespace {
CEventLog g_defaultLog;
}

CEventLog* g_pLog = &g_defaultLog;

int CEventLog::OutputText(int, const char* text)
{
    std::fputs(text, stderr);
    return 0;
}

int CEventLog::OutputFormat(int level, const char* format, va_list args)
{
    char buffer[LOG_LINE_MAX + 1];
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (length <= 0) {
        std::strncpy(buffer, format, LOG_LINE_MAX);
        // strncpy writes no terminator when the format has LOG_LINE_MAX or more characters.
        buffer[LOG_LINE_MAX] = '\0';
    }
    return OutputText(level, buffer);
}

int CEventLog::LogEvent(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = OutputFormat(level, format, args);
    va_end(args);
    return result;
}

int CEventLog::LogError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = OutputFormat(LOGL_ERROR, format, args);
    va_end(args);
    return result;
}
