// For tests whose checks rest on permissions, which do not stop the superuser: as root such a test
// is skipped, and test.sh runs every test named "*Unprivileged*" again as an unprivileged user.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#define TM_SKIP_UNLESS_UNPRIVILEGED()                                                                        \
    do {                                                                                                     \
        if (::geteuid() == 0)                                                                                \
            GTEST_SKIP() << "permissions do not stop root: test.sh runs this as an unprivileged user";       \
    } while (false)
