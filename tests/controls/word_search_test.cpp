/*
 * Runs FindWordSpan through tables of texts and selections, each table under one caller's
 * settings. The Ctrl+Delete table uses offset 0, extends the end only and has no minimum length.
 * The address query uses offset -1, extends both ends and needs at least 3 units. The last two
 * tables use no extension, and show that CR and LF still bound a word even when they are not in
 * the delimiter set. An expected nullopt means no span is returned.
 */
#include "controls/word_search.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tovrelo {
namespace {

// A selection may be reversed or reach past the text's end. Both forms appear in the tables.
struct SpanCase {
    const char16_t* label;
    std::u16string text;
    int selectionStart;
    int selectionEnd;
    std::optional<WordSpan> expected;
};

// Calls FindWordSpan once per case with shared settings. A presence mismatch ends the helper, so
// later cases in that table are not run.
void ExpectSpans(const SpanCase* begin, const SpanCase* end, int offset,
                 std::u16string_view delimiters, int minLength, bool extendStart, bool extendEnd) {
    for (const SpanCase* c = begin; c != end; ++c) {
        const std::optional<WordSpan> span =
            FindWordSpan(c->text, c->selectionStart, c->selectionEnd, offset, delimiters, minLength,
                         extendStart, extendEnd);
        // The label is narrowed one unit at a time, which reads properly only for the plain ASCII
        // labels used here.
        const std::string label(c->label, c->label + std::char_traits<char16_t>::length(c->label));
        ASSERT_EQ(span.has_value(), c->expected.has_value()) << label;
        if (span) {
            EXPECT_EQ(span->start, c->expected->start) << label;
            EXPECT_EQ(span->end, c->expected->end) << label;
        }
    }
}

// Longer than the 100 unit reach, so the tables can show where the reach cuts a span off.
const std::u16string kLongWord(150, u'x');

// Ctrl+Delete: from the caret, extend the end only, no minimum length.
TEST(FindWordSpanTest, WordDeleteReachesTheNextDelimiterOrAHundredUnits) {
    // "hello world" with the caret at 3 stops at the space, 5. With the caret on the space itself,
    // the span runs on to the next word's end, 11. After "ab " the long word is cut at 2 + 100 =
    // 102.
    const SpanCase cases[] = {
        {u"two before the end of a word", u"hello world", 3, 3, WordSpan{3, 5}},
        {u"directly before a space", u"hello world", 5, 5, WordSpan{5, 11}},
        {u"before a space, long text", u"ab " + kLongWord, 2, 2, WordSpan{2, 102}},
        {u"no delimiter within reach", u"a" + kLongWord, 1, 1, WordSpan{1, 101}},
        {u"word without delimiter to the end", u"abc", 1, 1, WordSpan{1, 3}},
        {u"between two delimiters", u"a  b", 2, 2, std::nullopt},
        {u"between a tab and a space", u"a\t b", 2, 2, std::nullopt},
        {u"empty text", u"", 0, 0, std::nullopt},
        {u"at the end after a word", u"abc", 3, 3, WordSpan{3, 3}},
        {u"at the start", u"ab cd", 0, 0, WordSpan{0, 2}},
        {u"selection: from its start", u"hello world", 1, 8, WordSpan{1, 5}},
        {u"reversed selection", u"hello world", 8, 1, WordSpan{1, 5}},
        {u"one unit between delimiters", u"a b c", 2, 3, std::nullopt},
        {u"two units between delimiters", u"a bb c", 2, 4, WordSpan{2, 4}},
        {u"selection past the end", u"abc", 7, 9, WordSpan{3, 3}},
    };
    ExpectSpans(std::begin(cases), std::end(cases), 0, u" \t\r\n", 0, false, true);
}

// Alt+Enter: the word left of the caret, both ends extended, at least 3 long.
TEST(FindWordSpanTest, WordBeforeTheCaretForTheAddressQuery) {
    const SpanCase cases[] = {
        {u"caret at the end of the text", u"go http://a.b", 13, 13, WordSpan{3, 13}},
        {u"caret right after the word", u"x http://a.b y", 12, 12, WordSpan{2, 12}},
        {u"caret inside the word", u"x http://a.b y", 5, 5, WordSpan{2, 12}},
        {u"caret after a space: the word before", u"abc http:", 4, 4, WordSpan{0, 3}},
        // A start that a delimiter stops at once goes back 100 units instead.
        {u"caret one into a word", u"see http://a.b", 5, 5, WordSpan{0, 3}},
        {u"caret at the start", u"http://x", 0, 0, WordSpan{0, 8}},
        {u"word of two", u"ab", 2, 2, std::nullopt},
        {u"word of three", u"abc", 3, 3, WordSpan{0, 3}},
        {u"empty text", u"", 0, 0, std::nullopt},
        {u"only blanks", u"  ", 1, 1, std::nullopt},
        {u"start and end reach a hundred units", kLongWord, 150, 150, WordSpan{49, 149}},
    };
    // The long word with the caret at 150 gives 49 to 149: the offset of -1 moves the end back
    // one, and the start lies 100 units before that end.
    ExpectSpans(std::begin(cases), std::end(cases), -1, u" \t\r\n", 3, true, true);
}

TEST(FindWordSpanTest, LineBreaksOnBothSidesMeanNoWordWhateverTheDelimiters) {
    const SpanCase cases[] = {
        {u"between CR and LF", u"\r\n", 1, 1, std::nullopt},
        {u"between LF and the end", u"a\n", 2, 2, std::nullopt},
        {u"between letters", u"ab", 1, 1, WordSpan{1, 1}},
    };
    // The delimiter set is empty and neither end extends. Between letters the result is the empty
    // span at the caret, while CR and LF neighbours give nothing.
    ExpectSpans(std::begin(cases), std::end(cases), 0, u"", 0, false, false);
}

TEST(FindWordSpanTest, ANeighbouringCrCountsAsCrLf) {
    const SpanCase withLineFeed[] = {{u"CR then blank", u"a\r b", 2, 2, std::nullopt}};
    // With LF in the set, a CR to the left of the caret and a blank to the right give no span.
    // With only the blank in the set, the same text gives the empty span at 2.
    ExpectSpans(std::begin(withLineFeed), std::end(withLineFeed), 0, u"\n ", 0, false, false);
    const SpanCase blankOnly[] = {{u"CR then blank", u"a\r b", 2, 2, WordSpan{2, 2}}};
    ExpectSpans(std::begin(blankOnly), std::end(blankOnly), 0, u" ", 0, false, false);
}

}  // namespace
}  // namespace tovrelo
