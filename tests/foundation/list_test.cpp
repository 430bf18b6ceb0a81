/*
 * Checks the linked list whose records carry their own links and a pointer to their list, and the
 * list of strings built on it. A list owns the records inserted into it and deletes them when it
 * is destroyed, while a record that is deleted first takes itself out of its list. Most tests
 * change a list and then call Names, which walks it in both directions and so finds a broken link,
 * parent, tail or count. Counters raised by the record destructor show when ownership ends.
 */
#include "foundation/cgoblist.h"
#include "foundation/cgstringlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A record with a name to recognise it by and an optional counter of deletions. The counter is not
// owned and must outlive the record, so the tests declare it before their lists.
class CNamedRec : public CGObListRec
{
public:
    CNamedRec(const char* name, int* deleted = nullptr) : m_name(name), m_deleted(deleted) {}
    ~CNamedRec() override
    {
        if (m_deleted)
            ++*m_deleted;
    }
    std::string m_name;

private:
    int* m_deleted;
};

// The names from head to tail, checked against the walk from tail to head.
std::string Names(const CGObList& list)
{
    std::string forward;
    int count = 0;
    // The casts here are unchecked, so Names may only be given lists made of CNamedRec.
    for (CGObListRec* rec = list.GetHead(); rec; rec = rec->GetNext(), ++count) {
        EXPECT_EQ(rec->GetParent(), &list);
        forward += static_cast<CNamedRec*>(rec)->m_name;
    }
    std::string backward;
    for (CGObListRec* rec = list.GetTail(); rec; rec = rec->GetPrev())
        backward.insert(0, static_cast<CNamedRec*>(rec)->m_name);
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(count, list.GetCount());
    return forward;
}

TEST(ObList, InsertAfterWithoutPredecessorInsertsAtTheHead)
{
    CGObList list;
    auto* a = new CNamedRec("a");
    auto* b = new CNamedRec("b");
    list.InsertAfter(a, nullptr);
    list.InsertAfter(b, list.GetTail());
    EXPECT_EQ(Names(list), "ab");
    list.InsertAfter(new CNamedRec("r"), nullptr);
    EXPECT_EQ(Names(list), "rab");
    list.InsertAfter(new CNamedRec("t"), list.GetTail());
    EXPECT_EQ(Names(list), "rabt");
    list.InsertAfter(new CNamedRec("m"), a);
    EXPECT_EQ(Names(list), "ramb"
                           "t");
    EXPECT_EQ(static_cast<CNamedRec*>(list.GetAt(2))->m_name, "m");
    EXPECT_EQ(list.GetAt(5), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
}

TEST(ObList, MovingARecordWithinAndBetweenLists)
{
    CGObList first;
    CGObList second;
    auto* a = new CNamedRec("a");
    auto* b = new CNamedRec("b");
    auto* c = new CNamedRec("c");
    first.InsertAfter(a);
    first.InsertAfter(b, a);
    first.InsertAfter(c, b);

    // Inserting a record that is in another list first takes it out of there, so it never has two
    // owners that would both delete it.
    second.InsertAfter(b);
    EXPECT_EQ(Names(first), "ac");
    EXPECT_EQ(Names(second), "b");
    EXPECT_EQ(b->GetParent(), &second);

    first.InsertAfter(a, c); // within the same list: from the head to the tail
    EXPECT_EQ(Names(first), "ca");
    EXPECT_EQ(first.GetTail(), a);

    // Unlinking the record first and then linking it behind its predecessor would fail here, as
    // that predecessor is the record just taken out.
    first.InsertAfter(c, c); // after itself: it stays where it is
    EXPECT_EQ(Names(first), "ca");
    first.InsertAfter(a, c); // after its own predecessor: the same
    EXPECT_EQ(Names(first), "ca");
}

TEST(ObList, RemoveRecUnlinksWithoutDeleting)
{
    int deleted = 0;
    CGObList list;
    auto* a = new CNamedRec("a", &deleted);
    auto* b = new CNamedRec("b", &deleted);
    auto* c = new CNamedRec("c", &deleted);
    list.InsertAfter(a);
    list.InsertAfter(b, a);
    list.InsertAfter(c, b);

    // Removal hands ownership back to the caller, which is why the test deletes the three records
    // itself at the end.
    list.RemoveRec(b);
    EXPECT_EQ(Names(list), "ac");
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(b->GetNext(), nullptr);
    EXPECT_EQ(b->GetPrev(), nullptr);
    list.RemoveRec(nullptr);
    list.RemoveRec(b); // no longer in the list: nothing changes
    EXPECT_EQ(list.GetCount(), 2);
    list.RemoveRec(a);
    list.RemoveRec(c);
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(deleted, 0);
    delete a;
    delete b;
    delete c;
    EXPECT_EQ(deleted, 3);
}

TEST(ObList, DeletingARecordRemovesItFromItsList)
{
    CGObList list;
    auto* a = new CNamedRec("a");
    auto* b = new CNamedRec("b");
    auto* c = new CNamedRec("c");
    list.InsertAfter(a);
    list.InsertAfter(b, a);
    list.InsertAfter(c, b);
    // The destructor unlinks the record, so its neighbours are joined and the list does not delete
    // it a second time.
    delete b;
    EXPECT_EQ(Names(list), "ac");
    delete c;
    EXPECT_EQ(Names(list), "a");
    EXPECT_EQ(list.GetTail(), a);
}

TEST(ObList, DeleteAllAndDestructionDeleteEveryRecord)
{
    int deleted = 0;
    {
        CGObList list;
        // On an empty list GetTail gives null, which means insertion at the head, so one call
        // serves for the first record and for appending the rest.
        for (const char* name : {"a", "b", "c"})
            list.InsertAfter(new CNamedRec(name, &deleted), list.GetTail());
        list.DeleteAll();
        EXPECT_EQ(deleted, 3);
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.GetHead(), nullptr);
        // The list can be used again after DeleteAll. These two records are left to its
        // destructor, which brings the count from 3 to 5.
        list.InsertAfter(new CNamedRec("d", &deleted));
        list.InsertAfter(new CNamedRec("e", &deleted));
    }
    EXPECT_EQ(deleted, 5);
}

