/*
 * Checks the project's array templates, from plain values through unowned pointers to owned
 * objects kept in sorted order. Objects that count their own deletion make ownership visible: a
 * test reads the counter after each operation to see what the array released. The sorted array
 * finds its place by a binary search through a virtual key comparison, which the test classes
 * override to supply keys and to record the probes.
 */
#include "foundation/cgobarray.h"
#include "foundation/cgobsortarray.h"
#include "foundation/cgptrtypearray.h"
#include "foundation/cgrect.h"
#include "foundation/cgtypedarray.h"
#include "foundation/cmemdynamic.h"
#include "foundation/textutil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// An object that counts its deletions, so tests see what an owning array releases.
class CTracked : public CMemDynamic
{
public:
    // The counter is not owned and must outlive the object. Tests therefore declare it before the
    // array, so it still exists when the array's destructor deletes the elements.
    CTracked(int key, int* deleted) : m_key(key), m_deleted(deleted) {}
    ~CTracked() override { ++*m_deleted; }
    int m_key;

private:
    int* m_deleted;
};

class CTrackedSortArray : public CGObSortArray<CTracked*, int>
{
public:
    // Negative means that the key belongs before the element, zero that they are equal, positive
    // that it belongs after. The subtraction cannot overflow with the keys used here, which run
    // from 0 to 199999.
    int KeyCompare(int key, CTracked* element) const override { return key - element->m_key; }
    std::vector<int> probes; // keys of the elements compared, in order
};

// Records the elements a search probes.
class CProbingSortArray : public CTrackedSortArray
{
public:
    int KeyCompare(int key, CTracked* element) const override
    {
        // The comparison is const, so the cast is needed to record the probe. That is defined only
        // as long as the array object itself is not declared const.
        const_cast<CProbingSortArray*>(this)->probes.push_back(element->m_key);
        return CTrackedSortArray::KeyCompare(key, element);
    }
};

std::vector<int> Keys(const CTrackedSortArray& array)
{
    std::vector<int> keys;
    for (CTracked* element : array)
        keys.push_back(element->m_key);
    return keys;
}

TEST(TypedArray, AddInsertRemoveKeepOrder)
{
    CGTypedArray<int> values;
    EXPECT_EQ(values.Add(10), 0);
    EXPECT_EQ(values.Add(30), 1);
    // The array goes from 10, 30 to 10, 20, 30, and the insertion at 0 then puts 5 in front.
    // RemoveAt(2) below takes out the 20.
    values.InsertAt(1, 20);
    values.InsertAt(0, 5);
    ASSERT_EQ(values.GetCount(), 4);
    EXPECT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{5, 10, 20, 30}));
    values.RemoveAt(2);
    values.SetAt(0, 7);
    EXPECT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{7, 10, 30}));
    values.RemoveAll();
    EXPECT_EQ(values.GetCount(), 0);
}

TEST(TypedArray, InsertPastTheEndGrowsWithEmptyElements)
{
    CGPtrTypeArray<int*> pointers;
    int a = 1, b = 2, x = 3;
    pointers.Add(&a);
    pointers.Add(&b);
    // Inserting at 5 into two elements gives a count of 5 + 1 = 6, and slots 2 to 4 are filled
    // with null.
    pointers.InsertAt(5, &x);
    ASSERT_EQ(pointers.GetCount(), 6);
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(pointers[i], nullptr);
    EXPECT_EQ(pointers[5], &x);

    CGTypedArray<CGRect> rects;
    rects.InsertAt(2, CGRect(1, 2, 3, 4));
    ASSERT_EQ(rects.GetCount(), 3);
    EXPECT_EQ(rects[0], CGRect());
    EXPECT_EQ(rects[2], CGRect(1, 2, 3, 4));
}

