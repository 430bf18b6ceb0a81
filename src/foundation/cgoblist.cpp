#include "foundation/cgoblist.h"

CGObList::~CGObList()
{
    DeleteAll();
}

CGObListRec* CGObList::GetAt(int index) const
{
    if (index < 0)
        return nullptr;
    CGObListRec* rec = m_pHead;
    for (; rec != nullptr && index > 0; --index)
        rec = rec->m_pNext;
    return rec;
}

void CGObList::RemoveRec(CGObListRec* rec)
{
    if (rec == nullptr || rec->m_pParent != this)
        return;
    if (rec->m_pPrev != nullptr)
        rec->m_pPrev->m_pNext = rec->m_pNext;
    else
        m_pHead = rec->m_pNext;
    if (rec->m_pNext != nullptr)
        rec->m_pNext->m_pPrev = rec->m_pPrev;
    else
        m_pTail = rec->m_pPrev;
    rec->m_pNext = nullptr;
    rec->m_pPrev = nullptr;
    rec->m_pParent = nullptr;
    --m_iCount;
}

void CGObList::InsertAfter(CGObListRec* rec, CGObListRec* prev)
{
    if (rec == nullptr || rec == prev)
        return;
    if (rec->m_pParent != nullptr)
        rec->m_pParent->RemoveRec(rec);
    rec->m_pParent = this;
    rec->m_pPrev = prev;
    if (prev != nullptr) {
        rec->m_pNext = prev->m_pNext;
        prev->m_pNext = rec;
    } else {
        rec->m_pNext = m_pHead;
        m_pHead = rec;
    }
    if (rec->m_pNext != nullptr)
        rec->m_pNext->m_pPrev = rec;
    else
        m_pTail = rec;
    ++m_iCount;
}

void CGObList::PushHeadForward(CGObListRec* rec)
{
    rec->m_pParent = this;
    rec->m_pPrev = nullptr;
    rec->m_pNext = m_pHead;
    if (m_pHead == nullptr)
        m_pTail = rec;
    m_pHead = rec;
    ++m_iCount;
}

void CGObList::LinkBackwards(CGObListRec* const* records, size_t count)
{
    // Newest first, so that only the record at hand is written: the first one met of a list is its
    // head, each later one links back to the one met before it, which the tail holds meanwhile; the
    // last one met, the oldest, stays the tail.
    for (size_t i = count; i-- > 0;) {
        CGObListRec* rec = records[i];
        CGObList* list = rec->m_pParent;
        rec->m_pPrev = rec == list->m_pHead ? nullptr : list->m_pTail;
        list->m_pTail = rec;
    }
}

void CGObList::DeleteAll()
{
    while (m_pHead != nullptr)
        delete m_pHead;
    m_iCount = 0;
    m_pHead = nullptr;
    m_pTail = nullptr;
}

void CGObList::DeleteWholeLists(CGObListRec* const* records, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        CGObListRec* rec = records[i];
        if (CGObList* list = rec->m_pParent) {
            list->m_pHead = list->m_pTail = nullptr;
            list->m_iCount = 0;
            rec->m_pParent = nullptr;
        }
        delete rec;
    }
}
