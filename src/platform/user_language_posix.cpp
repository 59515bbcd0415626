/*
 * Returns 0 unconditionally, which callers take as no language and fall back to their default.
 */
#include "platform/user_language.h"

namespace tovrelo::platform {

std::uint16_t UserInterfaceLanguage() {
    return 0;
}

}  // namespace tovrelo::platform