TEST(TypedArray, GrowingAgainAfterShrinkingGivesEmptyElements)
{
    CGTypedArray<CGRect> rects;
    rects.Add(CGRect(1, 1, 2, 2));
    rects.Add(CGRect(3, 3, 4, 4));
    rects.SetCount(1);
    // Slot 1 held (3,3,4,4) before the array shrank. Growing must clear it, or the old value would
    // show up again.
    rects.SetCount(2);
    EXPECT_EQ(rects[0], CGRect(1, 1, 2, 2));
    EXPECT_EQ(rects[1], CGRect());
}

TEST(TypedArray, AnElementOfTheArrayItselfCanBeAddedOrInserted)
{
    // Growth moves the storage and insertion moves the elements: the argument must survive both.
    CGTypedArray<CGString> names;
    // A standard vector gets the same operations and serves as the model to compare with.
    std::vector<std::string> expected;
    auto add = [&](int from) {
        expected.push_back(expected[static_cast<size_t>(from)]);
        names.Add(names[from]);
    };
    auto insert = [&](int at, int from) {
        // The model copies the text first, because the resize below may move the vector's storage
        // and leave a reference into it dangling.
        std::string copy = expected[static_cast<size_t>(from)];
        if (static_cast<size_t>(at) > expected.size())
            expected.resize(static_cast<size_t>(at));
        expected.insert(expected.begin() + at, copy);
        names.InsertAt(at, names[from]);
    };
    names.Add("a");
    names.Add("b");
    expected = {"a", "b"};
    // Forty more elements make 42, so the storage has to grow while the argument still refers into
    // it.
    for (int i = 0; i < 40; ++i)
        add(i % 2);
    // The first insertion puts a copy of element 0 before itself, and the second takes an element
    // behind the insertion point, which the shift moves. With 44 elements by then, the third lands
    // at 50, leaves 44 to 49 empty and makes the count 51.
    insert(0, 0);
    insert(3, 4);
    insert(50, 1);

    ASSERT_EQ(names.GetCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < names.GetCount(); ++i)
        EXPECT_EQ(names[i].Str(), expected[static_cast<size_t>(i)]) << i;
}

TEST(PtrTypeArray, FindAndRemoveByPointerWithoutDeleting)
{
    int a = 1, b = 2, c = 3;
    CGPtrTypeArray<int*> pointers;
    pointers.Add(&a);
    pointers.Add(&b);
    pointers.Add(&b);
    EXPECT_EQ(pointers.FindPtr(&b), 1);
    EXPECT_EQ(pointers.FindPtr(&c), -1);
    // Only the first of the two equal pointers goes; the second moves down to index 1. The
    // pointers refer to local variables, so an array that deleted them would corrupt the program.
    EXPECT_TRUE(pointers.RemovePtr(&b));
    EXPECT_EQ(pointers.GetCount(), 2);
    EXPECT_EQ(pointers[1], &b);
    EXPECT_FALSE(pointers.RemovePtr(&c));
    EXPECT_EQ(b, 2);
}

TEST(ObArray, ReleasingDeletesButShrinkingDoesNot)
{
    int deleted = 0;
    CGObArray<CTracked*> objects;
    std::vector<CTracked*> made;
    for (int i = 0; i < 5; ++i) {
        made.push_back(new CTracked(i, &deleted));
        objects.Add(made.back());
    }

    objects.SetCount(3); // drops the last two without deleting them
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(objects.GetCount(), 3);
    // The two dropped objects belong to the test now and have to be deleted here. The counter is
    // then reset, so later checks count only what the array does.
    delete made[3];
    delete made[4];
    deleted = 0;

    objects.RemoveAt(0);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(objects[0], made[1]);

    // Replacing an element deletes the one that was in the slot, here the object with key 1.
    objects.SetAt(0, new CTracked(9, &deleted));
    EXPECT_EQ(deleted, 2);
    objects.SetAt(0, objects[0]); // storing the same object again keeps it alive
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(objects[0]->m_key, 9);

    // Detaching takes the object out of the array and hands its ownership to the caller, so the
    // counter does not move until the test deletes it.
    CTracked* detached = objects.DetachAt(1);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(objects.GetCount(), 1);
    delete detached;
    deleted = 0;

    // A count of 0 releases the remaining object, unlike the shrink to 3 above, which deleted
    // nothing.
    objects.SetCount(0);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(objects.GetCount(), 0);
}

