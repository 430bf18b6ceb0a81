/*
 * Splits a script line at "=" and builds a moongate from the two halves.
 */
#include "world/cmoongate.h"

#include "foundation/textutil.h"
#include "world/plaintext.h"

CMoonGate::CMoonGate(char* pointText, const char* name)
{
    // A null argument leaves its member as default-constructed.
    if (pointText != nullptr)
        ParsePointText(m_pt, pointText);
    if (name != nullptr)
        m_sName = name;
}

CMoonGate* CMoonGate::FromLine(char* line)
{
    char* parts[2];
    SplitArgs(line, parts, 2, "=");
    return new CMoonGate(parts[0], parts[1]);
}
