/*
 * Tests the tag tokenizer's free functions SkipWhitespace, NextName, NamesMatch and FindAttribute,
 * each working on UTF-16 text by offset. The expected values fix edge cases: which units count as
 * white space, where name runs stop, which units may follow a matching name, and where
 * FindAttribute places a new attribute when the name is absent.
 */
#include "markup/tag_tokenizer.h"

#include <gtest/gtest.h>

#include <string>

namespace tovrelo {
namespace {

// Only space, tab, CR and LF are skipped; vertical tab, form feed and no-break space stop at once.
// Starting at 1 in two spaces returns 2, the end of the text.
TEST(TagTokenizerTest, SkipWhitespaceKnowsOnlyFourUnits) {
    EXPECT_EQ(SkipWhitespace(u" \t\r\nx", 0), 4);
    EXPECT_EQ(SkipWhitespace(u"\u000b\u000cx", 0), 0);
    EXPECT_EQ(SkipWhitespace(u"\u00a0x", 0), 0);
    EXPECT_EQ(SkipWhitespace(u"  ", 1), 2);
}

// Name units form one run, including '-', '.', ':' and accented letters: "a-b.c:d" gives 7. Other
// units come one at a time, such as '/', ';' or each '!'. A backslash ends the run, and a position
// at the end of the text gives length 0.
TEST(TagTokenizerTest, NextNameReadsRunsAndSingleDelimiters) {
    struct Case {
        const char16_t* text;
        int position;
        int start;
        int length;
    };
    for (const Case& c : {Case{u"<abc def>", 1, 1, 3}, Case{u"text/html; charset=x", 0, 0, 4},
                          Case{u"text/html; charset=x", 4, 4, 1}, Case{u"a;b", 1, 1, 1},
                          Case{u"a-b.c:d", 0, 0, 7}, Case{u"x", 1, 1, 0}, Case{u"x\\y", 0, 0, 1},
                          Case{u"!!", 0, 0, 1}, Case{u"\u00e9t\u00e9 x", 0, 0, 3}}) {
        const NameToken token = NextName(c.text, c.position);
        EXPECT_EQ(token.start, c.start) << c.position;
        EXPECT_EQ(token.length, c.length) << c.position;
    }
}

// A tag name matches an argument that equals it or continues with '[', '/', space, '=' or ']'. A
// tab or a letter after it does not match. With the third argument true, case is ignored for ASCII
// only: XML matches xml, but É does not match é.
TEST(TagTokenizerTest, NamesMatchWholeNamesAndBoundaries) {
    struct Case {
        const char16_t* tagName;
        const char16_t* argument;
        bool matches;
    };
    for (const Case& c :
         {Case{u"app", u"app", true}, Case{u"app", u"app[2]", true}, Case{u"app", u"app/x", true},
          Case{u"app", u"app x", true}, Case{u"app", u"app=1", true}, Case{u"app", u"app]", true},
          Case{u"app", u"ap", false}, Case{u"app", u"apps", false}, Case{u"app", u"App", false},
          Case{u"app", u"app\t", false}, Case{u"", u"", true}, Case{u"", u"[", true},
          Case{u"", u"a", false}}) {
        EXPECT_EQ(NamesMatch(c.tagName, c.argument), c.matches);
    }
    EXPECT_TRUE(NamesMatch(u"XML", u"xml", true));
    EXPECT_FALSE(NamesMatch(u"\u00c9", u"\u00e9", true));
}

struct FindCase {
    const char16_t* tag;
    const char16_t* name;
    bool found;
    bool hasValue;
    bool quoted;
    const char16_t* value;  // the raw value, or the name when there is none
    // Expected insert points: after "<a" in <a/> and <a />, giving 2; after the last attribute,
    // giving 8 in <a x='1' />. In <a x=1/> it is 7, after the slash, which belongs to the unquoted
    // value. In <?xml version="1.0"?> it is 19, before "?>".
    int insertOffset;       // checked when not found
};

class FindAttributeTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindAttributeTest, ReportsWhatTheWalkFound) {
    const FindCase& c = GetParam();
    const std::u16string_view tag = c.tag;
    // The whole tag is searched, from offset 0 to its size.
    const AttributeMatch match = FindAttribute(tag, 0, static_cast<int>(tag.size()), c.name);
    EXPECT_EQ(match.found, c.found);
    if (match.found) {
        EXPECT_EQ(match.hasValue, c.hasValue);
        EXPECT_EQ(match.quoted, c.quoted);
        // With no value the compared text is the attribute name, so the case's value field holds
        // the name.
        const std::u16string_view raw = match.hasValue
                                            ? tag.substr(match.valueStart, match.valueLength)
                                            : tag.substr(match.nameStart, match.nameLength);
        EXPECT_EQ(raw, std::u16string_view(c.value));
    } else {
        EXPECT_EQ(match.insertOffset, c.insertOffset);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tags, FindAttributeTest,
    ::testing::Values(FindCase{u"<a b=\"x&amp;\">", u"b", true, true, true, u"x&amp;", 0},
                      FindCase{u"<a b='1' c=2>", u"c", true, true, false, u"2", 0},
                      FindCase{u"<a b c=2>", u"b", true, false, false, u"b", 0},
                      FindCase{u"<a b>", u"b", true, false, false, u"b", 0},
                      FindCase{u"<a b=>", u"b", true, true, false, u"", 0},
                      FindCase{u"<a/>", u"b", false, false, false, u"", 2},
                      FindCase{u"<a />", u"b", false, false, false, u"", 2},
                      FindCase{u"<a x='1' />", u"b", false, false, false, u"", 8},
                      FindCase{u"<a x=1 y>", u"b", false, false, false, u"", 8},
                      FindCase{u"<a x=1/>", u"b", false, false, false, u"", 7},
                      FindCase{u"<a>", u"a", false, false, false, u"", 2},
                      FindCase{u"<a \"b\"=1>", u"b", false, false, false, u"", 8},
                      FindCase{u"<a x=\"1>", u"b", false, false, false, u"", 8},
                      FindCase{u"<?xml version=\"1.0\" encoding='UTF-8'?>", u"encoding", true, true,
                               true, u"UTF-8", 0},
                      FindCase{u"<?xml version=\"1.0\"?>", u"encoding", false, false, false, u"",
                               19}));

// Offset and length bound the search: from 7 with length 8 is <b c=2/>, and valueStart 12 is
// absolute in the whole text. Length 0 and a start past the end find nothing, while a length past
// the end still finds x. The last call passes true, so the attribute name matches regardless of
// ASCII case.
TEST(TagTokenizerTest, FindAttributeStaysInsideTheTag) {
    const std::u16string text = u"<a x=1><b c=2/>";
    EXPECT_FALSE(FindAttribute(text, 0, 7, u"c").found);
    const AttributeMatch match = FindAttribute(text, 7, 8, u"c");
    ASSERT_TRUE(match.found);
    EXPECT_EQ(match.valueStart, 12);
    EXPECT_FALSE(FindAttribute(text, 0, 0, u"x").found);
    EXPECT_FALSE(FindAttribute(text, 40, 3, u"x").found);
    EXPECT_TRUE(FindAttribute(text, 0, 400, u"x").found);
    EXPECT_TRUE(FindAttribute(u"<meta HTTP-EQUIV=a>", 0, 19, u"http-equiv", true).found);
}

}  // namespace
}  // namespace tovrelo
