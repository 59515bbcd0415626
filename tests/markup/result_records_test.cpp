/*
 * Tests AddResultRecord, which appends an empty markup record to a result string, or updates one
 * already there. The record's attributes are chosen by an options word from an optional value and
 * up to two numbers. The parameterized cases pair each options value with the exact markup it must
 * produce from the starting string. A separate test checks that nothing more is appended once the
 * result has grown past a size limit.
 */
#include "markup/result_records.h"

#include <gtest/gtest.h>

#include <string>

namespace tovrelo {
namespace {

struct RecordCase {
    const char16_t* before;
    const char16_t* name;
    // A number of -1 is not always left out; the case writing length="-1" shows it can still be
    // written.
    const char16_t* value;  // nullptr: no value
    unsigned options;
    long long number1;
    long long number2;
    const char16_t* after;
};

class AddResultRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(AddResultRecordTest, WritesAttributesByOption) {
    const RecordCase& c = GetParam();
    std::u16string result = c.before;
    // nullptr gives no value attribute at all, while an empty string still writes tagname="".
    std::optional<std::u16string_view> value;
    if (c.value != nullptr) {
        value = c.value;
    }
    AddResultRecord(result, c.name, value, c.options, c.number1, c.number2);
    EXPECT_EQ(result, std::u16string(c.after));
}

// Values are escaped for all five of < " & ' >. When a record of that name already exists, only
// the first one is updated, with the attribute replaced or appended. With no such record nothing
// is added, as the last case leaves <a/> unchanged.
INSTANTIATE_TEST_SUITE_P(
    Options, AddResultRecordTest,
    ::testing::Values(
        RecordCase{u"", u"bom", nullptr, 0, -1, -1, u"<bom/>"},
        RecordCase{u"", u"lone_end_tag", u"b", 0, 3, -1,
                   u"<lone_end_tag tagname=\"b\" offset=\"3\"/>"},
        RecordCase{u"", u"unended_start_tag", u"b", 0, 3, 7,
                   u"<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"7\"/>"},
        RecordCase{u"", u"u", u"t", 0x02, 0, -1, u"<u type=\"t\" offset=\"0\"/>"},
        RecordCase{u"", u"read", u"UTF-8", 0x18, 1520, -1,
                   u"<read encoding=\"UTF-8\" length=\"1520\"/>"},
        RecordCase{u"", u"file_error", u"No such file", 0x44, 2, -1,
                   u"<file_error msg=\"No such file\" n=\"2\"/>"},
        RecordCase{u"", u"nulls_removed", nullptr, 0x01, 3, -1, u"<nulls_removed count=\"3\"/>"},
        RecordCase{u"", u"r", nullptr, 0x10, -1, -1, u"<r length=\"-1\"/>"},
        RecordCase{u"", u"r", u"v", 0x4A, 1, -1, u"<r type=\"v\" offset=\"1\"/>"},
        RecordCase{u"", u"r", u"v", 0x48, 1, -1, u"<r encoding=\"v\" offset=\"1\"/>"},
        RecordCase{u"", u"r", nullptr, 0x15, 1, -1, u"<r n=\"1\"/>"},
        RecordCase{u"", u"r", nullptr, 0x11, 1, -1, u"<r count=\"1\"/>"},
        RecordCase{u"", u"r", u"<\"&'>", 0, -1, -1, u"<r tagname=\"&lt;&quot;&amp;&apos;&gt;\"/>"},
        RecordCase{u"<a/>", u"b", u"", 0, -1, -1, u"<a/><b tagname=\"\"/>"},
        // Updating: found records get attributes replaced or added.
        RecordCase{u"<read encoding=\"\" length=\"12\"/><utf8_detection/>", u"read", u"UTF-8", 0x28,
                   -1, -1, u"<read encoding=\"UTF-8\" length=\"12\"/><utf8_detection/>"},
        RecordCase{u"<a/><read length=\"12\"/><read/>", u"read", u"UTF-8", 0x28, -1, -1,
                   u"<a/><read length=\"12\" encoding=\"UTF-8\"/><read/>"},
        RecordCase{u"<a/>", u"read", u"UTF-8", 0x28, -1, -1, u"<a/>"}));

TEST(AddResultRecordTest, StopsAtTheLimit) {
    std::u16string result(999, u'x');
    // At 999 units the 6-unit <bom/> still goes in. At 1005 the second call must leave the string
    // exactly as it was.
    AddResultRecord(result, u"bom", std::nullopt, 0);
    EXPECT_EQ(result.size(), 999u + 6u);
    const std::u16string full = result;
    AddResultRecord(result, u"bom", std::nullopt, 0);
    EXPECT_EQ(result, full);
}

}  // namespace
}  // namespace tovrelo
