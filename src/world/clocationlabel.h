// A named location of the map script: a numbered point with a description, read from a section
// "[LOCATION n]". Keys other than "POINT" and "DESCRIPTION" are held with the text read. Nothing
// changes a location, so one read from a script is written back as its text was read.
#pragma once

#include "foundation/cgoblistrec.h"
#include "foundation/cgstring.h"
#include "foundation/cpointmap.h"
#include "script/cvardefarray.h"
#include "world/crecordtext.h"

#include <cstdint>
#include <memory>

class CScript;
class CMapScriptWriter;

class CLocationLabel : public CGObListRec
{
public:
    explicit CLocationLabel(uint16_t id) : m_wID(id) {}
    ~CLocationLabel() override;

    CLocationLabel* GetNext() const { return static_cast<CLocationLabel*>(CGObListRec::GetNext()); }
    CLocationLabel* GetPrev() const { return static_cast<CLocationLabel*>(CGObListRec::GetPrev()); }

    // "POINT" and "DESCRIPTION" answer true; any other key is held and answers false.
    bool LoadKey(CScript& script);
    void WriteToScript(CMapScriptWriter& writer) const;
    // Takes the text of its section, read already with its key lines; `serial` is its place in
    // the script. Each key line then goes to LoadKey.
    void TakeSectionText(std::unique_ptr<CRecordText> text, int serial);
    // The section's place in the script read; -1 for a location made by the program.
    int GetReadSerial() const { return m_pText ? m_pText->GetSerial() : -1; }
    // The file line of its header (from 1), or -1 for a location the program made.
    int GetReadLineNumber() const { return m_pText ? m_pText->GetHeaderLineNumber() : -1; }
    // The text of its section as read; null for a location the program made.
    const CRecordText* GetReadText() const { return m_pText.get(); }

    uint16_t GetID() const { return m_wID; }
    const CGString& GetDescription() const { return m_sDescription; }
    const CPointMap& GetPoint() const { return m_pt; }
    const CVarDefArray& GetExtraKeys() const { return m_ExtraKeys; }

private:
    uint16_t m_wID;
    CGString m_sDescription;
    CPointMap m_pt;
    CVarDefArray m_ExtraKeys;
    std::unique_ptr<CRecordText> m_pText;
};
