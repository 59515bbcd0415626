#pragma once
// The lenient UTF-8 rules markup files are detected and converted with: lead
// bytes are classified by their bits alone, and neither overlong forms nor
// surrogates are refused.

#include <cstddef>
#include <span>
#include <string_view>

namespace tovrelo {

// True when every sequence before the end or the first 0 byte is complete.
bool IsPlausibleUtf8(std::string_view bytes);

// Decodes the sequence at position and moves position past the bytes it used.
// Returns the code point, or -1 for an invalid lead, a sequence cut by the end
// of the input, or a following byte below 0x80 (which is left unread).
long DecodeUtf8(std::string_view bytes, std::size_t& position);

// Writes the 1 to 4 bytes of the code point and returns how many.
std::size_t EncodeUtf8(char32_t codePoint, char* out);

void SwapUnitBytes(std::span<char16_t> units);

}  // namespace tovrelo
