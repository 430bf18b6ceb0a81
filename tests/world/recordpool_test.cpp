#include "world/cchar.h"
#include "world/citem.h"
#include "world/crecordpool.h"
#include "world/cregionlabel.h"
#include "world/cteleport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TM_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TM_TEST_ASAN 1
#endif
#endif

#ifdef TM_TEST_ASAN
// Records come from a pool in ordinary builds; the sanitizer must still see a use of a freed one.
TEST(RecordPoolDeathTest, AUseOfAFreedRecordIsCaughtBySanitizer)
{
    EXPECT_DEATH(
        {
            auto* teleport = new CTeleport(CPointMap(CPointBase(5, 5)));
            delete teleport;
            // A plain load of its first byte: nothing but the sanitizer's shadow can object to it.
            volatile char first = *reinterpret_cast<volatile char*>(teleport);
            (void)first;
        },
        "heap-use-after-free");
}
#endif

// The pool hands out slots at multiples of 8 bytes.
static_assert(alignof(CTeleport) <= 8 && alignof(CRegionLabel) <= 8 && alignof(CItem) <= 8 &&
              alignof(CChar) <= 8);

TEST(RecordPool, RecordsOfEverySizeGetSlotsOfTheirOwn)
{
    // Slots of records of neighbouring sizes neither overlap nor share their bytes.
    std::vector<std::pair<unsigned char*, size_t>> records;
    for (size_t size : {1, 7, 8, 9, 88, 96, 100, 1024, 1025, 5000}) {
        for (int i = 0; i < 3; ++i) {
            auto* bytes = static_cast<unsigned char*>(CRecordPool::Allocate(size));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(bytes) % 8, 0u) << size;
            std::memset(bytes, int(records.size()), size);
            records.emplace_back(bytes, size);
        }
    }
    for (size_t r = 0; r < records.size(); ++r) {
        for (size_t i = 0; i < records[r].second; ++i)
            ASSERT_EQ(records[r].first[i], static_cast<unsigned char>(r)) << records[r].second;
        CRecordPool::Free(records[r].first, records[r].second);
    }
    CRecordPool::Trim();
}
