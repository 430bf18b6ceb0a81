// A record of an intrusive doubly linked list. It knows its list and leaves it when deleted.
#pragma once

#include "foundation/cmemdynamic.h"

class CGObList;

class CGObListRec : public CMemDynamic
{
public:
    CGObListRec() = default;
    CGObListRec(const CGObListRec&) = delete;
    CGObListRec& operator=(const CGObListRec&) = delete;
    ~CGObListRec() override;

    CGObList* GetParent() const { return m_pParent; }
    CGObListRec* GetNext() const { return m_pNext; }
    CGObListRec* GetPrev() const { return m_pPrev; }

    // Takes the record out of its list without deleting it.
    void RemoveSelf();

private:
    friend class CGObList;
    CGObList* m_pParent = nullptr;
    CGObListRec* m_pNext = nullptr;
    CGObListRec* m_pPrev = nullptr;
};
