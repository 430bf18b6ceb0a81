#include "world/cpartlog.h"

#include "world/cworldscriptpart.h"

CPartLog::CPartLog() : m_previous(g_pLog)
{
    g_pLog = this;
}

CPartLog::~CPartLog()
{
    g_pLog = m_previous;
}

int CPartLog::OutputText(int level, const char* text)
{
    if (CWorldScriptPart* part = CWorldScriptPart::Current()) {
        part->Log(level, text);
        return 0;
    }
    return m_previous->OutputText(level, text);
}

int CPartLog::OutputFormat(int level, const char* format, va_list args)
{
    // A part keeps the text as the log formats it; the line is written through OutputText later.
    if (CWorldScriptPart::Current() != nullptr)
        return CEventLog::OutputFormat(level, format, args);
    return m_previous->OutputFormat(level, format, args);
}
