#pragma once

#include <string_view>

namespace tovrelo {

// True when the text holds, anywhere and in any letter case, the scheme part
// of an address such as "http:" or "mailto:".
bool ContainsUrlScheme(std::u16string_view text);

}  // namespace tovrelo
