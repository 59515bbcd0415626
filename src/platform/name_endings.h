#pragma once
// Whether a file name ends in one of a few ASCII endings, ignoring the case of
// A-Z: the listings of both systems ask it of names in their own character
// type.

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <type_traits>

namespace tovrelo::platform {

template <typename Char>
bool EndsWithIgnoringAsciiCase(std::basic_string_view<Char> name, std::string_view ending) {
    if (name.size() < ending.size()) {
        return false;
    }
    const auto fold = [](unsigned unit) { return unit >= 'A' && unit <= 'Z' ? unit + 32 : unit; };
    const std::size_t start = name.size() - ending.size();
    for (std::size_t i = 0; i < ending.size(); ++i) {
        if (fold(static_cast<std::make_unsigned_t<Char>>(name[start + i])) !=
            fold(static_cast<unsigned char>(ending[i]))) {
            return false;
        }
    }
    return true;
}

// The index of the first extension the name ends in, or -1.
template <typename Char>
int MatchingExtension(std::basic_string_view<Char> name,
                      std::initializer_list<std::string_view> extensions) {
    int index = 0;
    for (const std::string_view extension : extensions) {
        if (EndsWithIgnoringAsciiCase(name, extension)) {
            return index;
        }
        ++index;
    }
    return -1;
}

}  // namespace tovrelo::platform
