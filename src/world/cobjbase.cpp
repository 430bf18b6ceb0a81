#include "world/cobjbase.h"

#include "foundation/textutil.h"
#include "script/cexpression.h"
#include "script/cscript.h"
#include "world/ckeywordtable.h"
#include "world/cworldmodel.h"
#include "world/plaintext.h"

namespace {

// Searched in this order (not sorted).
enum OC_TYPE
{
    OC_NAME,
    OC_TIMER,
    OC_COLOR,
    OC_UID,
    OC_SERIAL,
    OC_P,
    OC_Z,
    OC_QTY
};

const char* const s_ObjKeys[OC_QTY] = {"NAME", "TIMER", "COLOR", "UID", "SERIAL", "P", "Z"};

} // namespace

void CObjBase::SetUID(uint32_t value)
{
    constexpr uint32_t LOW_BITS = 0x0FFFFFFF;
    value &= LOW_BITS;
    uint32_t current = m_dwUID & LOW_BITS;
    if (current != 0 && current != LOW_BITS && value == 0)
        return;
    if (value == LOW_BITS)
        m_dwUID = 0x4FFFFFFF | (m_dwUID & 0xB0000000);
    else
        m_dwUID = value + UID_SET + m_dwItemBit;
}

bool CObjBase::LoadKey(CScript& script)
{
    char* args = script.GetArgs();
    static const CKeywordTable s_table(s_ObjKeys, OC_QTY);
    switch (s_table.Find(script.GetKey())) {
    case OC_NAME:
        SetName(args);
        return true;
    case OC_TIMER:
        return true;
    case OC_COLOR:
        m_wColor = static_cast<uint16_t>(g_Exp.GetVal(args));
        return true;
    case OC_UID:
    case OC_SERIAL:
        SetUID(static_cast<uint32_t>(g_Exp.GetVal(args)));
        return true;
    case OC_P:
        m_pt.InitInvalid();
        ParsePointText(m_pt, args);
        return true;
    default:
        return CScriptObj::LoadKey(script);
    }
}

void CObjBase::PlaceInSector()
{
    CWorldSector& sector = g_World.GetSector(m_pt.GetSectorIndex());
    if (IsItemUID())
        sector.m_Items.InsertAfter(this, nullptr);
    else
        sector.m_Chars.InsertAfter(this, nullptr);
}
