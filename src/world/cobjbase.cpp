#include "world/cobjbase.h"

#include "foundation/textutil.h"
#include "script/cexpression.h"
#include "script/cscript.h"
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

// The keywords in lower case, for CObjBase::IsKeyword.
const char* const s_ObjKeys[OC_QTY] = {"name", "timer", "color", "uid", "serial", "p", "z"};

// The entry of the table the key is, or -1. The keywords begin with seven different letters, so
// the first letter names the one candidate: the answer of a walk of the table, for one comparison.
int FindObjKey(const char* key)
{
    int candidate;
    switch (key[0] | 0x20) {
    case 'n':
        candidate = OC_NAME;
        break;
    case 't':
        candidate = OC_TIMER;
        break;
    case 'c':
        candidate = OC_COLOR;
        break;
    case 'u':
        candidate = OC_UID;
        break;
    case 's':
        candidate = OC_SERIAL;
        break;
    case 'p':
        candidate = OC_P;
        break;
    case 'z':
        candidate = OC_Z;
        break;
    default:
        return -1;
    }
    return CObjBase::IsKeyword(key, s_ObjKeys[candidate]) ? candidate : -1;
}

} // namespace

int CObjBase::ReadNumber(char* args)
{
    char* cursor = args;
    int value;
    if (CExpression::ReadWholeNumber(cursor, value))
        return value;
    return g_Exp.GetVal(args);
}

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
    switch (FindObjKey(script.GetKey())) {
    case OC_NAME:
        SetName(args);
        return true;
    case OC_TIMER:
        return true;
    case OC_COLOR:
        m_wColor = static_cast<uint16_t>(ReadNumber(args));
        return true;
    case OC_UID:
    case OC_SERIAL:
        SetUID(static_cast<uint32_t>(ReadNumber(args)));
        return true;
    case OC_P:
        m_pt.InitInvalid();
        ParsePointText(m_pt, args);
        // The list it goes to lies anywhere in the sector grid; the object's other keys are read
        // while it comes into the cache.
        if (m_pt.IsValid())
            __builtin_prefetch(&GetSectorList(), 1);
        return true;
    default:
        return CScriptObj::LoadKey(script);
    }
}

CGObList& CObjBase::GetSectorList() const
{
    CWorldSector& sector = g_World.GetSector(m_pt.GetSectorIndex());
    return IsItemUID() ? static_cast<CGObList&>(sector.m_Items) : sector.m_Chars;
}

void CObjBase::PlaceInSector()
{
    GetSectorList().InsertAfter(this, nullptr);
}
