#include "world/cobjbase.h"

#include "script/cexpression.h"
#include "script/cscript.h"
#include "world/cworldmodel.h"
#include "world/cworldscriptpart.h"
#include "world/plaintext.h"

int CObjBase::ReadNumber(char* args)
{
    char* cursor = args;
    int value;
    if (CExpression::ReadWholeNumber(cursor, value))
        return value;
    // An expression may log, draw random numbers or read definitions: only the thread reading
    // the script in order works it out.
    if (CWorldScriptPart* part = CWorldScriptPart::Current()) {
        part->SetStop(CWorldScriptPart::NEEDS_IN_ORDER);
        return 0;
    }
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
        m_dwUID = value + UID_SET + GetItemBit();
}

bool CObjBase::LoadKey(CScript& script)
{
    // The keys an object takes: NAME, TIMER, COLOR, UID, SERIAL, P (Z is not taken). They begin
    // with different letters, so the first letter names the one a key may be: the answer of a
    // walk of the list, for one comparison.
    const char* key = script.GetKey();
    char* args = script.GetArgs();
    switch (key[0] | 0x20) {
    case 'n':
        if (!IsKeyword(key, "name"))
            break;
        SetName(args);
        return true;
    case 't':
        if (!IsKeyword(key, "timer"))
            break;
        return true;
    case 'c':
        if (!IsKeyword(key, "color"))
            break;
        m_wColor = static_cast<uint16_t>(ReadNumber(args));
        return true;
    case 'u':
    case 's':
        if (!IsKeyword(key, "uid") && !IsKeyword(key, "serial"))
            break;
        SetUID(static_cast<uint32_t>(ReadNumber(args)));
        return true;
    case 'p':
        if (key[1] != '\0')
            break;
        m_pt.InitInvalid();
        ParsePointText(m_pt, args);
        // The list it goes to lies anywhere in the sector grid; the object's other keys are read
        // while it comes into the cache (when it goes there at once, not after its part is read).
        if (m_pt.IsValid() && CWorldScriptPart::Current() == nullptr)
            __builtin_prefetch(&GetSectorList(), 1);
        return true;
    default:
        break;
    }
    return CScriptObj::LoadKey(script);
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
