// An owning array kept in ascending key order; an element with an equal key replaces the old one.
#pragma once

#include "foundation/cgobarray.h"

template <class TYPE, class KEY_TYPE> class CGObSortArray : public CGObArray<TYPE>
{
public:
    // Negative when the key sorts before the element, 0 when equal, positive when after.
    virtual int KeyCompare(KEY_TYPE key, TYPE element) const = 0;

    // Binary search: answers the last index probed and its comparison (-1 and index 0 when empty).
    int FindNearest(KEY_TYPE key, int& compare) const
    {
        compare = -1;
        int low = 0;
        int high = this->GetCount() - 1;
        int middle = 0;
        while (low <= high) {
            middle = (low + high) / 2;
            compare = KeyCompare(key, (*this)[middle]);
            if (compare == 0)
                break;
            if (compare < 0)
                high = middle - 1;
            else
                low = middle + 1;
        }
        return middle;
    }

    int FindExact(KEY_TYPE key) const
    {
        int compare;
        int index = FindNearest(key, compare);
        return compare == 0 ? index : -1;
    }

    // Answers the position of the new element, or -1 when it replaced (and deleted) an equal one.
    int InsertSorted(TYPE element, KEY_TYPE key)
    {
        int compare;
        int index = FindNearest(key, compare);
        if (compare == 0) {
            this->SetAt(index, element);
            return -1;
        }
        if (compare > 0)
            ++index;
        this->InsertAt(index, element);
        return index;
    }

    void RemoveKeyed(KEY_TYPE key)
    {
        int index = FindExact(key);
        if (index >= 0)
            this->RemoveAt(index);
    }
};
