/*
 * Reads a location's keys into its fields and writes the location back. With section text held,
 * writing repeats that text and ignores the fields; without it, the section is built from them.
 */
#include "world/clocationlabel.h"

#include "foundation/textutil.h"
#include "script/cscript.h"
#include "world/cmapscriptwriter.h"
#include "world/plaintext.h"

#include <cstdio>

bool CLocationLabel::LoadKey(CScript& script)
{
    const char* key = script.GetKey();
    if (CompareNoCase(key, "POINT") == 0) {
        ParsePointText(m_pt, script.GetArgs());
        return true;
    }
    if (CompareNoCase(key, "DESCRIPTION") == 0) {
        m_sDescription = script.GetArgs();
        return true;
    }
    // The key is kept although the answer is false.
    m_ExtraKeys.SetKeyText(key, script.GetArgs());
    return false;
}

CLocationLabel::~CLocationLabel() = default;

void CLocationLabel::TakeSectionText(std::unique_ptr<CRecordText> text, int serial)
{
    // The text must not be null, since it is used at once.
    m_pText = std::move(text);
    m_pText->SetSerial(serial);
}

void CLocationLabel::WriteToScript(CMapScriptWriter& writer) const
{
    if (m_pText) {
        m_pText->WriteAsRead(writer);
        return;
    }
    // Room enough for the largest id, 65535, and its ending NUL.
    char id[8];
    std::snprintf(id, sizeof id, "%u", static_cast<unsigned>(m_wID));
    writer.WriteSectionHeader("LOCATION", id);
    if (m_pt.IsValid())
        writer.WriteKeyPoint("POINT", m_pt);
    if (!m_sDescription.IsEmpty())
        writer.WriteKeyLine("DESCRIPTION", m_sDescription.View());
    // Goes from the last held key to the first; an empty array writes nothing.
    for (int i = m_ExtraKeys.GetCount() - 1; i >= 0; --i)
        writer.WriteKeyLine(m_ExtraKeys[i]->GetName(), m_ExtraKeys[i]->GetValStr());
}
