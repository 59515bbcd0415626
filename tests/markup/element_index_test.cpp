/*
 * Checks how ElementIndex holds its records in segments of kSegmentSize records: growth by
 * GrowStep and Reserve, moving, and Release. Growing must never move records that are already
 * stored, so pointers taken earlier stay valid. It also pins the bit widths of the two tag lengths
 * in ElementRecord.
 */
#include "markup/element_index.h"

#include <gtest/gtest.h>

namespace tovrelo {
namespace {

constexpr int kSegment = ElementIndex::kSegmentSize;

TEST(ElementIndexTest, GrowsWithinTheLastSegment) {
    ElementIndex index;
    EXPECT_EQ(index.Capacity(), 0);
    index.GrowStep(8);
    EXPECT_EQ(index.Capacity(), 8);
    index[7].start = 77;
    index.GrowStep(12);
    EXPECT_EQ(index.Capacity(), 12);
    EXPECT_EQ(index[7].start, 77);
    index.GrowStep(4);  // never shrinks
    EXPECT_EQ(index.Capacity(), 12);
}

// From empty, a request for five segments gives just one. From kSegment + 10, a request for ten
// segments stops at 3 * kSegment.
TEST(ElementIndexTest, OneStepAddsAtMostOneSegment) {
    ElementIndex index;
    index.GrowStep(5 * kSegment);
    EXPECT_EQ(index.Capacity(), kSegment);
    index.GrowStep(kSegment + 10);
    EXPECT_EQ(index.Capacity(), kSegment + 10);
    index.GrowStep(10 * kSegment);
    EXPECT_EQ(index.Capacity(), 3 * kSegment);
}

// Unlike GrowStep, Reserve reaches the exact count asked for. Records in full segments keep both
// their addresses and their contents.
TEST(ElementIndexTest, FullSegmentsNeverMove) {
    ElementIndex index;
    index.Reserve(2 * kSegment + 1);  // two full segments and one record
    ElementRecord* first = &index[0];
    ElementRecord* firstOfSecond = &index[kSegment];
    first->start = 1;
    index.Reserve(40 * kSegment + 3);
    EXPECT_EQ(index.Capacity(), 40 * kSegment + 3);
    EXPECT_EQ(&index[0], first);
    EXPECT_EQ(&index[kSegment], firstOfSecond);
    EXPECT_EQ(index[0].start, 1);
    index[40 * kSegment + 2].start = 5;  // the last record is usable
    EXPECT_EQ(index[40 * kSegment + 2].start, 5);
}

// The moved-from index reports capacity 0, and after Release an index can be reserved again.
TEST(ElementIndexTest, ReleaseAndMove) {
    ElementIndex index;
    index.Reserve(100);
    index[99].length = 9;
    ElementIndex moved(std::move(index));
    EXPECT_EQ(moved.Capacity(), 100);
    EXPECT_EQ(moved[99].length, 9);
    EXPECT_EQ(index.Capacity(), 0);  // NOLINT(bugprone-use-after-move)
    moved.Release();
    EXPECT_EQ(moved.Capacity(), 0);
    moved.Reserve(8);
    EXPECT_EQ(moved.Capacity(), 8);
}

// 4194303 fills 22 bits and 1023 fills 10, so the two lengths together take one 32-bit word.
// noEndTag sits 8 bytes after length.
TEST(ElementRecordTest, TagLengthsShareOneWord) {
    ElementRecord record;
    record.startTagLength = kMaxStartTagLength;
    record.endTagLength = kMaxEndTagLength;
    EXPECT_EQ(record.startTagLength, 4194303u);
    EXPECT_EQ(record.endTagLength, 1023u);
    EXPECT_EQ(offsetof(ElementRecord, noEndTag) - offsetof(ElementRecord, length), 8u);
}

}  // namespace
}  // namespace tovrelo
