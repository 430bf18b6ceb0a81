// What the world benchmarks share: an event log that counts instead of printing.
#pragma once

#include "foundation/ceventlog.h"

namespace bench {

// A clean script logs nothing, and a message must not cost the timing.
class CCountingLog : public CEventLog
{
public:
    int OutputText(int, const char*) override
    {
        ++m_lines;
        return 0;
    }
    int m_lines = 0;
};

} // namespace bench
