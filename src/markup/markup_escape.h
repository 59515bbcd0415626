#pragma once
// Escaping of text written into markup and resolution of character
// references in text read out of it.

#include <string>
#include <string_view>

namespace tovrelo {

enum class EscapeMode {
    kElementData,     // & < > escaped
    kAttributeValue,  // & < > " ' escaped
};

// Every '&' is escaped, also one that already starts a reference.
std::u16string EscapeText(std::u16string_view text, EscapeMode mode);

// Resolves decimal, hexadecimal and named references (the HTML 4.01 names
// plus "apos"); anything that is not a known reference stays as written.
std::u16string UnescapeText(const char16_t* units, int count);
inline std::u16string UnescapeText(std::u16string_view text) {
    return UnescapeText(text.data(), static_cast<int>(text.size()));
}

// The code point of a named reference, or 0 when the name is not known.
char32_t LookupEntity(std::u16string_view name);

}  // namespace tovrelo
