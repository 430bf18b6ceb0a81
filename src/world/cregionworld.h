// A region with a definition name ("DEFNAME"), by which scripts may refer to it.
#pragma once

#include "world/cregionbase.h"

class CRegionWorld : public CRegionBase
{
public:
    using CRegionBase::CRegionBase;

    // The name or the definition name equals the text (without regard to case).
    bool MatchesName(const char* text) const override;

    const CGString& GetDefName() const { return m_sDefName; }
    // Text that would not read back as written (a line break, "//") is cleaned.
    void SetDefName(const char* name);

    bool GetKeyValue(const char* key, CGString& value, CScriptObj* source) override;
    bool LoadKey(CScript& script) override;
    void WriteToScript(CMapScriptWriter& writer) const override;

    // 0 when the key begins with "DEFNAME" (followed by neither a letter nor a digit), 1 to 3 for
    // "EVENTS", "RESOURCES" and "TAG", -1 otherwise.
    static int FindDefKeyHead(const char* key);

protected:
    void WritePart(int part, CMapScriptWriter& writer) const override;
    void AppendPartValue(int part, CGString& value) const override;

private:
    CGString m_sDefName;
};
