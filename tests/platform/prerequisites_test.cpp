/*
 * Checks TOVRELO_MISSING_PREREQUISITE. Its streamed message must be kept, and it must skip when CI
 * is unset, "false" or "1", but fail fatally when CI is "true". Outcome sets CI, intercepts the
 * single result the macro reports, and returns its type.
 */
#include "support/prerequisites.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/scoped_variable.h"

namespace tovrelo {
namespace {

void MissTheTool() {
    TOVRELO_MISSING_PREREQUISITE("the tool " << 42 << " is missing");
}

// What a test that misses a prerequisite reports, under the given CI value.
::testing::TestPartResult::Type Outcome(const char* ci) {
    test::ScopedVariable variable("CI", ci);
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // Intercepting the result keeps this skip or failure from counting against the test that
        // calls Outcome.
        MissTheTool();
    }
    EXPECT_EQ(results.size(), 1);
    EXPECT_NE(std::string(results.GetTestPartResult(0).message()).find("the tool 42 is missing"),
              std::string::npos);
    return results.GetTestPartResult(0).type();
}

TEST(MissingPrerequisite, SkipsOutsideCiAndFailsWhenCiIsTrue) {
    EXPECT_EQ(Outcome(nullptr), ::testing::TestPartResult::kSkip);
    EXPECT_EQ(Outcome("false"), ::testing::TestPartResult::kSkip);
    EXPECT_EQ(Outcome("1"), ::testing::TestPartResult::kSkip);
    EXPECT_EQ(Outcome("true"), ::testing::TestPartResult::kFatalFailure);
}

}  // namespace
}  // namespace tovrelo
