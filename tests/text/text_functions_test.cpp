/*
 * Tests the text helpers through tables of inputs. They cover how FindPrefixedLine matches a key
 * at the start of a line and how SplitText appends pieces to a list that already has content. They
 * also cover how TextToInt and IntegerToText read and write 32-bit integers.
 */
#include "text/text_functions.h"

#include <gtest/gtest.h>

namespace tovrelo {
namespace {

TEST(FindPrefixedLine, FirstLineBeginningWithTheKeyGivesItsRest) {
    const TextList lines = {u"# artpath x", u"ARTPATH   artwork", u"artpath other"};
    // With false, ASCII case is ignored and the earlier upper-case line wins; with true, only the
    // exact-case line matches. The comment line never matches because it does not begin with the
    // key.
    EXPECT_EQ(FindPrefixedLine(lines, u"artpath", false), u"   artwork");
    EXPECT_EQ(FindPrefixedLine(lines, u"artpath", true), u" other");
    EXPECT_EQ(FindPrefixedLine(lines, u"", false), u"");
    EXPECT_EQ(FindPrefixedLine(lines, u"rompath", false), u"");
    // The key is a plain prefix with no word boundary, so the rest starts right after it.
    EXPECT_EQ(FindPrefixedLine({u"rompathx roms"}, u"rompath", false), u"x roms");
    // A line shorter than the key never matches.
    EXPECT_EQ(FindPrefixedLine({u"rom", u"rompath"}, u"rompath", false), u"");
}

TEST(FindPrefixedLine, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(FindPrefixedLine({u"\u00C9tat=1"}, u"\u00E9tat", false), u"");
    EXPECT_EQ(FindPrefixedLine({u"\u00E9TAT=1"}, u"\u00E9tat", false), u"=1");
}

TEST(SplitText, AppendsPiecesAndReturnsTheListSize) {
    struct Case {
        std::u16string text, separator;
        bool keepEmpty;
        TextList expected;
    };
    // The last case shows the separator is consumed left to right: ';;' takes the first two
    // semicolons, leaving ';b'.
    const Case cases[] = {
        {u"a;;b;", u";", false, {u"a", u"b"}},
        {u"a;;b;", u";", true, {u"a", u"", u"b", u""}},
        {u"abc", u";", false, {u"abc"}},
        {u"a;;b", u";;", false, {u"a", u"b"}},
        {u";", u";", true, {u"", u""}},
        {u"roms;D:\\roms", u";", false, {u"roms", u"D:\\roms"}},
        {u"a;;;b", u";;", true, {u"a", u";b"}},
    };
    for (const auto& c : cases) {
        TextList list = {u"kept"};
        // The return value is the whole list's size, so the entry already there adds one.
        EXPECT_EQ(SplitText(c.text, c.separator, list, c.keepEmpty), c.expected.size() + 1);
        EXPECT_EQ(TextList(list.begin() + 1, list.end()), c.expected);
        EXPECT_EQ(list.front(), u"kept");
    }
}

TEST(SplitText, EmptyTextOrSeparatorLeavesTheListAlone) {
    TextList list = {u"x"};
    EXPECT_EQ(SplitText(u"", u";", list, true), 0u);
    EXPECT_EQ(SplitText(u"a;b", u"", list, true), 0u);
    EXPECT_EQ(list, TextList{u"x"});
}

TEST(TextToInt, ReadsTheLeadingSignedNumber) {
    struct Case {
        std::u16string text;
        bool absolute;
        std::int32_t expected;
    };
    // Leading whitespace is skipped, a sign must touch the digits, leading zeros do not mean
    // octal, and reading stops at the first non-digit. Values beyond 32 bits clamp to the limits,
    // and the absolute of the minimum clamps to the maximum.
    const Case cases[] = {
        {u"  123abc ", false, 123},
        {u"-7", false, -7},
        {u"-7", true, 7},
        {u"v1", false, 0},
        {u"", false, 0},
        {u"   ", false, 0},
        {u"0226", false, 226},
        {u"+42", false, 42},
        {u"- 5", false, 0},
        {u"\t\n42px", false, 42},
        {u"99999999999", false, 2147483647},
        {u"-99999999999", false, -2147483647 - 1},
        {u"-2147483648", true, 2147483647},
        {u"0.251", false, 0},
        {u"251", false, 251},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToInt(c.text, c.absolute), c.expected);
    }
}

TEST(IntegerToText, FormatsLikePrintfD) {
    EXPECT_EQ(IntegerToText(0), u"0");
    EXPECT_EQ(IntegerToText(-15), u"-15");
    EXPECT_EQ(IntegerToText(2147483647), u"2147483647");
    EXPECT_EQ(IntegerToText(-2147483647 - 1), u"-2147483648");
}

}  // namespace
}  // namespace tovrelo
