#include "world/cteleport.h"

#include <gtest/gtest.h>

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
