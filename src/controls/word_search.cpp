/*
 * Finds the span of a word around a selection or caret in UTF-16 text, with words bounded by a set
 * of delimiter units. FindWordSpan orders the selection, shifts an empty one by the offset and
 * clamps both ends to the text. It then rejects a spot with no word between its neighbours and, on
 * request, moves the start back and the end forward to the nearest delimiter. WordSearch holds the
 * text and the set for these tests, and a span shorter than minLength gives nothing.
 */
#include "controls/word_search.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tovrelo {
namespace {

// How far, in units, either end may be moved by the extension.
constexpr int kMaxMove = 100;

class WordSearch {
  public:
    WordSearch(std::u16string_view text, std::u16string_view delimiters)
        : text_(text),
          delimiters_(delimiters),
          length_(static_cast<int>(
              std::min<std::size_t>(text.size(), std::numeric_limits<int>::max()))) {}

    int Length() const { return length_; }

    bool InSet(char16_t unit) const { return delimiters_.find(unit) != std::u16string_view::npos; }

    // A neighbour is looked at with its CR read as CR LF.
    bool IsDelimiterNeighbour(char16_t unit) const {
        return InSet(unit) || (unit == u'\r' && InSet(u'\n'));
    }

    static bool IsLineBreak(char16_t unit) { return unit == u'\r' || unit == u'\n'; }

    bool NoWordBetweenNeighbours(int start, int end) const {
        // The text's start counts as both a line break and a delimiter, and its end likewise.
        const bool beforeBreak = start == 0 || IsLineBreak(text_[start - 1]);
        const bool beforeDelimiter = start == 0 || IsDelimiterNeighbour(text_[start - 1]);
        const bool afterBreak = end >= length_ || IsLineBreak(text_[end]);
        const bool afterDelimiter = end >= length_ || IsDelimiterNeighbour(text_[end]);
        // E.g. in "a  b" with delimiter space, a caret at 2 has spaces on both sides, so there is
        // no word.
        return (beforeBreak && afterBreak) || (beforeDelimiter && afterDelimiter);
    }

    int ExtendStart(int start) const {
        int moved = start;
        // Looks back from start - 1 over at most kMaxMove + 1 units; a delimiter at k puts the
        // start just after it, at k + 1.
        for (int k = start - 1; k >= 0 && start - (k + 1) <= kMaxMove; --k) {
            if (InSet(text_[k])) {
                moved = k + 1;
                break;
            }
        }
        // When moved stayed at start, the start goes back kMaxMove units, stopping at 0.
        return moved != start ? moved : std::max(0, start - kMaxMove);
    }

    int ExtendEnd(int start) const {
        int moved = start;
        const int last = std::min(length_, start + kMaxMove);
        // Scans from start through start + kMaxMove, inclusive; a delimiter at k puts the end on
        // it, exclusive.
        for (int k = start; k <= last; ++k) {
            // The text ends in a paragraph break, which the search finds.
            const char16_t unit = k == length_ ? u'\r' : text_[k];
            if (InSet(unit)) {
                moved = k;
                break;
            }
        }
        // When moved stayed at start, the end goes kMaxMove units forward, stopping at the length.
        return moved != start ? moved : std::min(length_, start + kMaxMove);
    }

  private:
    std::u16string_view text_;
    std::u16string_view delimiters_;
    int length_;
};

int Clamp(std::int64_t offset, int length) {
    // Clamping in 64 bits means a selection plus a large offset cannot overflow int, e.g. offset
    // -50 at caret 10 gives 0.
    return static_cast<int>(std::clamp<std::int64_t>(offset, 0, length));
}

}  // namespace

std::optional<WordSpan> FindWordSpan(std::u16string_view text, int selectionStart, int selectionEnd,
                                     int offset, std::u16string_view delimiters, int minLength,
                                     bool extendStart, bool extendEnd) {
    const WordSearch search(text, delimiters);
    std::int64_t from = std::min(selectionStart, selectionEnd);
    std::int64_t to = std::max(selectionStart, selectionEnd);
    // Only an empty selection, a caret, is shifted by the offset; a real selection is kept as it
    // is.
    if (from == to && offset != 0) {
        from += offset;
        to += offset;
    }
    int start = Clamp(from, search.Length());
    int end = Clamp(to, search.Length());
    // Only spans of 0 or 1 units are tested; e.g. in "ab cd" a caret at 2 has 'b' before it, so
    // the search goes on.
    if (end - start <= 1 && search.NoWordBetweenNeighbours(start, end)) {
        return std::nullopt;
    }
    if (extendStart) {
        start = search.ExtendStart(start);
    }
    if (extendEnd) {
        // The end is searched from the start, which may already have moved, and not from the
        // selection's end.
        end = search.ExtendEnd(start);
    }
    // E.g. span 3 to 5 with minLength 3 gives no result.
    if (end - start < minLength) {
        return std::nullopt;
    }
    return WordSpan{start, end};
}

}  // namespace tovrelo
