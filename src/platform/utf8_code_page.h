#pragma once
// Code page 65001: strict UTF-8 (shortest forms only, no surrogates, nothing
// above U+10FFFF) converted by hand, since it carries the large files and
// needs no conversion tables.

#include <cstddef>
#include <string_view>

namespace tovrelo::platform {

// Each maximal invalid subsequence becomes one U+FFFD. Returns the units
// produced, or needed when output is null; output beyond capacity is dropped.
std::size_t Utf8ToUtf16(std::string_view bytes, char16_t* output, std::size_t capacity);

// Lone surrogates become U+FFFD. Returns the bytes produced, or needed when
// output is null; output beyond capacity is dropped.
std::size_t Utf16ToUtf8(std::u16string_view text, char* output, std::size_t capacity);

}  // namespace tovrelo::platform
