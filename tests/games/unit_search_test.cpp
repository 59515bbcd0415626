/*
 * Checks FindUnits, a search for a run of UTF-16 units in a text from a starting offset, against
 * std::u16string_view::find. It runs exhaustively over generated texts of up to 40 units, then on
 * fixed edge cases.
 */
#include "games/unit_search.h"

#include <gtest/gtest.h>

#include <string>

namespace tovrelo {
namespace {

constexpr std::size_t npos = std::u16string_view::npos;

TEST(FindUnits, AgreesWithAPlainSearchAtEveryPlaceAndLength) {
    // Blocks of eight units and the tail after them meet at every offset here.
    // Given with its length: a literal would end at the NUL.
    const std::u16string alphabet(u"abAB\u00E9\uFFFF\u0000c", 8);
    ASSERT_EQ(alphabet.back(), u'c');
    for (std::size_t length = 0; length <= 40; ++length) {
        std::u16string text;
        for (std::size_t i = 0; i < length; ++i) {
            // The index (i * 7 + length) mod 8 walks all eight units, shifted by length; for
            // length 3 the first indices are 3, 2 and 1.
            text.push_back(alphabet[(i * 7 + length) % alphabet.size()]);
        }
        for (std::size_t start = 0; start <= length; ++start) {
            // Every part is cut from the text itself, so each has at least one match; from steps
            // by 3 up to the text's length.
            for (std::size_t size = 1; size <= 10 && start + size <= length; ++size) {
                const std::u16string part = text.substr(start, size);
                for (std::size_t from = 0; from <= length; from += 3) {
                    ASSERT_EQ(FindUnits(text, part, from),
                              std::u16string_view(text).find(part, from))
                        << "length " << length << " start " << start << " size " << size;
                }
            }
        }
    }
}

TEST(FindUnits, EdgeCases) {
    struct Case {
        std::u16string_view text, part;
        std::size_t from, found;
    };
    // An empty part is found at from while from is at most the text's size; beyond that it is not
    // found.
    const Case cases[] = {
        {u"", u"", 0, 0},
        {u"abc", u"", 2, 2},
        {u"abc", u"", 4, npos},
        {u"abc", u"c", 4, npos},
        {u"abc", u"abcd", 0, npos},
        {u"aaaaaaaaaaaaaaaaaaab", u"ab", 0, 18},
        {u"abababababababababab", u"ba", 17, 17},
        {u"xxxxxxxxxxxxxxxxpac-man", u"pac", 0, 16},
        {u"xxxxxxxxxxxxxxxxpac-man", u"pac", 17, npos},
        {u"\uFFFF\uFFFE\uFFFF", u"\uFFFF", 1, 2},  // units above 0x7FFF compare unsigned
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindUnits(c.text, c.part, c.from), c.found);
    }
}

}  // namespace
}  // namespace tovrelo
