/*
 * Writes a numeric definition out as hexadecimal or decimal text and loads it by evaluating script
 * arguments.
 */
#include "script/cvardefnum.h"

#include "foundation/textutil.h"
#include "script/cexpression.h"

#include <cstdio>

const char* CVarDefNum::GetValStr() const
{
    char* text = GetTempString();
    // The cast prints a negative value as its unsigned bit pattern.
    std::snprintf(text, TEMP_STRING_SIZE, "0%x", static_cast<unsigned>(m_value));
    return text;
}

bool CVarDefNum::GetKeyValue(const char*, CGString& value, CScriptObj*)
{
    value.Format("%d", m_value);
    return true;
}

bool CVarDefNum::LoadKey(CScript& script)
{
    m_value = g_Exp.ReadArgNumber(script);
    return true;
}
