// A definition: a named number or text, kept in a CVarDefArray.
#pragma once

#include "foundation/cgstring.h"
#include "foundation/cmemdynamic.h"
#include "script/cscriptobj.h"

class CVarDefBase : public CMemDynamic, public CScriptObj
{
public:
    explicit CVarDefBase(const char* name) : m_name(name) {}

    // The value as written back to a script.
    virtual const char* GetValStr() const = 0;
    // The value as a number.
    virtual int GetValNum() const = 0;

    const char* GetName() const override { return m_name; }

private:
    CGString m_name;
};
