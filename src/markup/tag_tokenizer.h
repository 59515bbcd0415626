#pragma once
// Reads names and attributes out of a tag in place. White space here is only
// tab, line feed, carriage return and space.

#include <string_view>

namespace tovrelo {

constexpr bool IsMarkupWhitespace(char16_t unit) {
    // One test instead of four: bits 9, 10, 13 and 32 of the mask.
    constexpr unsigned long long kWhitespaceBits =
        (1ull << 9) | (1ull << 10) | (1ull << 13) | (1ull << 32);
    return unit <= 32 && ((kWhitespaceBits >> unit) & 1) != 0;
}

// Offset of the first unit at or after position that is not white space
// (text.size() when there is none).
int SkipWhitespace(std::u16string_view text, int position);

struct NameToken {
    int start = 0;
    int length = 0;  // 0: the text ended at start, there is no token
};

// The token at position (white space is not skipped first): the longest run
// of units that are neither white space nor one of ! " ' / ; < = > ? \ , or
// that single unit when the first unit is one of them.
NameToken NextName(std::u16string_view text, int position);

// True when argument begins with tagName and the unit after it is the end of
// the argument or one of space, '/', '=', '[' and ']'. ignoreAsciiCase folds
// 'A'-'Z' only.
bool NamesMatch(std::u16string_view tagName, std::u16string_view argument,
                bool ignoreAsciiCase = false);

struct AttributeMatch {
    bool found = false;     // the attribute name is in the tag
    bool hasValue = false;  // '=' and a value follow the name
    bool quoted = false;    // the value was written in quotes
    int nameStart = 0;      // the attribute's name token
    int nameLength = 0;
    int valueStart = 0;  // the raw value, without quotes and not unescaped
    int valueLength = 0;
    // Where a new attribute would be inserted: right after the last name or
    // value token of the tag (after a closing quote), before white space and
    // before "/>", ">" or "?>". Only meaningful when found is false.
    int insertOffset = 0;
};

// Looks for attribute name in the tag that begins with '<' at tagStart and is
// tagLength units long; the walk never leaves that range. The tag's own name
// is never taken as an attribute. For a processing instruction the '?' after
// the '<' is passed over, so "<?xml encoding='x'?>" gives encoding "x".
AttributeMatch FindAttribute(std::u16string_view text, int tagStart, int tagLength,
                             std::u16string_view name, bool ignoreAsciiCase = false);

}  // namespace tovrelo
