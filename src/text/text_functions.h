#pragma once
// Small text helpers over UTF-16 strings: key lookup in a list of lines,
// splitting at a separator, and integer conversions.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovrelo {

using TextList = std::vector<std::u16string>;

// Folds 'A'-'Z' to 'a'-'z' and leaves every other unit as it is.
constexpr char16_t FoldAsciiCase(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}
bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);
std::u16string LowerAsciiCase(std::u16string_view text);

// The rest of the first line that begins with key, or "" when none does.
std::u16string FindPrefixedLine(const TextList& lines, std::u16string_view key, bool caseSensitive);

// Appends the pieces of text between separators to list (empty pieces only
// when keepEmpty is set) and returns the list's size afterwards.
std::size_t SplitText(std::u16string_view text, std::u16string_view separator, TextList& list,
                      bool keepEmpty);

// The leading signed decimal number of the trimmed text, 0 when there is none.
// Numbers beyond the 32-bit range saturate.
std::int32_t TextToInt(std::u16string_view text, bool absoluteValue);

std::u16string IntegerToText(std::int32_t value);

// The white space of the C runtime's iswspace in the "C" locale.
bool IsCWhitespace(char16_t unit);

}  // namespace tovrelo
