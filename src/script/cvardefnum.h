// A numeric definition.
#pragma once

#include "script/cvardefbase.h"

class CVarDefNum : public CVarDefBase
{
public:
    CVarDefNum(const char* name, int value) : CVarDefBase(name), m_value(value) {}

    // "0" and lower-case hexadecimal ("00", "0ff", "0ffffffff"), which the evaluator reads back as
    // the same number. A temporary string.
    const char* GetValStr() const override;
    int GetValNum() const override { return m_value; }
    void SetValNum(int value) { m_value = value; }

    // The value in decimal, whatever the key.
    bool GetKeyValue(const char* key, CGString& value, CScriptObj* source) override;
    // The value becomes the number in the key's arguments.
    bool LoadKey(CScript& script) override;

private:
    int m_value;
};
