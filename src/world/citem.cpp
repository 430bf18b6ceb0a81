#include "world/citem.h"

#include "foundation/textutil.h"
#include "script/cexpression.h"
#include "script/cscript.h"
#include "world/cworldmodel.h"
#include "world/cworldscriptpart.h"

bool CItem::LoadKey(CScript& script)
{
    const char* key = script.GetKey();
    if (IsKeyword(key, "cont")) {
        CWorldScriptPart* part = CWorldScriptPart::Current();
        (part != nullptr ? part->ContainedList() : g_World.m_ObjContained).InsertAfter(this, nullptr);
        // Read for the checks only, and only as a plain number: an expression could log or draw
        // random numbers, which the load does not do for this key.
        char* cursor = SkipWhiteSpace(script.GetArgs());
        int value = 0;
        m_dwContainer =
            CExpression::ReadWholeNumber(cursor, value) ? static_cast<uint32_t>(value) : UID_UNSET;
        return false;
    }
    return CObjBase::LoadKey(script);
}
