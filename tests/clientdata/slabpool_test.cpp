/*
 * Exercises two pools by writing marks into the memory they hand out and reading them back, so
 * slots that overlap or are handed out twice show up as a wrong byte or a repeated address. Slabs
 * are counted as slots are freed and Trim is called: a slab goes away at a Trim that finds it
 * empty ever since the one before. The tests also move slabs between pools, and end with a pool
 * that takes a size on each call and is given the same size again on Free.
 */
#include "clientdata/sizeclasspool.h"
#include "clientdata/slabpool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace {

TEST(SlabPoolTest, SlotsAreDistinctAndEmptySlabsGoBackAfterAWholeTrimPeriod)
{
    CSlabPool pool(376);
    std::vector<void*> slots;
    for (int i = 0; i < 10000; ++i) { // several slabs of 1 MiB
        void* slot = pool.Allocate();
        std::memset(slot, i & 0xFF, 376);
        slots.push_back(slot);
    }
    EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(*static_cast<unsigned char*>(slots[i]), i & 0xFF);
    int slabs = pool.GetSlabCount();
    // A slab of 1 MiB holds at most 1048576 / 376 = 2788 slots, so 10000 slots need at least four.
    EXPECT_GE(slabs, 4);

    for (void* slot : slots)
        pool.Free(slot);
    pool.Trim();
    EXPECT_EQ(pool.GetSlabCount(), slabs); // emptied in this period: kept
    void* again = pool.Allocate();         // served from a kept slab
    EXPECT_EQ(pool.GetSlabCount(), slabs);
    pool.Trim();
    EXPECT_EQ(pool.GetSlabCount(), 1); // the others stayed empty through a whole period
    pool.Free(again);
    // The slab was in use until now, so this Trim still keeps it and the next one lets it go.
    pool.Trim();
    pool.Trim();
    EXPECT_EQ(pool.GetSlabCount(), 0);
}

// Freed slots are handed out again, never one that is still in use, through rounds of frees and
// allocations in any order; the slots in use keep what was written into them.
TEST(SlabPoolTest, FreedSlotsComeBackAndLiveOnesAreNeverHandedOut)
{
    for (size_t size : {16, 376, 24576}) {
        CSlabPool pool(size);
        // Seeding with the slot size makes a failing run repeatable.
        std::mt19937 random{uint32_t(size)};
        std::vector<std::pair<unsigned char*, unsigned char>> live;
        std::set<void*> handedOut;
        for (int round = 0; round < 40; ++round) {
            for (int i = 0; i < 400; ++i) {
                auto* slot = static_cast<unsigned char*>(pool.Allocate());
                ASSERT_TRUE(handedOut.insert(slot).second) << size << " handed out twice";
                unsigned char mark = static_cast<unsigned char>(random());
                std::memset(slot, mark, size);
                live.emplace_back(slot, mark);
            }
            std::shuffle(live.begin(), live.end(), random);
            // The bound shrinks as slots are popped, so about a third of them go, not half: with
            // 400 live, the loop stops after 133, when 267 / 2 is 133 too.
            for (size_t i = 0; i < live.size() / 2; ++i) {
                handedOut.erase(live.back().first);
                pool.Free(live.back().first);
                live.pop_back();
            }
            for (const auto& [slot, mark] : live)
                ASSERT_TRUE(slot[0] == mark && slot[size - 1] == mark) << size << " round " << round;
        }
        for (const auto& entry : live)
            pool.Free(entry.first);
        pool.Trim();
        pool.Trim();
        EXPECT_EQ(pool.GetSlabCount(), 0) << size;
    }
}

// A pool filled on another thread hands its slabs over: their slots are freed through the pool
// that took them, and a pool that borrows fills the slabs its lender kept empty before new ones.
TEST(SlabPoolTest, SlabsLentAndTakenOverAreFilledAndFreedThroughTheirNewPool)
{
    for (bool hugePages : {false, true}) {
        CSlabPool shared(88, 8, hugePages);
        std::vector<void*> slots;
        for (int i = 0; i < 60000; ++i)
            slots.push_back(shared.Allocate());
        for (void* slot : slots)
            shared.Free(slot);
        const int kept = shared.GetSlabCount();
        ASSERT_GE(kept, 2);

        // Declared after the shared pool, so it is destroyed first, while its lender still exists.
        CSlabPool borrower(88, 8, hugePages);
        borrower.BorrowFrom(&shared);
        std::set<void*> lent(slots.begin(), slots.end());
        slots.clear();
        // These are more slots than the 60000 that filled the lender's slabs, so the borrower uses
        // up what it is lent and then has to add slabs of its own.
        for (int i = 0; i < 90000; ++i) {
            auto* slot = static_cast<unsigned char*>(borrower.Allocate());
            std::memset(slot, i & 0xFF, 88);
            slots.push_back(slot);
        }
        EXPECT_EQ(shared.GetSlabCount(), 0) << "every empty slab lent";
        EXPECT_GT(borrower.GetSlabCount(), kept);
        EXPECT_GT(std::count_if(slots.begin(), slots.end(), [&](void* s) { return lent.count(s) != 0; }), 50000);

        shared.Adopt(borrower);
        EXPECT_EQ(borrower.GetSlabCount(), 0);
        const int slabs = shared.GetSlabCount();
        std::set<void*> freed;
        for (size_t i = 0; i < slots.size(); i += 2) {
            shared.Free(slots[i]);
            freed.insert(slots[i]);
        }
        // Half of the 90000 slots are free by now, so 1000 requests must be met from them without
        // a new slab.
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(freed.count(shared.Allocate()), 1u) << "a slot freed comes back";
        EXPECT_EQ(shared.GetSlabCount(), slabs);
        for (size_t i = 1; i < slots.size(); i += 2)
            EXPECT_EQ(static_cast<unsigned char*>(slots[i])[87], i & 0xFF);
    }
}

TEST(SlabPoolTest, SizeClassesHoldWhatWasAskedFor)
{
    CSizeClassPool pool;
    const size_t sizes[] = {1, 7, 16, 17, 700, 2048, 2049, 100000};
    std::vector<std::pair<unsigned char*, size_t>> arrays;
    for (int round = 0; round < 50; ++round) {
        for (size_t size : sizes) {
            auto* data = static_cast<unsigned char*>(pool.Allocate(size));
            // The mark is the low byte of the size, 0 for 2048 and 1 for 2049, so arrays of these
            // neighbouring sizes would spoil each other's marks if they overlapped.
            std::memset(data, int(size & 0xFF), size);
            arrays.emplace_back(data, size);
        }
    }
    for (auto& [data, size] : arrays) {
        EXPECT_EQ(data[0], size & 0xFF);
        EXPECT_EQ(data[size - 1], size & 0xFF);
        pool.Free(data, size);
    }
    pool.Trim();
    pool.Trim();
}

} // namespace
