// A list of text lines, for example the lines of a script section kept verbatim.
#pragma once

#include "foundation/cgoblist.h"
#include "foundation/cgstringlistrec.h"

class CGStringList : public CGObList
{
public:
    CGStringListRec* GetHead() const { return static_cast<CGStringListRec*>(CGObList::GetHead()); }
    CGStringListRec* GetTail() const { return static_cast<CGStringListRec*>(CGObList::GetTail()); }

    // Appends a new line holding the text; answers it.
    CGStringListRec* AddTail(const char* text)
    {
        auto* rec = new CGStringListRec(text);
        InsertAfter(rec, CGObList::GetTail());
        return rec;
    }
};
