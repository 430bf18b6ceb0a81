// A list record that is a line of text.
#pragma once

#include "foundation/cgoblistrec.h"
#include "foundation/cgstring.h"

class CGStringListRec : public CGObListRec, public CGString
{
public:
    explicit CGStringListRec(const char* text = "") : CGString(text) {}

    CGStringListRec* GetNext() const { return static_cast<CGStringListRec*>(CGObListRec::GetNext()); }
    CGStringListRec* GetPrev() const { return static_cast<CGStringListRec*>(CGObListRec::GetPrev()); }
};
