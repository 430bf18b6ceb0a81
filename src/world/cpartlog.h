// The process log while the world script is read in parts on several threads: a line logged on a
// thread that reads a part is kept by that part, for the loading thread to write in file order
// once every part is read; any other line goes on to the log this one stands in for.
#pragma once

#include "foundation/ceventlog.h"

class CPartLog : public CEventLog
{
public:
    // Stands in for the process log until destroyed.
    CPartLog();
    ~CPartLog() override;
    CPartLog(const CPartLog&) = delete;
    CPartLog& operator=(const CPartLog&) = delete;

    int OutputText(int level, const char* text) override;
    int OutputFormat(int level, const char* format, va_list args) override;

private:
    CEventLog* m_previous;
};
