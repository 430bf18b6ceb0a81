// A map script section held as its text: a section of a kind the system does not interpret, or a
// moongate or teleporter section, whose records live elsewhere but whose lines, comments and place
// in the script are kept here.
#pragma once

#include "foundation/cgstring.h"
#include "foundation/cmemdynamic.h"
#include "world/crecordtext.h"

class CScript;

class CScriptSectionUnk : public CMemDynamic
{
public:
    // At the section header the script stands on; `serial` is the section's place in the script.
    CScriptSectionUnk(CScript& script, int serial);

    const CGString& GetName() const { return m_sName; }
    const CGString& GetArgs() const { return m_sArgs; }
    CRecordText& GetText() { return m_Text; }
    const CRecordText& GetText() const { return m_Text; }

private:
    CGString m_sName;
    CGString m_sArgs;
    CRecordText m_Text;
};
