#pragma once
// Names of text encodings mapped to Windows code page numbers, as markup files
// name them in their declarations and meta elements.

#include <span>
#include <string_view>

namespace tovrelo {

// Not a Windows code page: the mark for UTF-32 (little-endian 4-byte units).
inline constexpr int kUtf32CodePage = 65005;
inline constexpr int kUtf16CodePage = 1200;
inline constexpr int kUtf16BigEndianCodePage = 1201;
inline constexpr int kUtf8CodePage = 65001;
// What an unknown name maps to.
inline constexpr int kUnknownCodePage = -1;

struct CodePageName {
    std::u16string_view name;  // lower case
    int codePage;
};

// 0 for an empty name, 65005 for a name that begins with exactly "UTF-32",
// the code page of the name with A-Z folded to lower case, or -1.
int CodePageFromName(std::u16string_view name);

// Every name the lookup knows, sorted by name.
std::span<const CodePageName> CodePageNames();

}  // namespace tovrelo
