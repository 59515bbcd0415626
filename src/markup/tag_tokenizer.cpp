/*
 * Reads tag text in place by offsets. NextName cuts one name token, NamesMatch compares a name
 * with an argument that may carry a suffix, and FindAttribute walks one tag with AttributeTokens.
 * The walker keeps its read position between calls, and the caller tells it whether a value is
 * due. FindAttribute carries the rest of the state across tokens: whether the tag's own name has
 * been passed, whether the last token was '=', and whether the wanted name has been seen. The
 * match it returns also records where a new attribute could be inserted.
 */
#include "markup/tag_tokenizer.h"

#include <algorithm>

#include "text/text_functions.h"

namespace tovrelo {
namespace {

// These are the units that end a name. When one of them comes first, NextName returns it alone as
// a one-unit token.
bool EndsName(char16_t unit) {
    switch (unit) {
        case u'!':
        case u'"':
        case u'\'':
        case u'/':
        case u';':
        case u'<':
        case u'=':
        case u'>':
        case u'?':
        case u'\\':
            return true;
        default:
            return IsMarkupWhitespace(unit);
    }
}

// These are the units that may follow a matched name inside an argument. For example, "p" matches
// "p[2]" and "p=x" but not "pre".
bool IsNameArgumentBoundary(char16_t unit) {
    return unit == u' ' || unit == u'/' || unit == u'=' || unit == u'[' || unit == u']';
}

bool IsQuote(char16_t unit) {
    return unit == u'"' || unit == u'\'';
}

// A general attribute-walk token ends at these; a value after '=' only at
// white space and '>'.
bool EndsAttributeToken(char16_t unit) {
    return IsMarkupWhitespace(unit) || unit == u'/' || unit == u'=' || unit == u'>' || unit == u'?';
}

}  // namespace

int SkipWhitespace(std::u16string_view text, int position) {
    const int end = static_cast<int>(text.size());
    while (position < end && IsMarkupWhitespace(text[position])) {
        ++position;
    }
    return position;
}

NameToken NextName(std::u16string_view text, int position) {
    const int end = static_cast<int>(text.size());
    NameToken token{position, 0};
    // A position outside the text gives a zero-length token at that position.
    if (position < 0 || position >= end) {
        return token;
    }
    // The first unit always counts, so a delimiter at position gives a one-unit token. For
    // example, "/>" gives "/".
    int last = position + 1;
    if (!EndsName(text[position])) {
        while (last < end && !EndsName(text[last])) {
            ++last;
        }
    }
    token.length = last - position;
    return token;
}

bool NamesMatch(std::u16string_view tagName, std::u16string_view argument, bool ignoreAsciiCase) {
    const std::size_t n = tagName.size();
    if (argument.size() < n) {
        return false;
    }
    if (ignoreAsciiCase) {
        for (std::size_t i = 0; i < n; ++i) {
            if (FoldAsciiCase(tagName[i]) != FoldAsciiCase(argument[i])) {
                return false;
            }
        }
    } else if (argument.compare(0, n, tagName) != 0) {
        return false;
    }
    // The prefix must be followed by the argument's end or a boundary unit. For example, tagName
    // "b" matches the argument "b=1" but fails on "br" at the 'r'.
    return argument.size() == n || IsNameArgumentBoundary(argument[n]);
}

namespace {

// The tokens of a tag in the order the attribute walk reads them.
class AttributeTokens {
  public:
    // kEnd stands both for the end of the range and for a '>', '/' or '?' where a name would
    // start. In a value slot it also stands for an empty value.
    enum Kind { kName, kEquals, kValue, kQuoted, kEnd };
    struct Token {
        Kind kind;
        int start;   // for kQuoted the unit after the opening quote
        int length;  // without the quotes
        int after;   // the offset just past the token (and its closing quote)
    };

    AttributeTokens(std::u16string_view tag, int position) : tag_(tag), position_(position) {}

