/*
 * Tests the text helpers: PlainTextOf turns each CR into CR LF and drops one final CR, and
 * ExpandLineBreaks turns every CR into CR LF and leaves LF alone.
 */
#include "controls/filter_box_text.h"

#include <gtest/gtest.h>

namespace tovrelo {
namespace {

// "ab\r\r" gives "ab\r\n": only the last CR is dropped.
TEST(PlainTextOfTest, ReadsOutWithCrLfAndNoTrailingParagraphEnd) {
    const struct {
        std::u16string_view text;
        std::u16string_view expected;
    } cases[] = {
        {u"", u""},           {u"abc", u"abc"},       {u"abc\r", u"abc"},
        {u"a\rb", u"a\r\nb"}, {u"a\rb\r", u"a\r\nb"}, {u"\r", u""},
        {u"a\nb", u"a\nb"},   {u"ab\r\r", u"ab\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlainTextOf(c.text), c.expected);
    }
}

TEST(ExpandLineBreaksTest, TurnsEveryCrIntoCrLf) {
    EXPECT_EQ(ExpandLineBreaks(u"\ra\r\r"), u"\r\na\r\n\r\n");
    EXPECT_EQ(ExpandLineBreaks(u"a\nb"), u"a\nb");
}

}  // namespace
}  // namespace tovrelo
