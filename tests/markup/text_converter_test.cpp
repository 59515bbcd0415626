/*
 * Tests TextConverter, which converts text between encodings chosen by name through two calls on
 * the same object: one with no output buffer, which returns the size needed, and one that writes
 * into a buffer of that size. The cases cover decoding bytes to UTF-16 for many code pages and for
 * names it does not know, encoding from UTF-16 with the lost-characters flag, and the UTF-32
 * paths. They also check that byte-to-byte conversions pass through UTF-16, that the flag is reset
 * on each conversion, and that output stops at capacity while the full size is still returned.
 */
#include "markup/text_converter.h"

#include <gtest/gtest.h>

#include "support/prerequisites.h"

#include <string>
#include <string_view>

namespace tovrelo {
namespace {

using namespace std::string_view_literals;

struct Converted {
    std::string bytes;
    std::u16string units;
    bool lost = false;
};

// Runs the sizing call and the conversion as callers do, checking that both
// agree on the size.
template <typename Output, typename Input>
Output Convert(std::u16string_view from, std::u16string_view to, const Input& input,
               bool* lost = nullptr) {
    TextConverter converter(from, to);
    // The sizing call passes a null buffer and zero capacity; its result is the number of output
    // units (chars or char16_t) that the whole conversion needs.
    const size_t needed = converter.Convert(input.data(), input.size(), nullptr, 0);
    // Sized exactly to the reported count with no spare unit, so the second call has to fit in
    // what the first one reported.
    Output output(needed, typename Output::value_type{});
    // Reusing the same converter object, the writing call has to return the same count as the
    // sizing call.
    EXPECT_EQ(converter.Convert(input.data(), input.size(), output.data(), output.size()), needed);
    // Read after the second call, so the flag reflects that conversion and not the sizing one.
    if (lost != nullptr) {
        *lost = converter.CharactersLost();
    }
    return output;
}

std::u16string ToUtf16(std::u16string_view from, std::string_view bytes) {
    return Convert<std::u16string>(from, u"UTF-16", bytes);
}

TEST(TextConverterTest, BytesToUtf16ByCodePage) {
    TOVRELO_POSIX_ONLY(
        "expectations follow glibc's tables, which differ from Windows' own for 20127, 12000 and "
        "10001");
    // The utf8 and latin9 rows show that aliases and different letter case resolve to the same
    // tables as the canonical names.
    const struct {
        std::u16string_view encoding;
        std::string_view bytes;
        std::u16string_view text;
    } cases[] = {
        {u"UTF-8", "caf\xC3\xA9 \xF0\x9F\x98\x80"sv, u"caf\u00E9 \U0001F600"},
        {u"utf8", "a\xE9z"sv, u"a\uFFFDz"},
        {u"UTF-8",
         "\xE2\x82"
         "A"sv,
         u"\uFFFD"
         "A"},  // one replacement for the cut sequence
        {u"UTF-8", "\xC0\x80\xED\xA0\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},  // strict
        {u"windows-1252", "\x80\x93x\x94"sv, u"\u20AC\u201Cx\u201D"},
        {u"windows-1252", "\x81\x8D\x8F\x90\x9D"sv, u"\u0081\u008D\u008F\u0090\u009D"},
        {u"ISO-8859-1", "\x80\xE9\xFF"sv, u"\u0080\u00E9\u00FF"},
        {u"latin9", "\xA4"sv, u"\u20AC"},
        {u"koi8-r", "\xF0\xD2\xC9\xD7\xC5\xD4"sv, u"\u041F\u0440\u0438\u0432\u0435\u0442"},
        {u"Shift_JIS", "\x82\xA0\x83\x41"sv, u"\u3042\u30A2"},
        {u"EUC-JP", "\xA4\xA2"sv, u"\u3042"},
        {u"gb18030", "\x81\x30\x81\x30"sv, u"\u0080"},
        {u"big5", "\xA4\x40"sv, u"\u4E00"},
        {u"iso-2022-jp", "a\x1B$B$\"\x1B(Bb"sv, u"a\u3042b"},
        // Byte by byte, with nothing held back or composed at the end.
        {u"windows-1255", "a\xE0"sv, u"a\u05D0"},
        {u"windows-1258", "A\xEC"sv, u"A\u0301"},
        {u"cp437", "\x82\xDB"sv, u"\u00E9\u2588"},
        {u"us-ascii", "ok\xE9"sv, u"ok\uFFFD"},
        {u"utf-32", "A\0\0\0\x00\xF6\x01\x00"sv, u"A\U0001F600"},
        // Unknown, empty and unconvertible names all mean windows-1252.
        {u"x-unknown", "\x80"sv, u"\u20AC"},
        {u"", "\x80"sv, u"\u20AC"},
        {u"x-mac-japanese", "\x80"sv, u"\u20AC"},
        {u"hz-gb-2312", "\x80"sv, u"\u20AC"},
    };
    for (const auto& c : cases) {
#ifdef _WIN32
        // Windows converts these; Wine, where this build's tests run, does not.
        if (c.encoding == u"gb18030" || c.encoding == u"iso-2022-jp") {
            continue;
        }
#endif
        // The name is narrowed one unit at a time for the failure message, which is only readable
        // because every name here is ASCII.
        EXPECT_EQ(ToUtf16(c.encoding, c.bytes), c.text)
            << std::string(c.encoding.begin(), c.encoding.end());
    }
}

TEST(TextConverterTest, Utf16ToBytesReportsLossOnlyWhereTheCodePageAllowsIt) {
    TOVRELO_POSIX_ONLY("expectations follow glibc's tables");
    const struct {
        std::u16string_view encoding;
        std::u16string_view text;
        std::string_view bytes;
        bool lost;
    } cases[] = {
        {u"windows-1252", u"\u20AC\u00E9", "\x80\xE9"sv, false},
        {u"windows-1252", u"a\u0100b", "a?b"sv, true},
        {u"windows-1252", u"\U0001F600", "?"sv, true},  // a pair is one character
        {u"ISO-8859-1", u"\u20AC", "?"sv, true},
        {u"koi8-r", u"\u041F\u00E9", "\xF0?"sv, true},
        {u"x-unknown", u"\u20AC\u0100", "\x80?"sv, true},
        {u"UTF-8", u"a\U0001F600", "a\xF0\x9F\x98\x80"sv, false},
        {u"UTF-8", u"\xD800x", "\xEF\xBF\xBDx"sv, false},
        {u"iso-2022-jp", u"a\u3042b", "a\x1B$B$\"\x1B(Bb"sv, false},
        {u"iso-2022-jp", u"\u3042\u20AC", "\x1B$B$\"\x1B(B?"sv, false},  // '?' but no report
        {u"gb18030", u"\u0080", "\x81\x30\x81\x30"sv, false},
        {u"shift_jis", u"\u3042", "\x82\xA0"sv, false},
        {u"utf-32be", u"A", "\0\0\0A"sv, false},
    };
    for (const auto& c : cases) {
        // Starting from the opposite of the expected value means that a Convert which never stored
        // the flag fails the check below.
        bool lost = !c.lost;
        // The input is UTF-16 text, so Input is a u16string_view and Output holds bytes.
        EXPECT_EQ(Convert<std::string>(u"UTF-16", c.encoding, c.text, &lost), c.bytes)
            << std::string(c.encoding.begin(), c.encoding.end());
        EXPECT_EQ(lost, c.lost) << std::string(c.encoding.begin(), c.encoding.end());
    }
}

// Plain UTF-32 output puts the low byte first, the same as UTF-32LE, as the rows of A followed by
// zeros show; utf-32be puts it last.
TEST(TextConverterTest, Utf32ByHand) {
    // From UTF-16: pairs join, a surrogate takes the next unit whatever it is,
    // and one left at the end becomes '?'.
    EXPECT_EQ(Convert<std::string>(u"UTF-16", u"UTF-32", u"A\U0001F600"sv),
              "A\0\0\0\x00\xF6\x01\x00"sv);
    EXPECT_EQ(Convert<std::string>(u"UTF-16", u"UTF-32LE",
                                   u"\xD801"
                                   "a"sv),
              "\x61\x04\x01\x00"sv);
    EXPECT_EQ(Convert<std::string>(u"UTF-16", u"UTF-32", u"x\xDC00"sv), "x\0\0\0?\0\0\0"sv);
    // To UTF-16 and to UTF-8; a partial last unit is dropped.
    EXPECT_EQ(ToUtf16(u"UTF-32", "A\0\0\0\x00\xF6\x01\x00\x42\0"sv), u"A\U0001F600");
    EXPECT_EQ(Convert<std::string>(u"UTF-32", u"UTF-8", "\xE9\0\0\0\x00\xF6\x01\x00"sv),
              "\xC3\xA9\xF0\x9F\x98\x80"sv);
    // From UTF-8 with the lenient decoder, '?' for what it refuses.
    EXPECT_EQ(Convert<std::string>(u"UTF-8", u"UTF-32", "\xC3\xA9\xF8z"sv),
              "\xE9\0\0\0?\0\0\0z\0\0\0"sv);
}

TEST(TextConverterTest, BetweenByteCodePagesGoesThroughUtf16) {
    bool lost = false;
    EXPECT_EQ(Convert<std::string>(u"windows-1252", u"UTF-8", "\x80"sv, &lost), "\xE2\x82\xAC"sv);
    EXPECT_FALSE(lost);
    // This KOI8-R letter has no form in ISO-8859-1, so the trip through UTF-16 ends in '?' and
    // sets the flag that the call above left clear.
    EXPECT_EQ(Convert<std::string>(u"koi8-r", u"ISO-8859-1", "\xF0"sv, &lost), "?"sv);
    EXPECT_TRUE(lost);
}

TEST(TextConverterTest, LossFlagStartsClearForEveryConversion) {
    TOVRELO_POSIX_ONLY("expectations follow glibc's tables");
    // One converter object serves both conversions, so any flag left set from the first would show
    // up in the second.
    TextConverter converter(u"UTF-16", u"windows-1252");
    // Eight bytes is enough for both inputs, one character and three characters, so capacity plays
    // no part here.
    char out[8];
    const std::u16string_view lossy = u"\u0100";
    // The returned size is ignored; only the flag that this call sets matters.
    converter.Convert(lossy.data(), lossy.size(), out, sizeof out);
    EXPECT_TRUE(converter.CharactersLost());
    const std::u16string_view clean = u"abc";
    converter.Convert(clean.data(), clean.size(), out, sizeof out);
    EXPECT_FALSE(converter.CharactersLost());
}

TEST(TextConverterTest, OutputStopsAtCapacityButTheFullSizeIsReturned) {
    const struct {
        std::u16string_view encoding;
        std::string_view bytes;
        size_t capacity;
        std::u16string_view written;  // the first 12 units of the buffer afterwards
        size_t needed;
    } cases[] = {
        {u"UTF-8", "abc"sv, 2, u"ab##########", 3},
        {u"UTF-8", "abcdefghijklmnop"sv, 5, u"abcde#######", 16},  // ASCII in blocks of 8
        {u"UTF-8", "abcdefghijklmnop"sv, 8, u"abcdefgh####", 16},
        {u"UTF-8", "abcdefghijklmnop"sv, 12, u"abcdefghijkl", 16},
        {u"UTF-8", "\xC3\xA9\xF0\x9F\x98\x80"sv, 2, u"\u00E9\xD83D##########", 3},
        {u"windows-1252", "abc\x80"sv, 2, u"ab##########", 4},
        {u"UTF-32", "a\0\0\0b\0\0\0c\0\0\0"sv, 2, u"ab##########", 3},
    };
    for (const auto& c : cases) {
        TextConverter converter(c.encoding, u"UTF-16");
        // Twelve '#' sentinels, so any unit written beyond the capacity passed in would show in
        // the comparison.
        std::u16string out(12, u'#');
        // Example: 16 ASCII bytes with capacity 5 return 16 but leave "abcde" followed by seven
        // '#'. With capacity 2, the é takes one unit and only the first half of the emoji's
        // surrogate pair fits, while 3 is returned.
        EXPECT_EQ(converter.Convert(c.bytes.data(), c.bytes.size(), out.data(), c.capacity),
                  c.needed);
        // PrintToString shows the raw input bytes as escapes when a case fails.
        EXPECT_EQ(out, c.written) << testing::PrintToString(c.bytes);
    }
}

}  // namespace
}  // namespace tovrelo
