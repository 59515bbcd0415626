#include "platform/unicode.h"

#include <gtest/gtest.h>

namespace tovrelo::platform {
namespace {

struct Utf8Case {
    std::string bytes;
    std::u16string text;
};

TEST(Unicode, ValidUtf8RoundTrips) {
    const Utf8Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"A\xE2\x82\xAC", u"A\u20AC"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FromUtf8(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(ToUtf8(c.text), c.bytes) << c.bytes;
    }
}

TEST(Unicode, InvalidBytesBecomeReplacementCharacters) {
    const Utf8Case cases[] = {
        {"a\xE9z", u"a\uFFFDz"},                  // Latin-1 byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xE2\x82", u"\uFFFD\uFFFD"},            // cut short
        {"\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FromUtf8(c.bytes), c.text);
    }
}

TEST(Unicode, LoneSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(ToUtf8(u"x\xDC00"), "x\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tovrelo::platform
