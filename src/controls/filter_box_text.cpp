/*
 * Turns the box's text into the CR LF form the rest of the program reads: PlainTextOf expands each
 * CR with ExpandLineBreaks, then trims one trailing break.
 */
#include "controls/filter_box_text.h"

namespace tovrelo {

std::u16string ExpandLineBreaks(std::u16string_view text) {
    std::u16string expanded;
    expanded.reserve(text.size());
    for (const char16_t unit : text) {
        expanded.push_back(unit);
        if (unit == u'\r') {
            expanded.push_back(u'\n');
        }
    }
    return expanded;
}

std::u16string PlainTextOf(std::u16string_view text) {
    std::u16string plain = ExpandLineBreaks(text);
    if (plain.ends_with(u"\r\n")) {
        plain.resize(plain.size() - 2);
    }
    return plain;
}

}  // namespace tovrelo
