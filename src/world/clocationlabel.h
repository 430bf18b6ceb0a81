// A named location of the map script: a numbered point with a description, read from a section
// "[LOCATION n]". Keys other than "POINT" and "DESCRIPTION" are held and written back.
#pragma once

#include "foundation/cgoblistrec.h"
#include "foundation/cgstring.h"
#include "foundation/cpointmap.h"
#include "script/cvardefarray.h"

#include <cstdint>

class CScript;
class CMapScriptWriter;

class CLocationLabel : public CGObListRec
{
public:
    explicit CLocationLabel(uint16_t id) : m_wID(id) {}

    CLocationLabel* GetNext() const { return static_cast<CLocationLabel*>(CGObListRec::GetNext()); }
    CLocationLabel* GetPrev() const { return static_cast<CLocationLabel*>(CGObListRec::GetPrev()); }

    // "POINT" and "DESCRIPTION" answer true; any other key is held and answers false.
    bool LoadKey(CScript& script);
    void WriteToScript(CMapScriptWriter& writer) const;

    uint16_t GetID() const { return m_wID; }
    const CGString& GetDescription() const { return m_sDescription; }
    const CPointMap& GetPoint() const { return m_pt; }
    const CVarDefArray& GetExtraKeys() const { return m_ExtraKeys; }

private:
    uint16_t m_wID;
    CGString m_sDescription;
    CPointMap m_pt;
    CVarDefArray m_ExtraKeys;
};
