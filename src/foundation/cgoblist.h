// An intrusive doubly linked list that owns its records.
#pragma once

#include "foundation/cgoblistrec.h"

#include <cstddef>

class CGObList
{
public:
    CGObList() = default;
    CGObList(const CGObList&) = delete;
    CGObList& operator=(const CGObList&) = delete;
    virtual ~CGObList();

    CGObListRec* GetHead() const { return m_pHead; }
    CGObListRec* GetTail() const { return m_pTail; }
    int GetCount() const { return m_iCount; }
    bool IsEmpty() const { return m_iCount == 0; }

    // Walks from the head `index` times; null when the list is shorter (or the index negative).
    CGObListRec* GetAt(int index) const;

    // Unlinks the record (null is ignored); it is not deleted.
    virtual void RemoveRec(CGObListRec* rec);
    // Takes the record out of whatever list holds it and links it after `prev`, or at the head
    // when `prev` is null. Append by passing GetTail().
    virtual void InsertAfter(CGObListRec* rec, CGObListRec* prev = nullptr);

    // For a load that puts a great many records at the heads of lists: the record goes to the head
    // as InsertAfter(rec) puts it there, but the old head, which may lie anywhere in memory, is not
    // written for its back link. The list can be walked from its head at once; LinkBackwards, given
    // every record so pushed in the order pushed, then completes the back links and the tail. Until
    // then no record may be removed. The record must be in no list, and the list empty before its
    // first such push.
    void PushHeadForward(CGObListRec* rec);
    static void LinkBackwards(CGObListRec* const* records, size_t count);

    // Deletes every record.
    void DeleteAll();
    // Deletes the records in the order given and leaves their lists empty, without touching any
    // record's neighbours, so that records given in memory order are deleted in one sweep. Every
    // record of each list concerned must be among them.
    static void DeleteWholeLists(CGObListRec* const* records, size_t count);

private:
    CGObListRec* m_pHead = nullptr;
    CGObListRec* m_pTail = nullptr;
    int m_iCount = 0;
};
