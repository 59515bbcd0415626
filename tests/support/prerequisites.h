#pragma once
// Tests that need something outside the build (MinGW binutils, Debian's MAME,
// a generated locale) skip on a developer's machine where it is missing. Under
// continuous integration (CI=true) the same absence fails the test, so that a
// broken set-up cannot pass by skipping.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace tovrelo::test {

inline bool PrerequisitesRequired() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace tovrelo::test

// Ends the current test function: a skip, or a failure when CI=true. message
// is streamed, e.g. TOVRELO_MISSING_PREREQUISITE(path << " is not installed").
#define TOVRELO_MISSING_PREREQUISITE(message)                                   \
    do {                                                                        \
        if (::tovrelo::test::PrerequisitesRequired()) {                         \
            GTEST_FAIL() << message << " (CI=true: a prerequisite is missing)"; \
        }                                                                       \
        GTEST_SKIP() << message;                                                \
    } while (false)