TEST(ObArray, DestructionDeletesEveryObject)
{
    int deleted = 0;
    {
        CGObArray<CTracked*> objects;
        for (int i = 0; i < 4; ++i)
            objects.Add(new CTracked(i, &deleted));
        // The four objects fill slots 0 to 3, and slots 4 and 5 are null. Destruction has to pass
        // over the nulls, which leaves 4 + 1 = 5 deletions.
        objects.InsertAt(6, new CTracked(6, &deleted)); // null slots in between
    }
    EXPECT_EQ(deleted, 5);
}

TEST(ObArray, EmptyingWhileKeepingTheStorageDeletesEveryObjectAndTakesNewOnes)
{
    int deleted = 0;
    CGObArray<CTracked*> objects;
    objects.RemoveAllKeepStorage(); // nothing to release yet
    for (int i = 0; i < 20; ++i)
        objects.Add(new CTracked(i, &deleted));
    // Remembered only to compare addresses after the refill; its elements must not be read once
    // the objects are deleted.
    const CTracked* const* storage = objects.GetData();
    objects.RemoveAllKeepStorage();
    EXPECT_EQ(deleted, 20);
    EXPECT_EQ(objects.GetCount(), 0);

    auto* again = new CTracked(7, &deleted);
    objects.Add(again);
    ASSERT_EQ(objects.GetCount(), 1);
    EXPECT_EQ(objects[0], again);
    EXPECT_EQ(objects.GetData(), storage) << "the storage is used again";
    objects.RemoveAll();
    EXPECT_EQ(deleted, 21);
}

TEST(SortArray, NearestSearchDrivesInsertion)
{
    int deleted = 0;
    // index and compareSign are what FindNearest gives for the key, and insertedAt is what
    // InsertSorted then returns, -1 when an equal key was replaced.
    struct Case
    {
        int key;
        std::vector<int> probes;
        int index;
        int compareSign;
        int insertedAt;
    };
    // The array holds 10, 20, 30, and the search starts in the middle. Key 25 lies above 20 and
    // below 30, so it ends at index 2 with a negative sign and goes in before it, at 2. Key 35
    // ends at the same index with a positive sign and goes in after it, at 3. Key 20 is hit by the
    // first probe.
    const Case cases[] = {
        {25, {20, 30}, 2, -1, 2}, {35, {20, 30}, 2, 1, 3}, {5, {20, 10}, 0, -1, 0},
        {15, {20, 10}, 0, 1, 1},  {20, {20}, 1, 0, -1},
    };
    for (const Case& c : cases) {
        CProbingSortArray array;
        for (int key : {10, 20, 30})
            array.InsertSorted(new CTracked(key, &deleted), key);
        // Building the array searched it as well, so those probes are dropped first.
        array.probes.clear();
        int compare = 99;
        EXPECT_EQ(array.FindNearest(c.key, compare), c.index) << c.key;
        // Only the sign matters: key 25 against 30 gives -5, which this turns into -1.
        EXPECT_EQ((compare > 0) - (compare < 0), c.compareSign) << c.key;
        EXPECT_EQ(array.probes, c.probes) << c.key;
        EXPECT_EQ(array.InsertSorted(new CTracked(c.key, &deleted), c.key), c.insertedAt) << c.key;
    }
}

