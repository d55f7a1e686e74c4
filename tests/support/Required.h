#pragma once
// A test that needs something of the machine (a font, a sound driver) skips where it is
// missing; where the machine is meant to have it (CI sets MB_REQUIRE_ALL=1) going without
// it is a failure, so a broken font or mixer cannot pass as a skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testsupport {

inline bool AllRequired() {
    const char* value = std::getenv("MB_REQUIRE_ALL");
    return value && std::string_view(value) == "1";
}

}  // namespace testsupport

// Ends the test (or its set-up) for want of `what`: a skip, or a failure under MB_REQUIRE_ALL=1.
#define MB_SKIP_UNLESS_REQUIRED(what)                                                     \
    do {                                                                                  \
        if (::testsupport::AllRequired()) GTEST_FAIL() << (what) << " (MB_REQUIRE_ALL=1)"; \
        GTEST_SKIP() << (what);                                                           \
    } while (0)