TEST(ObList, DeleteWholeListsInAnyOrderLeavesTheListsEmptyAndUsable)
{
    int deleted = 0;
    CGObList first;
    CGObList second;
    std::vector<CGObListRec*> records;
    for (const char* name : {"a", "b", "c"}) {
        records.push_back(new CNamedRec(name, &deleted));
        first.InsertAfter(records.back(), first.GetTail());
    }
    records.push_back(new CNamedRec("x", &deleted));
    second.InsertAfter(records.back());
    records.push_back(new CNamedRec("loose", &deleted)); // in no list
    std::swap(records[0], records[3]);
    std::swap(records[1], records[2]); // x, c, b, a, loose
    // The array holds all the records of both lists, mixed, and one that has no list. Its pointers
    // dangle after the call, so only the counter and the lists are looked at.
    CGObList::DeleteWholeLists(records.data(), records.size());
    EXPECT_EQ(deleted, 5);
    EXPECT_EQ(Names(first), "");
    EXPECT_EQ(Names(second), "");
    first.InsertAfter(new CNamedRec("d", &deleted));
    EXPECT_EQ(Names(first), "d");
}

TEST(ObList, PushedForwardAndLinkedBackwardsTheListsAreAsInsertAfterMakesThem)
{
    // Records spread over three lists in one order, pushed forward into one set of lists and
    // inserted at the heads of another.
    const int lists[] = {0, 1, 0, 0, 2, 1, 0, 2, 2, 0};
    CGObList pushed[3], inserted[3];
    std::vector<CGObListRec*> order;
    for (int i = 0; i < int(std::size(lists)); ++i) {
        order.push_back(new CNamedRec(std::to_string(i).c_str()));
        // Until LinkBackwards has run, only the walk from the head may be relied on. Names also
        // walks backwards, so the forward check below has its own loop.
        pushed[lists[i]].PushHeadForward(order.back());
        inserted[lists[i]].InsertAfter(new CNamedRec(std::to_string(i).c_str()));
    }
    std::string forward;
    for (CGObListRec* rec = pushed[0].GetHead(); rec != nullptr; rec = rec->GetNext())
        forward += static_cast<CNamedRec*>(rec)->m_name;
    EXPECT_EQ(forward, "96320") << "walkable from the head at once";
    // One call completes all three lists, given every record in the order in which it was pushed.
    CGObList::LinkBackwards(order.data(), order.size());
    for (int l = 0; l < 3; ++l) {
        EXPECT_EQ(Names(pushed[l]), Names(inserted[l])) << "the back links and the tail too";
        EXPECT_EQ(pushed[l].GetCount(), inserted[l].GetCount());
    }
    // Complete lists: a record leaves one from the middle.
    delete pushed[0].GetAt(2);
    // Index 2 of "96320" is the record "3"; taking it out of the middle needs the links of both
    // neighbours.
    EXPECT_EQ(Names(pushed[0]), "9620");
}

TEST(StringList, LinesInOrder)
{
    CGStringList lines;
    lines.AddTail("first line");
    lines.AddTail("second=2");
    lines.InsertAfter(new CGStringListRec("zero"), nullptr);
    std::string all;
    for (CGStringListRec* line = lines.GetHead(); line; line = line->GetNext())
        all += std::string(line->GetPtr()) + "|";
    EXPECT_EQ(all, "zero|first line|second=2|");
    EXPECT_EQ(lines.GetTail()->GetLength(), 8);
    // Deleting the head makes the next record the head, so "first line" moves up.
    delete lines.GetHead();
    EXPECT_EQ(lines.GetCount(), 2);
    EXPECT_STREQ(*lines.GetHead(), "first line");
}

} // namespace
