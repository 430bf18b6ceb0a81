// A growable array that owns its objects: releasing a slot deletes the object in it.
#pragma once

#include "foundation/cgptrtypearray.h"

template <class TYPE> class CGObArray : public CGPtrTypeArray<TYPE>
{
public:
    CGObArray() = default;
    CGObArray(const CGObArray&) = delete;
    CGObArray& operator=(const CGObArray&) = delete;
    ~CGObArray() override { this->RemoveAll(); }

    // A new slot holds no object to delete, so the element goes straight in.
    int Add(TYPE element) { return this->AppendElement(element); }

    // Takes the object out of its slot without deleting it; the slot is removed.
    TYPE DetachAt(int index)
    {
        TYPE element = (*this)[index];
        (*this)[index] = nullptr;
        this->RemoveAt(index);
        return element;
    }

protected:
    void ReleaseElements(TYPE* first, int count) override
    {
        // Objects far apart in memory: the next ones are fetched while this one is deleted.
        constexpr int AHEAD = 8;
        for (int i = 0; i < count; ++i) {
            if (i + AHEAD < count)
                __builtin_prefetch(first[i + AHEAD]);
            TYPE element = first[i];
            first[i] = nullptr;
            delete element;
        }
    }
};
