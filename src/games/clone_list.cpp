/*
 * Splits a "-listclones" line into blank-separated words and keeps it as a clone and parent pair
 * only when the line starts with a non-blank, holds exactly two words, is not the heading, names
 * two different drivers and has no "=" in either word.
 */
#include "games/clone_list.h"

#include <vector>

#include "text/text_functions.h"

namespace tovrelo {
namespace {

// The blank-separated words of the line, at most three: a third already
// makes the line no pair.
std::vector<std::u16string_view> WordsOf(std::u16string_view line) {
    std::vector<std::u16string_view> words;
    std::size_t i = 0;
    while (words.size() < 3) {
        while (i < line.size() && IsCWhitespace(line[i])) {
            ++i;
        }
        // A line of blanks, or blanks after the last word, ends here with fewer words, so "a b   "
        // still gives a pair.
        if (i == line.size()) {
            break;
        }
        const std::size_t start = i;
        while (i < line.size() && !IsCWhitespace(line[i])) {
            ++i;
        }
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

std::optional<std::pair<std::u16string, std::u16string>> ParseCloneListLine(
    std::u16string_view line) {
    // An indented line is never a pair, even "  puckman pacman", which would otherwise split into
    // two words.
    if (line.empty() || IsCWhitespace(line.front())) {
        return std::nullopt;
    }
    const std::vector<std::u16string_view> words = WordsOf(line);
    if (words.size() != 2 || words[0] == u"Name:" || words[0] == words[1]) {
        return std::nullopt;
    }
    for (const auto word : words) {
        if (word.find(u'=') != std::u16string_view::npos) {
            return std::nullopt;
        }
    }
    return std::pair{std::u16string(words[0]), std::u16string(words[1])};
}

}  // namespace tovrelo
