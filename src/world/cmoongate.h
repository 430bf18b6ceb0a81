// A named moongate position of the map script. Moongates are held as read, whatever their point.
#pragma once

#include "foundation/cgstring.h"
#include "foundation/cmemdynamic.h"
#include "foundation/cpointmap.h"

class CMoonGate : public CMemDynamic
{
public:
    // The point is the invalid point read over by the point text (split in place).
    CMoonGate(char* pointText, const char* name = nullptr);
    // Reads a line "point=name" of the moongate section (split in place).
    static CMoonGate* FromLine(char* line);

    const CPointMap& GetPoint() const { return m_pt; }
    const CGString& GetName() const { return m_sName; }

private:
    CPointMap m_pt;
    CGString m_sName;
};
