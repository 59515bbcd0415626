#pragma once
// Result records: the small empty elements a document leaves in its result
// text to tell what a parse, load or save met, e.g.
// <read encoding="UTF-8" length="1520"/><utf8_detection/>

#include <optional>
#include <string>
#include <string_view>

namespace tovrelo {

// Option bits of AddResultRecord. Where several bits name the same attribute
// slot, the first in the order value: type, encoding, msg; number1: n, count,
// length wins.
inline constexpr unsigned kRecordNumberAsCount = 0x01;    // number1 in "count"
inline constexpr unsigned kRecordValueAsType = 0x02;      // value in "type"
inline constexpr unsigned kRecordNumberAsN = 0x04;        // number1 in "n"
inline constexpr unsigned kRecordValueAsEncoding = 0x08;  // value in "encoding"
inline constexpr unsigned kRecordNumberAsLength = 0x10;   // number1 in "length"
// Adds no record: sets the attributes on the first record with this name.
inline constexpr unsigned kRecordUpdateExisting = 0x20;
inline constexpr unsigned kRecordValueAsMsg = 0x40;  // value in "msg"

// The limit beyond which records are dropped, so that a badly broken input
// cannot make the result text grow without bound.
inline constexpr std::size_t kResultTextLimit = 1000;

// Appends record <recordName .../> to resultText (or updates an existing one
// with kRecordUpdateExisting). The value goes in "tagname" unless an option
// names another attribute, and only when given; number1 goes in "offset"
// unless an option names another attribute or it is -1; number2 goes in
// "offset2" unless it is -1. Does nothing once resultText holds
// kResultTextLimit units or more.
void AddResultRecord(std::u16string& resultText, std::u16string_view recordName,
                     std::optional<std::u16string_view> value, unsigned options,
                     long long number1 = -1, long long number2 = -1);

}  // namespace tovrelo
