#pragma once
// The encoding a markup text names for itself.

#include <string>
#include <string_view>

namespace tovrelo {

// The raw "encoding" value of an XML declaration at offset 0, or the charset
// in the content of an html document's Content-Type meta element; "" when
// the text names none. Names compare with A-Z folded to lower case.
std::u16string FindDeclaredEncoding(std::u16string_view text);

}  // namespace tovrelo
