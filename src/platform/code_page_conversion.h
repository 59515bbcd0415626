#pragma once
// Conversions between the bytes of a Windows code page and UTF-16, the way the
// Windows conversion functions behave with flags 0: a call without an output
// buffer returns the size the conversion needs, invalid input bytes become a
// replacement character and characters a code page cannot hold become its
// default character. Nothing here fails.

#include <cstddef>
#include <string_view>

namespace tovrelo::platform {

// The code page used for 0, for unknown numbers and for code pages this
// system cannot convert.
inline constexpr int kAnsiCodePage = 1252;

// True when the code page converts as itself rather than as kAnsiCodePage.
bool IsConvertibleCodePage(int codePage);

// Returns the units produced; with output null, the units needed. Output
// beyond capacity is dropped.
std::size_t CodePageToUtf16(int codePage, std::string_view bytes, char16_t* output,
                            std::size_t capacity);

// Returns the bytes produced; with output null, the bytes needed. When
// usedDefault is given it is set if a character had no equivalent and was
// written as the default character; it is never cleared here.
std::size_t Utf16ToCodePage(int codePage, std::u16string_view text, char* output,
                            std::size_t capacity, bool* usedDefault);

}  // namespace tovrelo::platform
