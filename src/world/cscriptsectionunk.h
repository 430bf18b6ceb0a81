// A map script section of a kind the system does not interpret, held line by line (comments,
// blank lines and trailing white space already gone) and written back as read.
#pragma once

#include "foundation/cgstring.h"
#include "foundation/cgstringlist.h"
#include "foundation/cmemdynamic.h"

class CScriptSectionUnk : public CMemDynamic
{
public:
    CScriptSectionUnk(const char* name, const char* args) : m_sName(name), m_sArgs(args) {}

    const CGString& GetName() const { return m_sName; }
    const CGString& GetArgs() const { return m_sArgs; }
    CGStringList& GetLines() { return m_Lines; }
    const CGStringList& GetLines() const { return m_Lines; }

private:
    CGString m_sName;
    CGString m_sArgs;
    CGStringList m_Lines;
};
