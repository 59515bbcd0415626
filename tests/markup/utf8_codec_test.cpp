#include "markup/utf8_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tovrelo {
namespace {

using namespace std::string_view_literals;

TEST(IsPlausibleUtf8Test, AcceptsCompleteSequencesAndRefusesBrokenOnes) {
    const struct {
        std::string_view bytes;
        bool plausible;
    } cases[] = {
        {""sv, true},
        {"plain ascii"sv, true},
        {"caf\xC3\xA9"sv, true},
        {"\xE2\x82\xAC and \xF0\x9F\x98\x80"sv, true},
        {"a\xE9z"sv, false},            // Latin-1 e acute between letters
        {"abc\xE9"sv, false},           // sequence cut by the end
        {"\xE2\x82"sv, false},          // three-byte lead with one byte after it
        {"\xC3\0"sv, false},            // a zero is not a following byte
        {"\xF8\x80\x80\x80"sv, false},  // lead with 0x20, 0x10 and 0x08 set
        {"\xFF\x80\x80\x80"sv, false},
        {"\xC0\x80"sv, true},      // overlong forms are not checked
        {"\xED\xA0\x80"sv, true},  // nor surrogates
        {"\x9F\xBF"sv, true},      // a following byte in lead position leads by its bits
        {"\xBF\x80"sv, false},     // 0xBF has 0x20, 0x10 and 0x08 set
        {"\xA0"sv, false},
        {"ok\0\xE9"sv, true},  // the walk stops at a zero byte
        {"\0\xFF"sv, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPlausibleUtf8(c.bytes), c.plausible) << testing::PrintToString(c.bytes);
    }
}

TEST(DecodeUtf8Test, DecodesOneSequenceAndStopsWhereTheRulesSay) {
    const struct {
        std::string_view bytes;
        size_t start;
        long codePoint;
        size_t end;
    } cases[] = {
        {"A"sv, 0, 0x41, 1},
        {"ab\xC3\xA9"sv, 2, 0xE9, 4},
        {"\xE2\x82\xAC"sv, 0, 0x20AC, 3},
        {"\xF0\x9F\x98\x80!"sv, 0, 0x1F600, 4},
        {"\xC0\x80"sv, 0, 0, 2},           // overlong zero accepted
        {"\xED\xA0\x80"sv, 0, 0xD800, 3},  // surrogate accepted
        {"\x9F\xBF"sv, 0, 0x7FF, 2},       // 0x80-0xBF classified by its bits
        {"\xBF\x80"sv, 0, -1, 1},
        {"\xF8\x80"sv, 0, -1, 1},  // invalid lead consumed alone
        {"\xE2\x82"
         "A"sv,
         0, -1, 2},                // byte below 0x80 left unread
        {"\xE2\x82"sv, 0, -1, 2},  // end of input
        {"x"sv, 1, -1, 1},         // nothing left
    };
    for (const auto& c : cases) {
        size_t position = c.start;
        EXPECT_EQ(DecodeUtf8(c.bytes, position), c.codePoint) << testing::PrintToString(c.bytes);
        EXPECT_EQ(position, c.end) << testing::PrintToString(c.bytes);
    }
}

TEST(EncodeUtf8Test, WritesTheShortestFormAndDecodesBack) {
    const struct {
        char32_t codePoint;
        std::string_view bytes;
    } cases[] = {
        {0x41, "A"sv},
        {0xE9, "\xC3\xA9"sv},
        {0x7FF, "\xDF\xBF"sv},
        {0x800, "\xE0\xA0\x80"sv},
        {0xD800, "\xED\xA0\x80"sv},
        {0xFFFF, "\xEF\xBF\xBF"sv},
        {0x10000, "\xF0\x90\x80\x80"sv},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"sv},
    };
    for (const auto& c : cases) {
        char out[4] = {};
        const size_t length = EncodeUtf8(c.codePoint, out);
        EXPECT_EQ(std::string_view(out, length), c.bytes)
            << std::hex << static_cast<unsigned>(c.codePoint);
        size_t position = 0;
        EXPECT_EQ(DecodeUtf8(c.bytes, position), static_cast<long>(c.codePoint));
    }
}

TEST(SwapUnitBytesTest, ExchangesTheBytesOfEveryUnit) {
    std::u16string units = u"\x1234\x00FF\xFEFF";
    SwapUnitBytes(units);
    EXPECT_EQ(units, u"\x3412\xFF00\xFFFE");
    std::u16string empty;
    SwapUnitBytes(empty);
    EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace tovrelo
