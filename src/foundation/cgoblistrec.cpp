/*
 * Unlinking is left to the parent list; without one, nothing happens.
 */
#include "foundation/cgoblistrec.h"

#include "foundation/cgoblist.h"

CGObListRec::~CGObListRec()
{
    RemoveSelf();
}

void CGObListRec::RemoveSelf()
{
    if (m_pParent != nullptr)
        m_pParent->RemoveRec(this);
}
