#pragma once
// The language the user reads the system in, as Windows numbers languages
// (primary language in the low 10 bits, sublanguage above), for choosing
// among the translations a file carries.

#include <cstdint>

namespace tovrelo::platform {

// Windows: the user's interface language. Elsewhere 0: no Windows language
// is set, and a caller takes its default.
std::uint16_t UserInterfaceLanguage();

}  // namespace tovrelo::platform
