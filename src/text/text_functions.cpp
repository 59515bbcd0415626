/*
 * Implements the UTF-16 helpers declared in the header. Case-insensitive comparison folds only
 * ASCII letters, and FindPrefixedLine uses that comparison when a lookup ignores case. TextToInt
 * takes its idea of leading white space from IsCWhitespace.
 */
#include "text/text_functions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace tovrelo {

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return FoldAsciiCase(x) == FoldAsciiCase(y); });
}

std::u16string LowerAsciiCase(std::u16string_view text) {
    std::u16string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), FoldAsciiCase);
    return lowered;
}

bool IsCWhitespace(char16_t unit) {
    // Tab, line feed, vertical tab, form feed and carriage return are 0x09 through 0x0D, so one
    // range covers all of them along with the space.
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
}

std::u16string FindPrefixedLine(const TextList& lines, std::u16string_view key,
                                bool caseSensitive) {
    // An empty key would match every line at offset zero and return the first line whole, so it
    // finds nothing instead.
    if (key.empty()) {
        return {};
    }
    for (const auto& line : lines) {
        if (line.size() < key.size()) {
            continue;
        }
        // Only the first key.size() units are compared; the check above guarantees the line has at
        // least that many.
        const std::u16string_view head(line.data(), key.size());
        if (caseSensitive ? head == key : EqualsIgnoringAsciiCase(head, key)) {
            return line.substr(key.size());
        }
    }
    return {};
}

std::size_t SplitText(std::u16string_view text, std::u16string_view separator, TextList& list,
                      bool keepEmpty) {
    // An empty separator would never move pieceStart forward, so it appends nothing, and so does
    // empty text.
    if (text.empty() || separator.empty()) {
        return 0;
    }
    std::size_t pieceStart = 0;
    for (;;) {
        const std::size_t found = text.find(separator, pieceStart);
        const std::size_t pieceEnd = found == std::u16string_view::npos ? text.size() : found;
        // Example: "a,,b" split at "," gives "a" and "b", or "a", "", "b" with keepEmpty; a
        // trailing separator adds an empty last piece only with keepEmpty.
        if (pieceEnd > pieceStart || keepEmpty) {
            list.emplace_back(text.substr(pieceStart, pieceEnd - pieceStart));
        }
        if (found == std::u16string_view::npos) {
            break;
        }
        pieceStart = found + separator.size();
    }
    return list.size();
}

std::int32_t TextToInt(std::u16string_view text, bool absoluteValue) {
    std::size_t i = 0;
    while (i < text.size() && IsCWhitespace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The magnitude stops at 2^31, so the multiply can never overflow 64 bits. Stopping at 2^31
    // rather than 2^31-1 lets "-2147483648" come out as INT32_MIN exactly.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        magnitude = std::min(magnitude * 10 + (text[i] - u'0'), kLimit);
    }
    std::int64_t value = negative ? -magnitude : magnitude;
    // With absoluteValue, "-2147483648" becomes +2147483648, which the clamp below brings down to
    // INT32_MAX.
    if (absoluteValue && value < 0) {
        value = -value;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::u16string IntegerToText(std::int32_t value) {
    // digits10 is 9 for int32, so 12 chars hold the sign and all 10 digits of -2147483648, and
    // to_chars has room for every value.
    std::array<char, std::numeric_limits<std::int32_t>::digits10 + 3> digits;
    char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return std::u16string(digits.data(), end);
}

}  // namespace tovrelo
