#pragma once
// A map from text to text: the driver lists and the icon files. Lookups take
// a view of the text, so that a name read from a listing is looked up
// without being copied.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tovrelo {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const noexcept {
        return std::hash<std::u16string_view>{}(text);
    }
};

// Keys compare exactly, each key is there once; no order is promised.
using TextMap = std::unordered_map<std::u16string, std::u16string, TextHash, std::equal_to<>>;

}  // namespace tovrelo
