#include "world/citem.h"

#include "foundation/textutil.h"
#include "script/cscript.h"
#include "world/cworldmodel.h"

bool CItem::LoadKey(CScript& script)
{
    const char* key = script.GetKey();
    if ((key[0] | 0x20) == 'c' && CompareNoCase(key, "CONT") == 0) {
        g_World.m_ObjContained.InsertAfter(this, nullptr);
        return false;
    }
    return CObjBase::LoadKey(script);
}