TEST(SortArray, EmptyArray)
{
    int deleted = 0;
    CTrackedSortArray array;
    int compare = 0;
    // An empty array answers index 0 with -1, meaning before slot 0, so an insertion that follows
    // the nearest search needs no special case.
    EXPECT_EQ(array.FindNearest(42, compare), 0);
    EXPECT_EQ(compare, -1);
    EXPECT_EQ(array.FindExact(42), -1);
    EXPECT_EQ(array.InsertSorted(new CTracked(42, &deleted), 42), 0);
    // Removing a key that is not there changes nothing.
    array.RemoveKeyed(41);
    EXPECT_EQ(array.GetCount(), 1);
    array.RemoveKeyed(42);
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(deleted, 1);
}

TEST(SortArray, AnEqualKeyReplacesTheOldElement)
{
    int deleted = 0;
    CTrackedSortArray array;
    for (int key : {30, 10, 20})
        array.InsertSorted(new CTracked(key, &deleted), key);
    auto* replacement = new CTracked(20, &deleted);
    EXPECT_EQ(array.InsertSorted(replacement, 20), -1);
    // The old object with key 20 is deleted and the new one takes its slot, so the count stays at
    // 3.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(array.GetCount(), 3);
    EXPECT_EQ(array[1], replacement);
    EXPECT_EQ(array.FindExact(20), 1);
}

TEST(SortArray, RandomInsertionsStaySortedAndUnique)
{
    int deleted = 0;
    CTrackedSortArray array;
    unsigned seed = 12345;
    int inserted = 0;
    for (int i = 0; i < 2000; ++i) {
        // A fixed seed gives the same sequence on each run, and unsigned arithmetic wraps by
        // definition.
        seed = seed * 1103515245u + 12345u;
        // Only 500 different keys are possible, so at least 1500 of the 2000 insertions replace an
        // element.
        int key = static_cast<int>((seed >> 16) % 500);
        ++inserted;
        array.InsertSorted(new CTracked(key, &deleted), key);
    }
    std::vector<int> keys = Keys(array);
    for (size_t i = 1; i < keys.size(); ++i)
        ASSERT_LT(keys[i - 1], keys[i]);
    // Each object made is either still in the array or was deleted when its key came again, so the
    // difference must equal the count.
    EXPECT_EQ(inserted - deleted, array.GetCount());
}

// Keyed by text, compared as whole words without regard to case, as definitions are.
class CNameArray : public CGObSortArray<CGString*, const char*>
{
public:
    int KeyCompare(const char* key, CGString* element) const override { return CompareNoCase(key, *element); }
};

TEST(SortArray, TextKeys)
{
    CNameArray names;
    for (const char* name : {"Zeta", "alpha", "Beta"})
        names.InsertSorted(new CGString(name), name);
    // The order is alpha, Beta, Zeta. A comparison that minded case would put alpha last, as
    // capitals come before small letters.
    EXPECT_EQ(names.FindExact("ALPHA"), 0);
    EXPECT_EQ(names.FindExact("beta"), 1);
    EXPECT_EQ(names.FindExact("gamma"), -1);
    EXPECT_EQ(names.InsertSorted(new CGString("BETA"), "BETA"), -1);
    // The slot holds the new spelling, so the object itself was exchanged although the keys count
    // as equal.
    EXPECT_STREQ(*names[1], "BETA");
}

TEST(SortArray, AppendingManyElementsIsNotQuadratic)
{
    // 200000 appends with exact-size reallocation would copy about 2e10 pointers.
    int deleted = 0;
    auto start = std::chrono::steady_clock::now();
    {
        CTrackedSortArray array;
        // Rising keys put each new element at the end, so the time goes into searching and
        // growing, not into shifting elements.
        for (int key = 0; key < 200000; ++key)
            array.InsertSorted(new CTracked(key, &deleted), key);
        EXPECT_EQ(array.GetCount(), 200000);
    }
    // Measured after the inner block has ended, so the limit also covers deleting the 200000
    // objects.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0);
    EXPECT_EQ(deleted, 200000);
}

} // namespace