    // Quotes open a quoted token anywhere; after '=' an unquoted token runs
    // to white space or '>'; elsewhere a token runs to white space, '/',
    // '=', '>' or '?'. A '>', '/' or '?' that begins a token ends the tag.
    Token Next(bool valueExpected) {
        const int end = static_cast<int>(tag_.size());
        const int start = SkipWhitespace(tag_, position_);
        if (start >= end) {
            return {kEnd, start, 0, start};
        }
        const char16_t first = tag_[start];
        if (IsQuote(first)) {
            int close = start + 1;
            while (close < end && tag_[close] != first) {
                ++close;
            }
            // An unclosed quote runs to the end of the range, and position_ moves to that end so
            // the next call returns kEnd.
            position_ = close < end ? close + 1 : end;
            return {kQuoted, start + 1, close - (start + 1), position_};
        }
        if (valueExpected) {
            int last = start;
            while (last < end && !IsMarkupWhitespace(tag_[last]) && tag_[last] != u'>') {
                ++last;
            }
            position_ = last;
            // A value slot that starts at '>' gives kEnd with zero length. position_ is still
            // moved, here to start.
            return {last == start ? kEnd : kValue, start, last - start, last};
        }
        // These units are not consumed, so position_ stays before them and every later call
        // returns kEnd again.
        if (first == u'>' || first == u'/' || first == u'?') {
            return {kEnd, start, 0, start};
        }
        int last = start + 1;
        // '=' is always a one-unit token, while a name runs to the next delimiter. For example,
        // "a=b" reads as "a", "=" and then a value.
        if (first != u'=') {
            while (last < end && !EndsAttributeToken(tag_[last])) {
                ++last;
            }
        }
        position_ = last;
        return {first == u'=' ? kEquals : kName, start, last - start, last};
    }

    int Position() const { return position_; }

  private:
    std::u16string_view tag_;
    int position_;
};

}  // namespace

AttributeMatch FindAttribute(std::u16string_view text, int tagStart, int tagLength,
                             std::u16string_view name, bool ignoreAsciiCase) {
    AttributeMatch match;
    const int textLength = static_cast<int>(text.size());
    // An invalid range returns the default match: not found, with insertOffset 0.
    if (tagStart < 0 || tagLength <= 0 || tagStart >= textLength) {
        return match;
    }
    // The tag length is clamped to the text. tag is the text cut at the tag's end but still
    // starting at offset 0, so every token offset is an offset into text.
    const int end = tagStart + std::min(tagLength, textLength - tagStart);
    const std::u16string_view tag = text.substr(0, static_cast<std::size_t>(end));
    // The walk starts past the '<', and past a following '?', so the instruction's name is read as
    // the tag's own name.
    int position = tagStart + 1;
    if (position < end && tag[position] == u'?') {
        ++position;
    }
    // This first value, just after '<' (or "<?"), is moved past the tag name once that token is
    // read.
    match.insertOffset = position;
    AttributeTokens tokens(tag, position);
    bool tagNamePassed = false;
    bool afterEquals = false;
    while (true) {
        // before is the offset just past the '=' and ahead of any white space. It is used when the
        // value comes out empty.
        const int before = tokens.Position();
        const AttributeTokens::Token token = tokens.Next(afterEquals);
        if (afterEquals && match.found) {
            // The value of the remembered name; '=' right before the tag's
            // end gives a value of nothing, placed right after the '='.
            match.hasValue = true;
            match.quoted = token.kind == AttributeTokens::kQuoted;
            match.valueStart = token.kind == AttributeTokens::kEnd ? before : token.start;
            match.valueLength = token.length;
            return match;
        }
        // Next skips white space first, so in "b = c" the walker still reads c as b's value.
        afterEquals = token.kind == AttributeTokens::kEquals;
        switch (token.kind) {
            case AttributeTokens::kEnd:
                return match;  // a remembered name without '=' has no value
            case AttributeTokens::kEquals:
                break;
            case AttributeTokens::kQuoted:
            case AttributeTokens::kValue:
                // Moving insertOffset past each value keeps it after the last attribute of the
                // tag.
                match.insertOffset = token.after;
                break;
            case AttributeTokens::kName:
                match.insertOffset = token.after;
                // The first name token is only passed over. For example, in <b b='1'> the first
                // "b" is skipped and the second is found.
                if (!tagNamePassed) {
                    tagNamePassed = true;
                } else if (match.found) {
                    return match;  // another name follows: the attribute has no value
                } else if (NamesMatch(tag.substr(static_cast<std::size_t>(token.start),
                                                 static_cast<std::size_t>(token.length)),
                                      name, ignoreAsciiCase)) {
                    // Only the first matching name is taken. The loop reads one more token only to
                    // learn whether '=' and a value follow.
                    match.found = true;
                    match.nameStart = token.start;
                    match.nameLength = token.length;
                }
                break;
        }
    }
}

}  // namespace tovrelo
