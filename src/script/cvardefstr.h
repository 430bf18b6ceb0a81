// A text definition.
#pragma once

#include "script/cvardefbase.h"

class CVarDefStr : public CVarDefBase
{
public:
    CVarDefStr(const char* name, const char* value) : CVarDefBase(name), m_value(value) {}

    const char* GetValStr() const override { return m_value; }
    // The text read as an expression. A copy is evaluated, because function calls split their
    // text in place and the stored text must stay as it was.
    int GetValNum() const override;
    void SetValStr(const char* value) { m_value = value; }

    // The text, whatever the key.
    bool GetKeyValue(const char* key, CGString& value, CScriptObj* source) override;
    // Loading leaves the text as it is.
    bool LoadKey(CScript& script) override;

private:
    CGString m_value;
};
