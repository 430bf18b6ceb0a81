/*
 * Copies the section's name and arguments before building its text from the script.
 */
#include "world/cscriptsectionunk.h"

#include "script/cscript.h"

CScriptSectionUnk::CScriptSectionUnk(CScript& script, int serial)
    : m_sName(script.GetKey()), m_sArgs(script.GetArgs()), m_Text(script, serial)
{
}
