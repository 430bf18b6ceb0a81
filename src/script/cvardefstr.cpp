/*
 * Gives a text definition its numeric reading through the expression evaluator and its plain text
 * for any key.
 */
#include "script/cvardefstr.h"

#include "script/cexpression.h"

#include <string>

int CVarDefStr::GetValNum() const
{
    std::string text(m_value.View());
    char* cursor = text.data();
    return g_Exp.GetVal(cursor);
}

bool CVarDefStr::GetKeyValue(const char*, CGString& value, CScriptObj*)
{
    value = m_value.GetPtr();
    return true;
}

bool CVarDefStr::LoadKey(CScript&)
{
    return true;
}
