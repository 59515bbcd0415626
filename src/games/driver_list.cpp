/*
 * Splits a "-listfull" line at its first space into the short name and a description with leading
 * blanks and all outer quotes removed.
 */
#include "games/driver_list.h"

#include "text/text_functions.h"

namespace tovrelo {

std::optional<std::pair<std::u16string, std::u16string>> ParseDriverListLine(
    std::u16string_view line) {
    const std::size_t space = line.find(u' ');
    if (space == std::u16string_view::npos) {
        return std::nullopt;
    }
    const std::u16string_view name = line.substr(0, space);
    std::u16string_view rest = line.substr(space);
    while (!rest.empty() && IsCWhitespace(rest.front())) {
        rest.remove_prefix(1);
    }
    if (name == u"Name:") {
        return std::nullopt;
    }
    // For `pacman  "Pac-Man"` the blanks go first, then the quotes, giving "Pac-Man"; a
    // description of only quotes, `""`, empties and is rejected below.
    while (!rest.empty() && rest.front() == u'"') {
        rest.remove_prefix(1);
    }
    while (!rest.empty() && rest.back() == u'"') {
        rest.remove_suffix(1);
    }
    if (rest.empty()) {
        return std::nullopt;
    }
    return std::pair{std::u16string(name), std::u16string(rest)};
}

}  // namespace tovrelo
