#include "world/cregionlabel.h"
#include "world/cregionrectsindex.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

// Pairs of regions with the same rectangle, each pair under a key of its own (odd, as keys are)
// chosen so that many pairs share a home slot: one family in the middle of the table, one at its
// last slot, whose run wraps round into that of a family at its first.
struct CPairs
{
    static constexpr int PAIRS = 120;
    std::vector<std::unique_ptr<CRegionLabel>> regions; // pair p: p and p + PAIRS
    std::vector<uint64_t> keys;

    CPairs()
    {
        for (int copy = 0; copy < 2; ++copy) {
            for (int p = 0; p < PAIRS; ++p) {
                regions.push_back(std::make_unique<CRegionLabel>(REGTYPE_AREA, "Pair"));
                regions.back()->AddRect(CGRect(p * 10, 0, p * 10 + 5, 5));
            }
        }
        for (int p = 0; p < PAIRS; ++p) {
            uint64_t home = p % 3 == 0 ? 0x80 : p % 3 == 1 ? 0x3FF : 0;
            keys.push_back((home | uint64_t(p / 3) << 10) << 1 | 1);
        }
    }
};

} // namespace

TEST(RegionRectsIndex, EntriesStayFoundThroughAddsAndRemovalsInCrowdedSlots)
{
    CPairs pairs;
    CRegionRectsIndex index;
    std::set<int> held; // region numbers, as a plain model
    std::mt19937 random(15);
    for (int step = 0; step < 4000; ++step) {
        int region = int(random() % (2 * CPairs::PAIRS));
        uint64_t key = pairs.keys[size_t(region % CPairs::PAIRS)];
        if (held.contains(region)) {
            index.Remove(pairs.regions[size_t(region)].get(), key);
            held.erase(region);
        } else {
            index.Add(pairs.regions[size_t(region)].get(), key);
            held.insert(region);
        }
        if (step % 97 != 0 && step < 3900)
            continue;
        for (int r = 0; r < 2 * CPairs::PAIRS; ++r) {
            int twin = r < CPairs::PAIRS ? r + CPairs::PAIRS : r - CPairs::PAIRS;
            const CRegionBase* expected = held.contains(twin) ? pairs.regions[size_t(twin)].get() : nullptr;
            ASSERT_EQ(index.FindTwin(*pairs.regions[size_t(r)], pairs.keys[size_t(r % CPairs::PAIRS)]), expected)
                << "region " << r << " at step " << step;
        }
    }
    // A region not held under the key is left alone; a cleared index holds nothing.
    index.Remove(pairs.regions[0].get(), pairs.keys[1]);
    index.Clear();
    for (int r = 0; r < CPairs::PAIRS; ++r)
        EXPECT_EQ(index.FindTwin(*pairs.regions[size_t(r)], pairs.keys[size_t(r)]), nullptr);
    index.Add(pairs.regions[0].get(), pairs.keys[0]);
    EXPECT_EQ(index.FindTwin(*pairs.regions[CPairs::PAIRS], pairs.keys[0]), pairs.regions[0].get());
}
