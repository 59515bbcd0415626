/*
 * Tests two conversions between bytes and UTF-16: FromUtf8 and ToUtf8 turn each invalid byte and
 * each lone surrogate into U+FFFD, while FromNativeBytes and ToNativeBytes map each byte that is
 * not part of valid UTF-8 to the lone surrogate 0xDC00 plus the byte and back, so every byte
 * string survives the round trip. HasLoneSurrogate tells whether a text holds unpaired surrogates,
 * as such escapes are.
 */
#include "platform/unicode.h"

#include <gtest/gtest.h>

#include <random>

namespace tovrelo::platform {
namespace {

struct Utf8Case {
    std::string bytes;
    std::u16string text;
};

TEST(Unicode, ValidUtf8RoundTrips) {
    // The case with a NUL inside is built with explicit lengths, since a literal alone would end
    // at the NUL.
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
    // Each invalid byte gives its own U+FFFD: the overlong C0 AF gives two, and the encoded
    // surrogate ED A0 80 gives three.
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

// Text that is ASCII is checked several bytes at a time; a byte above ASCII
// must be found at any place, in a whole group or in the bytes left after.
TEST(Unicode, OneByteAboveAsciiIsFoundWhereverItStands) {
    // Lengths from 0 to 21 cover the empty string, strings shorter than a group, and strings of
    // several groups with a remainder after them.
    constexpr std::size_t kLongest = 21;
    for (std::size_t length = 0; length <= kLongest; ++length) {
        std::string bytes;
        for (std::size_t i = 0; i < length; ++i) {
            bytes.push_back(static_cast<char>('a' + i));
        }
        const std::u16string ascii(bytes.begin(), bytes.end());
        EXPECT_EQ(FromUtf8(bytes), ascii) << length;
        EXPECT_EQ(FromNativeBytes(bytes), ascii) << length;
        for (std::size_t at = 0; at < length; ++at) {
            for (const unsigned char high : {0x80, 0xE9, 0xFF}) {
                std::string changed = bytes;
                changed[at] = static_cast<char>(high);
                std::u16string replaced = ascii, escaped = ascii;
                replaced[at] = u'\uFFFD';
                // The escape for a byte is 0xDC00 plus the byte, so 0xE9 becomes 0xDCE9 and 0x80
                // becomes 0xDC80.
                escaped[at] = static_cast<char16_t>(0xDC00 + high);
                EXPECT_EQ(FromUtf8(changed), replaced) << length << " " << at;
                EXPECT_EQ(FromNativeBytes(changed), escaped) << length << " " << at;
            }
        }
    }
}

TEST(Unicode, LoneSurrogatesBecomeReplacementCharacters) {
    // EF BF BD is U+FFFD in UTF-8, standing in for the lone high and the lone low surrogate alike.
    EXPECT_EQ(ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(ToUtf8(u"x\xDC00"), "x\xEF\xBF\xBD");
}

TEST(NativeBytes, InvalidBytesBecomeLoneSurrogatesAndComeBack) {
    const Utf8Case cases[] = {
        {"", u""},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"caf\xE9", u"caf\xDCE9"},                      // Latin-1 byte
        {"\xC0\xAF", u"\xDCC0\xDCAF"},                  // overlong
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},        // surrogate
        {"\xE2\x82", u"\xDCE2\xDC82"},                  // cut short
        {"\xF5\x80", u"\xDCF5\xDC80"},                  // above U+10FFFF
        {"\xF0\x9F\x98\x80\xFF", u"\U0001F600\xDCFF"},  // a pair, then a stray byte
        {"\x80\xBF/\xFE", u"\xDC80\xDCBF/\xDCFE"},
        {std::string("a\0\xE9", 3), std::u16string(u"a\0\xDCE9", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FromNativeBytes(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(ToNativeBytes(c.text), c.bytes) << c.bytes;
        // Both directions are checked, and so is their composition on the bytes alone.
        EXPECT_EQ(ToNativeBytes(FromNativeBytes(c.bytes)), c.bytes) << c.bytes;
    }
}

TEST(NativeBytes, EveryShortByteStringRoundTrips) {
    // All 65,536 two-byte strings are tried, then random ones.
    std::string bytes(2, '\0');
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            bytes[0] = static_cast<char>(first);
            bytes[1] = static_cast<char>(second);
            ASSERT_EQ(ToNativeBytes(FromNativeBytes(bytes)), bytes) << first << " " << second;
        }
    }
    // The fixed seed 12 makes every run draw the same strings; round % 9 gives lengths 1 to 9.
    std::mt19937 random(12);
    // Of the 144 values from 0x70 to 0xFF, only 16 are ASCII.
    std::uniform_int_distribution<int> byte(0x70, 0xFF);  // mostly above ASCII
    for (int round = 0; round < 100000; ++round) {
        bytes.resize(1 + round % 9);
        for (auto& b : bytes) {
            b = static_cast<char>(byte(random));
        }
        ASSERT_EQ(ToNativeBytes(FromNativeBytes(bytes)), bytes);
    }
}

TEST(NativeBytes, ValidUtf8DecodesAsUtf8Does) {
    for (const char* bytes : {"abc", "A\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xEF\xBF\xBD"}) {
        EXPECT_EQ(FromNativeBytes(bytes), FromUtf8(bytes)) << bytes;
        EXPECT_EQ(ToNativeBytes(FromUtf8(bytes)), bytes) << bytes;
    }
}

// Only the lows 0xDC80 to 0xDCFF, the escapes FromNativeBytes makes for bytes 0x80 to 0xFF, turn
// back into bytes; 0xDC7F below and 0xDD00 above become U+FFFD, as does a lone high.
TEST(NativeBytes, SurrogatesNoNameGivesBecomeReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(ToNativeBytes(u"\xD800x"), replacement + "x");        // lone high
    EXPECT_EQ(ToNativeBytes(u"x\xDC7F"), "x" + replacement);        // low, below the escapes
    EXPECT_EQ(ToNativeBytes(u"\xDD00"), replacement);               // low, above them
    EXPECT_EQ(ToNativeBytes(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");  // a pair stays a pair
}

TEST(NativeBytes, OnlyUnpairedSurrogatesAreLone) {
    EXPECT_FALSE(HasLoneSurrogate(u""));
    EXPECT_FALSE(HasLoneSurrogate(u"caf\u00E9 \U0001F600"));
    EXPECT_TRUE(HasLoneSurrogate(FromNativeBytes("caf\xE9")));
    EXPECT_TRUE(HasLoneSurrogate(u"\xD800"));
    EXPECT_TRUE(HasLoneSurrogate(u"x\xDC00y"));
    // A low surrogate before a high one is no pair, so both are lone.
    EXPECT_TRUE(HasLoneSurrogate(u"\xDE00\xD83D"));  // the wrong way round
}

}  // namespace
}  // namespace tovrelo::platform
