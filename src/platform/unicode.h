#pragma once
// Conversions between the UTF-16 text the core keeps and UTF-8 bytes.

#include <string>
#include <string_view>

namespace tovrelo::platform {

// Lone surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);

// Invalid or truncated sequences become U+FFFD, one per bad byte.
std::u16string FromUtf8(std::string_view bytes);

// File names, and the environment and arguments that carry them, are bytes
// that are usually but not always UTF-8. Valid UTF-8 decodes as above; every
// other byte b becomes the lone surrogate U+DC00 + b (U+DC80 to U+DCFF), which
// valid UTF-8 can never give, so the name comes back byte for byte.
std::u16string FromNativeBytes(std::string_view bytes);

// The reverse of FromNativeBytes: a lone U+DC80 to U+DCFF becomes its byte
// again; any other lone surrogate, which no name on disk gives, becomes U+FFFD.
std::string ToNativeBytes(std::u16string_view text);

// True when the text holds a surrogate that is not part of a pair: such text
// came from a name that is not UTF-8 and has no form in a UTF-8 document.
bool HasLoneSurrogate(std::u16string_view text);

}  // namespace tovrelo::platform
