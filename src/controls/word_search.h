#pragma once
// Where the filter box's word searches find their word: the word delete of
// Ctrl+Delete and the address under the caret of Alt+Enter.

#include <optional>
#include <string_view>

namespace tovrelo {

// Offsets in UTF-16 units, end exclusive.
struct WordSpan {
    int start = 0;
    int end = 0;
};

// The word search of the box, on its text and selection [selectionStart,
// selectionEnd):
// - an empty selection is first moved by offset (then kept inside the text);
// - nothing is found when the span is at most one unit long and the units on
//   both sides of it are line breaks, or both are delimiters (the start and
//   the end of the text count as both);
// - extendStart moves the start back to just after the previous delimiter, at
//   most 100 units; when that does not move it, the start goes back 100 units;
// - extendEnd restarts the end at the start and moves it forward to the next
//   delimiter (the end of the text ends the search as a paragraph break
//   would), at most 100 units; when that does not move it, the end goes 100
//   units forward;
// - nothing is found when the span is shorter than minLength.
// Past the ends of the text every move stops at the text's edge.
std::optional<WordSpan> FindWordSpan(std::u16string_view text, int selectionStart, int selectionEnd,
                                     int offset, std::u16string_view delimiters, int minLength,
                                     bool extendStart, bool extendEnd);

}  // namespace tovrelo
