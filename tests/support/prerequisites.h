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

// Skips, in the Windows build only, a test of something a Windows system does
// not have (Debian's MAME, a POSIX path form); the reason says what.
#ifdef _WIN32
#define TOVRELO_POSIX_ONLY(reason) GTEST_SKIP() << "not on Windows: " << reason
#else
#define TOVRELO_POSIX_ONLY(reason) \
    do {                           \
    } while (false)
#endif
