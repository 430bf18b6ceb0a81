// A growable array of pointers that does not own what they point at.
#pragma once

#include "foundation/cgtypedarray.h"

template <class TYPE> class CGPtrTypeArray : public CGTypedArray<TYPE, TYPE>
{
public:
    // Index of the first slot holding the pointer, or -1.
    int FindPtr(TYPE element) const
    {
        for (int i = 0; i < this->GetCount(); ++i) {
            if ((*this)[i] == element)
                return i;
        }
        return -1;
    }
    bool ContainsPtr(TYPE element) const { return FindPtr(element) >= 0; }

    // Removes the first slot holding the pointer; answers whether there was one.
    bool RemovePtr(TYPE element)
    {
        int index = FindPtr(element);
        if (index < 0)
            return false;
        this->RemoveAt(index);
        return true;
    }

protected:
    void ReleaseElements(TYPE* first, int count) override
    {
        for (int i = 0; i < count; ++i)
            first[i] = nullptr;
    }
};
