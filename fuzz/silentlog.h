// The event log of the fuzz targets: script problems are expected there, and printing them would
// only slow the search.
#pragma once

#include "foundation/ceventlog.h"

class CSilentLog : public CEventLog
{
public:
    int OutputText(int, const char*) override { return 0; }
};
