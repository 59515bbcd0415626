#pragma once
// Conversions between the UTF-16 text the core keeps and UTF-8 bytes.

#include <string>
#include <string_view>

namespace tovrelo::platform {

// Lone surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);

// Invalid or truncated sequences become U+FFFD, one per bad byte.
std::u16string FromUtf8(std::string_view bytes);

}  // namespace tovrelo::platform
