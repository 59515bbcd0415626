// What the windows keep of a verdict: its state, the sets it needs, the
// first 20 files and how many there are, and "the same" exactly when
// nothing shown of it differs.
#include "games/audit_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/unicode.h"

namespace tovrelo {
namespace {

std::u16string File(std::size_t n) {
    return u"file" + platform::FromUtf8(std::to_string(n)) + u".bin";
}

AuditVerdict Incomplete(std::size_t problems) {
    AuditVerdict verdict;
    verdict.state = AuditState::kIncomplete;
    verdict.seen = true;
    for (std::size_t i = 0; i < problems; ++i) {
        verdict.problems.push_back({File(i), AuditFault::kWrongSize, u""});
    }
    return verdict;
}

TEST(AuditSummary, KeepsTheFirstTwentyFilesAndTheirCount) {
    struct Case {
        std::size_t problems;
        std::size_t listed;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{19, 19}, Case{20, 20}, Case{21, 20},
                          Case{25, 20}, Case{3000, 20}}) {
        const AuditSummary summary = SummariseVerdict(Incomplete(c.problems));
        EXPECT_EQ(summary.state, AuditState::kIncomplete) << c.problems;
        EXPECT_EQ(summary.problemCount, c.problems);
        const auto files = ListedFiles(summary);
        ASSERT_EQ(files.size(), c.listed) << c.problems;
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(files[i], File(i)) << c.problems;
        }
    }
}

TEST(AuditSummary, KeepsAnEmptyNameAsAFileOfItsOwn) {
    AuditVerdict verdict = Incomplete(0);
    verdict.problems = {{u"", AuditFault::kMissing, u""}, {u"b.bin", AuditFault::kMissing, u""}};
    const AuditSummary summary = SummariseVerdict(verdict);
    const auto files = ListedFiles(summary);  // views into the summary
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], u"");
    EXPECT_EQ(files[1], u"b.bin");
}

TEST(AuditSummary, KeepsTheSetsNeeded) {
    AuditVerdict verdict;
    verdict.state = AuditState::kNeeds;
    verdict.problems = {{u"sp-s2.sp1", AuditFault::kMissing, u"neogeo"},
                        {u"000-lo.lo", AuditFault::kMissing, u"neogeo"}};
    verdict.neededSets = {u"neogeo"};
    const AuditSummary summary = SummariseVerdict(verdict);
    EXPECT_EQ(summary.state, AuditState::kNeeds);
    EXPECT_EQ(summary.neededSets, std::vector<std::u16string>{u"neogeo"});
    EXPECT_EQ(summary.problemCount, 2u);
    EXPECT_EQ(SummariseVerdict(AuditVerdict{}), AuditSummary{});
}

// A verdict delivered again repaints nothing when it would look the same.
TEST(AuditSummary, IsTheSameExactlyWhenNothingShownDiffers) {
    const AuditSummary summary = SummariseVerdict(Incomplete(25));
    EXPECT_EQ(SummariseVerdict(Incomplete(25)), summary);

    AuditVerdict otherState = Incomplete(25);
    otherState.state = AuditState::kNeeds;
    AuditVerdict oneMore = Incomplete(26);
    AuditVerdict renamed = Incomplete(25);
    renamed.problems[19].file = u"other.bin";
    AuditVerdict needing = Incomplete(25);
    needing.neededSets = {u"neogeo"};
    for (const AuditVerdict* changed : {&otherState, &oneMore, &renamed, &needing}) {
        EXPECT_NE(SummariseVerdict(*changed), summary);
    }

    // Past the twentieth file, and the kind of fault, are never shown.
    AuditVerdict unseen = Incomplete(25);
    unseen.problems[20].file = u"other.bin";
    unseen.problems[0].fault = AuditFault::kWrongCrc;
    EXPECT_EQ(SummariseVerdict(unseen), summary);
}

}  // namespace
}  // namespace tovrelo
